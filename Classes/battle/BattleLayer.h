// The battle screen: built from "encounter.csb", the monster up top, one skill button per hero of the hero
// team, the team's life bar, the auto-battle switch and the ration button. It holds the battle controller
// and the view controller that carry the battle itself, and the exits the screen that started it gave. A battle is
// always entered through Navigator::toBattle.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/shell/LayerBase.h"
#include "Classes/shell/Navigator.h"
#include "platform/scene/Layer.h"
#include "platform/ui/Widget.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BattleController;
class BattleViewController;

namespace platform::ui {
class Button;
class CheckBox;
class ProgressTimer;
} // namespace platform::ui

class BattleLayer : public platform::Layer, public custom::Event, public LayerBase {
  public:
    // One hero's button: its skill's short name with the hero's name under it, its cool-down ring, and the
    // press that launches its attack once the fight has begun; held, it shows the whole skill until the finger
    // lifts (and then launches nothing).
    class SkillButton : public platform::Node, public custom::Event {
      public:
        static std::shared_ptr<SkillButton> create(const platform::Variant &row, BattleLayer *layer);
        bool init(const platform::Variant &row, BattleLayer *layer);

        void runCDAction(float seconds);
        void CDEnd();
        void setTouchResponse(bool on);
        void setAction(std::function<void(int)> f) { action = std::move(f); }

        int getIndex() const { return index; }
        void setIndex(int i) { index = i; }
        bool isReady() const { return ready; }
        const platform::Variant &getRow() const { return row; }
        platform::ui::Widget *getArea() const { return area; }
        platform::ui::ProgressTimer *getRing() const { return ring.get(); }

      private:
        void onPress();

        BattleLayer *layer = nullptr;
        platform::Variant row;
        int index = 0;
        std::shared_ptr<platform::ui::Widget> button;
        std::shared_ptr<platform::ui::ProgressTimer> ring;
        platform::ui::Widget *area = nullptr;
        platform::Node *skillText = nullptr;
        bool ready = true;
        std::function<void(int)> action;
    };

    static std::shared_ptr<BattleLayer> create(const platform::VariantMap &params, BattleExits exits);
    bool init(const platform::VariantMap &params, BattleExits exits);
    ~BattleLayer() override;

    // Plays the click and keeps the player's setting.
    void setAutoBattle(bool on);

    platform::Node *getRoot() const { return root.get(); }
    const std::vector<std::shared_ptr<SkillButton>> &getSkillButtons() const { return skillButtons; }
    platform::ui::Widget *getSkillTemplate() const { return skillTemplate.get(); }
    BattleController *getController() const { return controller.get(); }
    BattleViewController *getViewController() const { return viewController.get(); }
    void setBreadFunc(std::function<void()> f) { breadFunc = std::move(f); }
    void setAutoFunc(std::function<void()> f) { autoFunc = std::move(f); }

    // Where the hero buttons go, by hero index from 1 (six places).
    platform::Vec2 slotOf(int index) const;

    // The plate over the hero buttons that a held button fills with its whole skill.
    void showSkillTip(const std::string &text);
    void hideSkillTip();

    // LayerBase
    void removeSelf() override;
    void updateProperty() override;

    void onExit() override;

  private:
    void buildSkillButtons();
    void setUpControls();
    void setUpParticles();
    void setUpOverlays();
    void onAutoSelected(bool on);
    void onBreadTouched();
    void refreshBread();

    platform::VariantMap params;
    // Also the exits of the field's next round, which follows in a new battle scene.
    BattleExits exits;
    platform::NodePtr root;
    std::vector<std::shared_ptr<SkillButton>> skillButtons;
    std::shared_ptr<platform::ui::Widget> skillTemplate;
    std::vector<platform::Vec2> slots;
    platform::ui::CheckBox *autoBtn = nullptr;
    platform::ui::Button *breadBtn = nullptr;
    platform::Node *skillTip = nullptr;
    std::shared_ptr<platform::ui::ProgressTimer> breadLoad;
    platform::NodePtr monsterHeal;
    platform::NodePtr teamHeal;
    std::shared_ptr<BattleController> controller;
    std::shared_ptr<BattleViewController> viewController;
    std::function<void()> breadFunc;
    std::function<void()> autoFunc;
};
