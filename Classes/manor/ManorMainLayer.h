// The manor's main panel: the purse (gold, food and the premium item), the mint, and the buttons to every
// manor screen, each shown once a completed task has unlocked it and laid out by how many are shown.
#pragma once

#include <optional>

#include "Classes/data/ButtonIds.h"
#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <map>
#include <memory>
#include <vector>

namespace platform::ui {
class ActionTimeline;
class Text;
} // namespace platform::ui

class ManorMainLayer : public platform::ui::Layout, public LayerBase {
  public:
    // The button ids (named once in Classes/data/ButtonIds.h).
    static constexpr int MINT = data::button::MINT;
    static constexpr int BUILD = data::button::BUILD;
    static constexpr int WAREHOUSE = data::button::WAREHOUSE;
    static constexpr int STORE = data::button::STORE;
    static constexpr int PRODUCE = data::button::PRODUCE;
    static constexpr int HERO = data::button::HERO;
    static constexpr int SETTINGS = data::button::SETTINGS;
    static constexpr int COLLECTION = data::button::COLLECTION;
    static constexpr int VENTURE = data::button::VENTURE;

    // The tip of a press of the mint whose coins did not reach the purse.

    static std::shared_ptr<ManorMainLayer> create();

    // False when the panel's layout could not be read (the panel is then empty).
    bool isLoaded() const { return root != nullptr; }

    void removeSelf() override {}
    void updateProperty() override { refreshPurse(); }

    void showBoard();
    void outLineGainCheck();
    void playStartAnimation();
    void runButtonShowAct();
    void initShowUnTouchState();
    void showUnTouchState(int id);
    void stopBtnShowAct(int id);
    void updateBtns();
    void sortBtns();
    // The warehouse button's centre on screen (null when it is not there), for the panel's arrow.
    std::optional<float> getWareHouseBtnCentreX();

    void alchemyBtnCall();
    void buildBtnCall();
    void warehouseBtnCall();
    void storeBtnCall();
    void practiceBtnCall();
    void heroBtnCall();
    void settingsBtnCall();
    void collectionCall();
    void ventureCall();

    // The visual node of a button id (null for an unknown id).
    platform::Node *getButton(int id) const;
    // Where the i-th of `count` visible first-group buttons sits, in the buttons' parent space.
    static platform::Vec2 buttonPlace(int count, int index);

    void onEnter() override;
    void update(float dt) override;

  private:
    struct Btn {
        platform::Node *visual = nullptr;
        platform::ui::Widget *area = nullptr;
    };
    void init();
    void wireButtons();
    void refreshPurse();
    void itemChange();
    void onTaskCompleted(const platform::VariantMap &task);
    void stopPulse(int id);
    // A button that opens a screen: click, task check, the switch, its new-marker off, its pulse stopped and
    // the tutorial told (0: nothing to tell).
    void openScreen(int button, int layer, int guideAction);
    void pressFeedback(platform::ui::Widget *area, platform::Node *image, platform::Node *text, float imageX,
                       float textX, float shift, bool inside);

    platform::Node *root = nullptr;
    std::map<int, Btn> buttons;
    std::vector<int> toShow;
    std::shared_ptr<platform::ui::ActionTimeline> timeline;
    platform::ui::Text *goldTxt = nullptr;
    platform::ui::Text *foodTxt = nullptr;
    platform::ui::Text *rmbTxt = nullptr;
    bool untouchedStarted = false;
    bool entered = false;
};
