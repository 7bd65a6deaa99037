// The hero page of the manor: the heroes the player has alive, one row each with their figures and count,
// the recruit button for the basic hero, and from each row the list of stronger kinds it can be promoted to.
#pragma once

#include "Classes/manor/ManorPanel.h"
#include "Classes/shell/RowCache.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace tutorial {
class Anchors;
}
namespace platform::ui {
class ListView;
}

class HeroLayer : public ManorPanel {
  public:
    // The hero everyone can recruit; its cost is items only.
    static constexpr int BASIC_HERO = 110001;
    static constexpr int RECRUIT_BUTTON = 110601;
    // Tutorial numbers of the page's buttons; the rows count up from FIRST_ROW_GUIDE in list order.
    static constexpr int BACK_GUIDE = 11;
    static constexpr int RECRUIT_GUIDE = 12;
    static constexpr int FIRST_ROW_GUIDE = 15;

    // One hero kind the player holds.
    class HeroListItem : public platform::ui::Layout {
      public:
        static std::shared_ptr<HeroListItem> create(const platform::VariantMap &row, HeroLayer *owner);
        void updateView(const platform::VariantMap &row);
        int getRid() const { return rid; }
        bool isKept() const { return kept; }
        void setKept(bool k) { kept = k; }
        platform::ui::WidgetPtr getNameBack() const { return nameback; }

      private:
        bool init(const platform::VariantMap &row);
        void wireInfo();
        void showInfo();

        platform::VariantMap row;
        int rid = 0;
        bool kept = false;
        platform::ui::WidgetPtr nameback;
        platform::Node *infolight = nullptr;
        HeroLayer *owner = nullptr;
    };

    // Null when the page's layout cannot be read.
    static std::shared_ptr<HeroLayer> create();

    void updateList();
    void showInfo(const std::string &text, platform::Node *anchor);
    void addTrainHeroPopup(int rid);
    void recruit();
    void listResize() override;

    // Showing the page again (before or after its removal) refreshes the list.
    void updateProperty() override;

    void onEnter() override;
    void onExit() override;

    // The row templates ("listitem" cloned for every hero, "listitem_0" the head row).
    platform::ui::Widget *rowTemplate() const { return templates.find("listitem"); }

  private:
    bool init();
    void backReal();
    void registerRow(std::size_t index, const std::shared_ptr<HeroListItem> &item);

    tutorial::Anchors *guide = nullptr;
    platform::Node *panel = nullptr;
    platform::ui::Widget *recruitBtnArea = nullptr;
    platform::Node *recruitBtn = nullptr;
    platform::ui::ListView *list = nullptr;
    screenkit::RowTemplates templates;
    platform::VariantList lastShown;
    std::size_t rowsRegistered = 0;
    bool busy = false;
};
