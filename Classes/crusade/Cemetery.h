// The cemetery of the expedition map: the player's fallen heroes, one row per kind with how many lie there
// and their figures; a tap on a name opens the revival popup of that kind.
#pragma once

#include "Classes/shell/BorrowedOverlays.h"
#include "Classes/shell/ListScreen.h"
#include "platform/scene/Layer.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>
#include <vector>

class Cemetery : public platform::Layer {
  public:
    class ListItem : public platform::ui::Layout {
      public:
        static std::shared_ptr<ListItem> create(const platform::VariantMap &row, Cemetery *owner);
        const platform::VariantMap &getRow() const { return row; }
        void showInfo();

      private:
        bool init(const platform::VariantMap &row, Cemetery *owner);
        platform::VariantMap row;
        Cemetery *owner = nullptr;
        platform::Node *body = nullptr;
    };

    static std::shared_ptr<Cemetery> create();
    void updateItems();
    void revival(const platform::VariantMap &heroRow);
    void showInfo(const std::string &text, platform::Node *anchor);
    platform::ui::Widget *rowTemplate() const { return frame.rowTemplate(); }

    void onEnter() override;
    void onExit() override;

  private:
    bool init();
    screenkit::ListScreen frame;
    screenkit::BorrowedOverlays overlays;
};
