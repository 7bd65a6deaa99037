// The wild tavern of the expedition map: the heroes this tavern offers with their prices; a tap on a name asks
// whether to recruit one, which trains the hero as the manor's hero screen does, so it joins the player's
// heroes at once.
#pragma once

#include "Classes/shell/BorrowedOverlays.h"
#include "Classes/shell/LayerBase.h"
#include "Classes/shell/ListScreen.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>
#include <vector>

// How the tavern's rows reach their screen.
class WildTavernDelegate {
  public:
    virtual ~WildTavernDelegate() = default;
    virtual void showInfo(const std::string &text, platform::Node *anchor) = 0;
};

class WildTavern : public platform::ui::Layout, public WildTavernDelegate, public LayerBase {
  public:
    class TavernListItem : public platform::ui::Widget {
      public:
        static std::shared_ptr<TavernListItem> create(const platform::Variant &heroRow, WildTavern *owner);
        const platform::Variant &getRow() const { return row; }
        // The hero's description as the info button shows it.
        std::string infoText() const;

      private:
        bool init(const platform::Variant &heroRow, WildTavern *owner);
        platform::Variant row;
        WildTavern *owner = nullptr;
    };

    class PurchasePop : public platform::ui::Layout {
      public:
        static std::shared_ptr<PurchasePop> create(const platform::Variant &heroRow);
        // Trains one hero of the row's kind and says how it went; the popup closes.
        void sureReal();

      private:
        bool init(const platform::Variant &heroRow);
        platform::Variant row;
    };

    static std::shared_ptr<WildTavern> create(int fid);
    void showBoard();
    void showInfo(const std::string &text, platform::Node *anchor) override;
    void showPurchase(const platform::Variant &heroRow);
    void listResize();
    platform::ui::Widget *rowTemplate() const { return frame.rowTemplate(); }

    void removeSelf() override {}
    void updateProperty() override {}
    void onExit() override;

  private:
    bool init(int fid);
    screenkit::ListScreen frame;
    screenkit::BorrowedOverlays overlays;
};
