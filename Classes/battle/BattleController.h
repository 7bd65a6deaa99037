// Runs one battle: the monster from the battle's parameters against the hero team of the expedition, the
// attack loop with the battle screen, the tutorial's pauses, the ration and auto-battle controls, and the end:
// the report of a victory or a defeat to the expedition and, in one pass, the way out through the exits the map
// gave: the spoils, the field's popups, the map or the manor.
#pragma once

#include "Classes/battle/BattleControllerDelegate.h"
#include "Classes/shell/LayerBase.h"
#include "Classes/shell/Navigator.h"
#include "platform/scene/Layer.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>
#include <vector>

class BattleViewController;
class CombatBase;
class Monster;
class Player;
class Skill;

class BattleController : public platform::Layer, public BattleControllerDelegate, public LayerBase {
  public:
    enum class Outcome { None, Won, Lost };

    // One line of the battle's record: the frame since the battle began, what happened, to whom, how much.
    struct LogEntry {
        unsigned long long frame;
        std::string what;
        int who;
        float amount;
    };

    // Null when the battle cannot be built.
    static std::shared_ptr<BattleController> create(const platform::VariantMap &params, BattleViewController *view,
                                                    BattleExits exits);
    bool init(const platform::VariantMap &params, BattleViewController *view, BattleExits exits);
    ~BattleController() override;

    Monster *getMonster() const { return monster.get(); }
    Player *getPlayer() const { return player.get(); }
    Outcome getOutcome() const { return outcome; }
    // The 1 s wait after the screen opens is over: from now on the heroes may attack.
    bool hasBegun() const { return begun; }
    const platform::VariantMap &getParams() const { return params; }
    void playerWarriorAttack(int i);

    // Every hit, miss, skill, heal and the outcome, in order, one a line ("frame what who amount").
    const std::vector<LogEntry> &getLog() const { return log; }
    std::string logText() const;

    // BattleControllerDelegate
    void onTouchBreadBtn() override;
    void onPressedAutoBattleBtn() override;

    // LayerBase
    void removeSelf() override {}
    void updateProperty() override {}

    void onEnter() override;
    void onExit() override;

    // The participants' callbacks.
    void onMonsterCDBegan(CombatBase *monster);
    void onMonsterCDEnd(CombatBase *monster);
    void onMonsterAttackEnd(CombatBase *monster);
    void onMonsterMiss();
    void onMonsterHurt(CombatBase *monster, float amount);
    void onMonsterStun(CombatBase *monster, float seconds);
    void onMonsterDied(CombatBase *monster);
    void onPlayerHurt(CombatBase *team, float amount);
    void onWarriosSkillCDBegan(CombatBase *warrior);
    void onPlayerCDEnd(CombatBase *warrior);
    void onPlayerAttackEnd(CombatBase *warrior);
    void onPlayerDied(CombatBase *team);
    void onPlayerHeal(CombatBase *team, float amount);
    void onPlayerMiss();
    void onSkillBtnFunc(int i);
    void onAce(const platform::VariantMap &payload);

  private:
    void battleStart();
    // After a victory: the spoils when there are any, then the field's next step or the map.
    void showSpoils(const platform::Variant &drops);
    void onSpoilsClosed();
    void fightGoOn();
    void leaveToMap(bool fade);
    void leaveToManor();
    void pauseBoth(bool pause);
    void record(const char *what, int who, float amount);

    platform::VariantMap params;
    std::shared_ptr<Monster> monster;
    std::shared_ptr<Player> player;
    BattleViewController *view = nullptr;
    BattleExits exits;
    Outcome outcome = Outcome::None;
    // Set once the battle has chosen its way out, so no second popup or scene change follows.
    bool leaving = false;
    // The battle begins on the first entry only.
    bool started = false;
    bool begun = false;
    unsigned long long startFrame = 0;
    std::vector<LogEntry> log;
};
