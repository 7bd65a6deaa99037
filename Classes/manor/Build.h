// The build screen: the player's unlocked buildings, each with its material cost (short materials greyed)
// or its level for the workers' housing; a tap on a building's name raises it and pays the materials.
#pragma once

#include "Classes/manor/ManorPanel.h"
#include "Classes/shell/RowCache.h"
#include "platform/value/Variant.h"

#include <memory>

namespace platform::ui {
class ScrollView;
}

namespace tutorial {
class Anchors;
}

class Build : public ManorPanel {
  public:
    static constexpr float ACT_DURATION = 1.0f;
    static constexpr int TAG = 100;
    static constexpr float GAP = 30.0f;
    // The housing's last id: raising it keeps its row.
    static constexpr int SUPPORT_TOP = 110138;
    // Once this building stands, a hint below the list tells where more come from.
    static constexpr int HINT_BUILDING = 111701;
    static constexpr std::size_t HINT_MAX_ROWS = 12;

    class Item : public platform::ui::Layout {
      public:
        static constexpr int INFO_TAG = 12;
        static constexpr float LABEL_GAP = 20.0f;
        static std::shared_ptr<Item> create(Build *delegate);
        void setData(const platform::Variant &row);
        void build();
        void showInfo();
        void fadeIn();
        int getId() const { return bid; }
        // The name's touch area (null while the pattern is missing).
        platform::ui::Widget *nameArea() const;

      private:
        Build *delegate = nullptr;
        platform::VariantMap row;
        int bid = 0;
        platform::ui::Widget *pattern = nullptr;
    };

    static std::shared_ptr<Build> create();
    void updateList();
    platform::NodePtr getPattern(bool wide) const;
    void showInfo(const std::string &text, platform::Node *anchor);
    void listResize() override;
    void backExe();
    void updateBtnsArea(const platform::VariantMap &row, Item *item);
    void forget(int bid) { rows.forget(bid); }

    // Manor::showLayer(1) refreshes the list.
    void updateProperty() override { updateList(); }

  private:
    void init();

    platform::Node *page = nullptr;
    platform::ui::ScrollView *scrollView = nullptr;
    platform::Node *container = nullptr;
    platform::Node *bottomMask = nullptr;
    platform::Node *hint = nullptr;
    screenkit::RowTemplates templates;
    screenkit::RowCache<Item> rows;
    float totalHeight = 0;
    platform::VariantList lastList;
    bool listed = false;
    tutorial::Anchors *guide = nullptr;
};
