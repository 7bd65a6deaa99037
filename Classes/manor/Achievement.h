// The achievement page: every achievement in a grid of three, its quality in the colour of its name, its stars
// and whether it is done, and the player's achievement points. It is reached from the expedition preparation
// and goes back there.
#pragma once

#include "Classes/manor/ManorPanel.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>

namespace platform::ui {
class ScrollView;
}

class Achievement : public ManorPanel {
  public:
    static constexpr float ROW_HEIGHT = 100;
    static constexpr int COLUMNS = 3;
    static constexpr float DIVISOR = 2.0f;

    class Item : public platform::ui::Layout {
      public:
        static std::shared_ptr<Item> create(const platform::VariantMap &row, Achievement *owner);
        // What the popup of a cell says: the summary, the progress of a counted one, the points it gives.
        static std::string infoText(const platform::VariantMap &row);

      private:
        bool init(const platform::VariantMap &row);
        platform::VariantMap row;
        Achievement *owner = nullptr;
    };

    // Where cell i sits in an inner container of width `w` and height `h` (its centre).
    static platform::Vec2 cellPlace(int i, float w, float h, float templateWidth);

    static std::shared_ptr<Achievement> create();

    void freshList();
    void upItems();
    void showInfo(const std::string &text, platform::Node *anchor);
    void backReal();

    // Showing the page again (before or after its removal) refreshes the grid.
    void updateProperty() override;
    // The page does not show the message board.
    void onEnter() override { Layout::onEnter(); }
    void onExit() override { Layout::onExit(); }

    platform::ui::Widget *cellTemplate() const { return item.get(); }

  private:
    bool init();

    platform::Node *rootNode = nullptr;
    platform::Node *pointText = nullptr;
    platform::ui::ScrollView *scroll = nullptr;
    platform::ui::WidgetPtr item;
    platform::Variant lastShown;
    int lines = 0;
};
