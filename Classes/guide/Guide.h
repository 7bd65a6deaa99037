// The tutorial layer that every lesson-bearing screen adds on top of itself. The screen creates it with its
// screen code and registers its touchable widgets under numeric button ids (and hands it the few special nodes
// a lesson points at); the layer then follows the tutorial's progress: it points a finger at one registered
// button while the others are disabled, shows a tip, or gives every button back.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widget.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class TouchListener;
class MultiTouchListener;
}

class Guide : public platform::ui::Layout, public custom::Event, public LayerBase {
  public:
    // Screen codes of create().
    enum ScreenCode {
        MANOR_MAIN = 0,
        BUILD = 1,
        COLLECTION = 2,
        WAREHOUSE = 3,
        HERO = 4,
        HERO_RECRUIT = 5,
        VENTURE = 6,
        CRUSADE_MAP = 7,
        BATTLE = 8,
        SETTLEMENT = 9,
        ENTER_CHOICE = 10,
        BATTLE_CHOICE = 11,
    };
    // Button ids of the battle's own controls (a skill button is addressed by its hero index 1, 2, ...).
    static constexpr int BREAD_BUTTON = 100001;
    static constexpr int AUTO_BATTLE = 100002;

    static std::shared_ptr<Guide> create(int code);
    ~Guide() override;

    int getScreenCode() const { return code; }

    void insertButton(int id, const platform::ui::WidgetPtr &widget);
    void ereaseButton(int id);
    void clearButton();
    platform::ui::Widget *getButton(int id) const;
    // The ids registered so far, in registration order.
    std::vector<int> getButtonIds() const;

    void setButtonEnable(bool enable);
    void setButtonEnableByBtnId(int id);

    // References a hosting screen hands over (none owned).
    void setTouchListener(platform::TouchListener *listener) { touchListener = listener; }
    void setMapTouchListener(platform::MultiTouchListener *listener) { mapTouchListener = listener; }
    void setPlayer(platform::Node *node) { player = node; }
    void setBreadText(platform::Node *node) { breadText = node; }
    void setCity(platform::Node *node) { city = node; }
    void setMapScene(platform::Node *node) { mapScene = node; }
    void setCangkuBack(platform::Node *node) { cangkuBack = node; }
    void setCangkuCanSaleIndex(int index) { cangkuCanSaleIndex = index; }
    void setAutoBattle(const platform::ui::WidgetPtr &widget) { autoBattle = widget; }
    void setBreadBtn(const platform::ui::WidgetPtr &widget) { breadBtn = widget; }
    void setMonster(platform::Node *node) { monster = node; }
    void setHero(platform::Node *node) { hero = node; }
    void setPackageBtn(const platform::ui::WidgetPtr &widget) { packageBtn = widget; }
    void setHomeBtn(const platform::ui::WidgetPtr &widget) { homeBtn = widget; }
    // The battle's skill buttons (BattleLayer::SkillButton nodes), by hero index from 1.
    void setSkillBtnVector(std::vector<platform::NodePtr> buttons) { skillButtons = std::move(buttons); }

    // LayerBase
    void removeSelf() override;
    void updateProperty() override {}

  protected:
    explicit Guide(int code) : code(code) {}
    void init();

    int code;
    std::map<int, platform::ui::WidgetPtr> buttons;
    std::vector<int> order;
    platform::TouchListener *touchListener = nullptr;
    platform::MultiTouchListener *mapTouchListener = nullptr;
    platform::Node *player = nullptr;
    platform::Node *breadText = nullptr;
    platform::Node *city = nullptr;
    platform::Node *mapScene = nullptr;
    platform::Node *cangkuBack = nullptr;
    int cangkuCanSaleIndex = -1;
    platform::ui::WidgetPtr autoBattle, breadBtn, packageBtn, homeBtn;
    platform::Node *monster = nullptr;
    platform::Node *hero = nullptr;
    std::vector<platform::NodePtr> skillButtons;
};

// The one call by which a screen hands its touchable widgets to the tutorial: adds a Guide of `code` on top of
// `host` (named "guide", z 60) with `buttons` registered under their ids, and returns it so the screen can hand
// over its special references.
Guide *attachGuide(platform::Node *host, int code,
                   std::initializer_list<std::pair<int, platform::ui::WidgetPtr>> buttons);
