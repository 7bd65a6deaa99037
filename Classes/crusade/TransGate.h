// The gate screen: stepping onto a star gate lists the other stages the player has opened; choosing one pays
// the gate's keys and takes the party onto that stage's portal, the last row closes the screen.
#pragma once

#include "Classes/shell/BorrowedOverlays.h"
#include "Classes/shell/RowCache.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>
#include <vector>

class TransGate : public platform::ui::Layout {
  public:
    class ListItem : public platform::ui::Layout {
      public:
        static std::shared_ptr<ListItem> createWithModel(platform::ui::Widget *model);
        virtual void upView(const platform::VariantMap &stage);
        virtual void choiceReal();
        int getSid() const { return sid; }

      protected:
        virtual bool init(platform::ui::Widget *model);
        platform::ui::Text *name = nullptr;
        int sid = 0;
    };

    class QuitListItem : public ListItem {
      public:
        static std::shared_ptr<QuitListItem> createWithModel(platform::ui::Widget *model);
        void setOwner(TransGate *gate) { owner = gate; }
        void choiceReal() override;

      protected:
        bool init(platform::ui::Widget *model) override;
        TransGate *owner = nullptr;
    };

    static std::shared_ptr<TransGate> create();
    // A refused gate says so in a tip, so the tips come over the screen while it is up.
    void onEnter() override;
    void onExit() override;

  private:
    bool init();
    screenkit::RowTemplates templates;
    screenkit::BorrowedOverlays overlays;
};
