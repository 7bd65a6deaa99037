// The battle screen's side of the battle: every visible step the controller asks for (attack flights, hits,
// shakes, life bars, cool-down rings, the result and the popups that follow), with its sounds.
#pragma once

#include "platform/scene/Node.h"
#include "platform/value/Variant.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Declares the link between the battle controller and the screen. The controller calls the play,
// set and show methods, and the view passes button presses and finished attack flights back to it.
// It keeps plain pointers to the layer, the controller and the screen's nodes, so these must
// outlive their use here, while the ring and the text manager are shared.
class BattleController;
class BattleLayer;
class BattleTextManager;

namespace platform::ui {
class ProgressTimer;
}

class BattleViewController : public platform::Node {
  public:
    static constexpr int MONSTER_CD_TAG = 302;

    static std::shared_ptr<BattleViewController> create(BattleLayer *layer);
    bool init(BattleLayer *layer);

    // Until this is set, attack calls and button presses do nothing.
    void setController(BattleController *c) { controller = c; }
    BattleController *getController() const { return controller; }

    void setSkillButtnFunc(std::function<void(int)> f);
    void setSkillBtnTouch(bool on);
    void setParticles(platform::Node *monsterHeal, platform::Node *teamHeal);
    void playMonsterCD(float seconds);
    void playSkillCD(int i, float seconds);
    void playMonsterAttack();
    void playPlayerAttack(int i);
    void playPlayerAttack();
    void playMonsterHurt(float amount);
    void playPlayerHurt(float amount);
    void playPlayerHeal(float amount);
    void playMonsterMiss();
    void playPlayerMiss();
    void playMonsterStun(float seconds);
    void setMonsterHP(float current, float maximum);
    void setPlayerHP(float current, float maximum);
    void playMonsterLost();
    void playPlayerWin();
    void playPlayerLost();
    void playMonsterWin();
    // The spoils screen over the fight (the floating numbers go: the fight is over).
    void showSpoils(const platform::NodePtr &spoils);
    // A popup that follows the fight, over everything on the screen.
    void showPopup(const platform::NodePtr &popup, const std::string &name);
    void onTouchBreadBtn();
    void onPressedAutoBtn();

    BattleTextManager *getTextManager() const { return textManager.get(); }
    platform::ui::ProgressTimer *getMonsterRing() const { return monsterRing.get(); }

  private:
    // The flight of one hero's attack to the monster; its impact resolves the attack.
    void flyHeroAttack(int i);
    void shake(const std::array<platform::Node *, 4> &nodes, int firstTag,
               std::optional<std::array<platform::Vec2, 4>> &homes);
    void stopShakes();
    void burst(const char *file, platform::Vec2 at, bool bloody);
    // The result label with its dark plate.
    void showResult(int textId);

    BattleLayer *layer = nullptr;
    BattleController *controller = nullptr;
    platform::Node *mskillBtn = nullptr;
    platform::Node *monster = nullptr;
    platform::Node *panel = nullptr;
    std::shared_ptr<platform::ui::ProgressTimer> monsterRing;
    std::shared_ptr<BattleTextManager> textManager;
    // Name, life text, life bar and figure; the team has no figure, so its last place is null.
    std::array<platform::Node *, 4> monsterSide{};
    std::array<platform::Node *, 4> teamSide{};
    std::optional<std::array<platform::Vec2, 4>> monsterHomes;
    std::optional<std::array<platform::Vec2, 4>> teamHomes;
};
