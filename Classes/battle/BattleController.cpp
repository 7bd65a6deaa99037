// The battle's rules: who attacks when, what the tutorial holds back, and how a battle ends exactly once.
#include "Classes/battle/BattleController.h"

#include "Classes/battle/BattleViewController.h"
#include "Classes/battle/Monster.h"
#include "Classes/battle/Player.h"
#include "Classes/battle/Rules.h"
#include "Classes/battle/Skill.h"
#include "Classes/battle/SkillManager.h"
#include "Classes/battle/TalentBuff.h"
#include "Classes/battle/Warrior.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/data/User.h"
#include "Classes/shell/LossReport.h"
#include "platform/scene/Director.h"

#include <cstdio>

namespace {

// Runs the fight as a chain of callbacks: init builds the monster and the team and wires their
// events here, the first entry schedules the start, and from then on a finished cooldown asks the
// view to play an attack and a finished attack starts the next cooldown. The outcome field stops
// that chain and lets the first death decide, while leaving guards the choice of the way out after
// a victory. Tutorial lessons may pause both sides along the way. The view is optional for logging
// and for reports to the expedition, but attacks and popups need it.
bool finished(int gid) { return data::Guid::getInstance()->getGuideTaskFinishState(gid); }

// The first lessons of the battle tutorial are still to come.
bool inBattleLessons() {
    // One unfinished lesson is enough: with both skill lessons done and BATTLE_AUTO still open
    // this stays true, so cooldowns keep pausing the fight.
    return !finished(data::lesson::BATTLE_SKILL) || !finished(data::lesson::BATTLE_SKILL_AGAIN) ||
           !finished(data::lesson::BATTLE_AUTO);
}

} // namespace

std::shared_ptr<BattleController> BattleController::create(const platform::VariantMap &params,
                                                           BattleViewController *view, BattleExits exits) {
    auto controller = std::make_shared<BattleController>();
    return controller->init(params, view, std::move(exits)) ? controller : nullptr;
}

BattleController::~BattleController() = default;

bool BattleController::init(const platform::VariantMap &p, BattleViewController *v, BattleExits e) {
    view = v;
    exits = std::move(e);
    params = p;
    auto value = [this](const char *key) { return platform::lookup(params, key).asFloat(); };
    st_BaseData values;
    values.power = value("power");
    values.minLife = 0;
    values.maxLife = values.currentLife = value("blood");
    values.speed = value("speed");
    values.cd = battle_rules::coolDown(values.speed);
    values.accuracy = value("accuracy");
    monster = Monster::create(values);
    player = Player::create();
    if (!monster || !player) return false;
    addChild(monster);
    addChild(player);
    monster->setEnemy(player.get());
    player->setEnemy(monster.get());

    // The callbacks capture a bare this, so neither participant may go on firing them after the
    // controller is gone.
    monster->setAttackCDEnd([this](CombatBase *m) { onMonsterCDEnd(m); });
    monster->setAttackCDBegan([this](CombatBase *m) { onMonsterCDBegan(m); });
    monster->setAttackEnd([this](CombatBase *m) { onMonsterAttackEnd(m); });
    monster->setMissFunc([this] { onMonsterMiss(); });
    monster->setHurtFun([this](CombatBase *m, float x) { onMonsterHurt(m, x); });
    monster->setStunFunc([this](CombatBase *m, float s) { onMonsterStun(m, s); });
    monster->setDiedFunc([this](CombatBase *m) { onMonsterDied(m); });
    player->setHurtFun([this](CombatBase *t, float x) { onPlayerHurt(t, x); });
    player->setWarriorsCDBeganFunc([this](CombatBase *w) { onWarriosSkillCDBegan(w); });
    player->setAttackCDEnd([this](CombatBase *w) { onPlayerCDEnd(w); });
    player->setAttackEnd([this](CombatBase *w) { onPlayerAttackEnd(w); });
    player->setDiedFunc([this](CombatBase *t) { onPlayerDied(t); });
    player->setHealFun([this](CombatBase *t, float x) { onPlayerHeal(t, x); });
    player->setMissFunc([this] { onPlayerMiss(); });
    for (const auto &warrior : player->getWarriors()) {
        const int index = warrior->getIndex();
        // The index is copied because the callback runs long after this loop. The log's amount
        // field carries the skill's type here, not a quantity.
        warrior->getSkillManager()->setSkillUsedFunc(
            [this, index](Skill *skill) { record("skill", index, static_cast<float>(skill->getType())); });
    }

    // Holds the opening just for a player who has finished none of the four lessons. If
    // BATTLE_SKILL alone is done, the battle opens unpaused and the later callbacks do the
    // pausing.
    if (!finished(data::lesson::BATTLE_AUTO) && !finished(data::lesson::BATTLE_BREAD) &&
        !finished(data::lesson::BATTLE_SKILL) && !finished(data::lesson::BATTLE_SKILL_AGAIN)) {
        pauseBoth(true);
        // With auto-battle on, onPlayerCDEnd would attack by itself and the skill lesson would get
        // no press from the player.
        data::User::getInstance()->setAutoBattle(false);
    }

    if (view) view->setSkillButtnFunc([this](int i) { onSkillBtnFunc(i); });
    data::Crusade *crusade = data::Crusade::getInstance();
    addEventPool(crusade->addListener(data::Crusade::ACE, [this](const platform::VariantMap &loss) { onAce(loss); }),
                 crusade);
    return true;
}

void BattleController::onEnter() {
    platform::Layer::onEnter();
    if (started) return;
    startFrame = platform::Director::getInstance()->getTotalFrames();
    if (view) {
        const st_BaseData team = player->getBaseData();
        const st_BaseData foe = monster->getBaseData();
        view->setPlayerHP(team.currentLife, team.maxLife);
        view->setMonsterHP(foe.currentLife, foe.maxLife);
    }
    started = true;
    scheduleOnce([this](float) { battleStart(); }, battle_rules::kOpening, "battleStart");
}

void BattleController::onExit() {
    clearEventPool();
    platform::Layer::onExit();
}

void BattleController::battleStart() {
    begun = true;
    if (outcome != Outcome::None) return;
    monster->attackCD();
    // With this buff at exactly 1 the heroes' first cooldown is skipped: the buttons are switched
    // on at once, and in auto mode the attack begins straight away. With any other value the
    // heroes first wait out a cooldown, and onPlayerCDEnd takes over from there.
    if (battle_buff::value(battle_buff::HEROES_START_READY) == 1.0f) {
        if (view) {
            view->setSkillBtnTouch(true);
            if (data::User::getInstance()->isAutoBattle()) view->playPlayerAttack();
        }
    } else {
        player->attackCDAll();
    }
}

void BattleController::pauseBoth(bool pause) {
    monster->setAttackPause(pause);
    player->setAttackPause(pause);
}

void BattleController::playerWarriorAttack(int i) {
    if (view) view->playPlayerAttack(i);
}

void BattleController::record(const char *what, int who, float amount) {
    // Frames count from the first entry: with startFrame 1440, an event in frame 1500 is logged as
    // 60.
    log.push_back({platform::Director::getInstance()->getTotalFrames() - startFrame, what, who, amount});
}

std::string BattleController::logText() const {
    std::string text;
    // snprintf cuts a longer line off at 95 characters, and its newline with it, so the event
    // names passed to record have to stay short. An entry of frame 60, hurt_team, 0 and 12.5
    // becomes "60 hurt_team 0 12.5".
    char line[96];
    for (const LogEntry &e : log) {
        std::snprintf(line, sizeof line, "%llu %s %d %g\n", e.frame, e.what.c_str(), e.who,
                      static_cast<double>(e.amount));
        text += line;
    }
    return text;
}

// ---- the loop ----

void BattleController::onMonsterCDBegan(CombatBase *m) {
    if (view) view->playMonsterCD(m->getBaseData().cd);
}

void BattleController::onMonsterCDEnd(CombatBase *) {
    if (view) view->playMonsterAttack();
}

void BattleController::onMonsterAttackEnd(CombatBase *) {
    if (outcome == Outcome::None) monster->attackCD();
}

void BattleController::onWarriosSkillCDBegan(CombatBase *w) {
    // During the lessons the fight freezes as soon as a hero's cooldown begins, and stands still
    // until something resumes both sides, such as onSkillBtnFunc.
    if (inBattleLessons()) pauseBoth(true);
    // The cast is unchecked: this callback and the other two that cast must be given a hero, not
    // the team object that the hurt and heal callbacks receive.
    auto *warrior = static_cast<Warrior *>(w);
    if (view) view->playSkillCD(warrior->getIndex(), warrior->getBaseData().cd);
}

void BattleController::onPlayerCDEnd(CombatBase *w) {
    if (inBattleLessons()) {
        pauseBoth(true);
        data::Guid::getInstance()->showGuid(data::lesson::BATTLE_SKILL);
    }
    // Just the hero whose cooldown ended attacks. In manual mode nothing is launched here and the
    // button press does it.
    if (data::User::getInstance()->isAutoBattle() && view)
        view->playPlayerAttack(static_cast<Warrior *>(w)->getIndex());
}

void BattleController::onPlayerAttackEnd(CombatBase *w) {
    const int index = static_cast<Warrior *>(w)->getIndex();
    record("attack", index, 0);
    if (outcome == Outcome::None) player->attackCD(index);
}

void BattleController::onSkillBtnFunc(int i) {
    // Undoes the pause of the skill lesson; without it the battle would stay frozen after the
    // press.
    pauseBoth(false);
    data::Guid::getInstance()->updateGuidInfo(data::lesson::BATTLE_SKILL);
    if (view) view->playPlayerAttack(i);
}

void BattleController::onMonsterHurt(CombatBase *m, float amount) {
    record("hurt_monster", 0, amount);
    if (!view) return;
    view->playMonsterHurt(amount);
    const st_BaseData d = m->getBaseData();
    view->setMonsterHP(d.currentLife, d.maxLife);
}

void BattleController::onMonsterMiss() {
    record("miss_monster", 0, 0);
    if (view) view->playMonsterMiss();
}

void BattleController::onMonsterStun(CombatBase *, float seconds) {
    record("stun_monster", 0, seconds);
    if (view) view->playMonsterStun(seconds);
}

void BattleController::onPlayerHeal(CombatBase *t, float amount) {
    record("heal_team", 0, amount);
    if (!view) return;
    view->playPlayerHeal(amount);
    const st_BaseData d = t->getBaseData();
    view->setPlayerHP(d.currentLife, d.maxLife);
}

void BattleController::onPlayerMiss() {
    record("miss_hero", 0, 0);
    if (view) view->playPlayerMiss();
}

void BattleController::onPlayerHurt(CombatBase *t, float amount) {
    record("hurt_team", 0, amount);
    // The ration lesson starts with the first hit on the team after BATTLE_AUTO is done. It turns
    // auto-battle off and freezes both sides until the player eats; BattleLayer::onBreadTouched
    // releases the pause and turns auto-battle on again.
    if (finished(data::lesson::BATTLE_AUTO) && !finished(data::lesson::BATTLE_BREAD)) {
        pauseBoth(true);
        data::User::getInstance()->setAutoBattle(false);
        data::Guid::getInstance()->showGuid(data::lesson::BATTLE_BREAD);
    }
    if (!view) return;
    view->playPlayerHurt(amount);
    const st_BaseData d = t->getBaseData();
    view->setPlayerHP(d.currentLife, d.maxLife);
}

// ---- the end ----

void BattleController::onMonsterDied(CombatBase *) {
    // The first death decides: if the team has already fallen, a late monster death changes
    // nothing, and a repeated call cannot report the kill twice.
    if (outcome != Outcome::None) return;
    outcome = Outcome::Won;
    record("won", 0, 0);
    pauseBoth(true);
    if (view) {
        view->playMonsterLost();
        view->playPlayerWin();
    }
    data::Guid::getInstance()->FinishBattleGuide();
    data::Crusade *crusade = data::Crusade::getInstance();
    auto block = params.find("block");
    crusade->killMonster(platform::lookup(params, "mid").asInt(),
                         block == params.end() ? 0 : block->second.get("id").asInt());
    const platform::Variant drops = crusade->getDrops();
    if (!drops.isList() || drops.asList().empty()) {
        fightGoOn();
        return;
    }
    // The list is captured by value because this function has returned by the time the second is
    // over and the spoils appear.
    scheduleOnce([this, drops](float) { showSpoils(drops); }, 1.0f, "settlement");
}

void BattleController::showSpoils(const platform::Variant &drops) {
    if (!view || !exits.spoils) return;
    if (platform::NodePtr spoils = exits.spoils(drops, [this] { onSpoilsClosed(); })) view->showSpoils(spoils);
}

void BattleController::onSpoilsClosed() {
    // A battle in a field goes on to its next step; another one returns to the map directly,
    // without a fade. fightGoOn sets leaving itself, so it must still be unset when called.
    if (params.count("field")) {
        fightGoOn();
        return;
    }
    if (leaving) return;
    leaving = true;
    leaveToMap(false);
}

void BattleController::fightGoOn() {
    if (leaving) return;
    leaving = true;
    auto block = params.find("block");
    if (block != params.end()) {
        // True means the field is taken, and the popup's confirmation leads to the map. Otherwise
        // the player gets the question about the next fight. Either way the popup now holds the
        // way out, hence the return before leaveToMap.
        if (data::Crusade::getInstance()->fieldSiege(block->second)) {
            if (view && exits.fieldCleared)
                view->showPopup(exits.fieldCleared([this] { leaveToMap(true); }), "buildClear");
        } else if (view && exits.nextRound) {
            view->showPopup(exits.nextRound(), "enterChoice");
        }
        return;
    }
    leaveToMap(true);
}

void BattleController::leaveToMap(bool fade) {
    if (exits.toMap) exits.toMap(fade);
}

void BattleController::leaveToManor() {
    if (exits.toManor) exits.toManor();
}

void BattleController::onPlayerDied(CombatBase *) {
    if (outcome != Outcome::None) return;
    outcome = Outcome::Lost;
    record("lost", 0, 0);
    // Neither side acts while the scene fades to the manor.
    pauseBoth(true);
    if (view) {
        view->playPlayerLost();
        view->playMonsterWin();
    }
    data::Crusade::getInstance()->ace(data::Crusade::CAUSE_DEFEATED, data::Guid::getInstance()->expeditionLessons());
    leaveToManor();
}

void BattleController::onAce(const platform::VariantMap &payload) {
    // A loss with another cause neither posts a report nor leaves for the manor from here.
    if (platform::lookup(payload, "cause").asInt() != data::Crusade::CAUSE_DEFEATED) return;
    loss_report::post(payload);
    leaveToManor();
}

// ---- the controls ----

void BattleController::onTouchBreadBtn() {
    data::Crusade *crusade = data::Crusade::getInstance();
    // The count before and after tells whether a ration was eaten: 3 and then 2 heals, 0 and then
    // 0 does not.
    const int before = crusade->getPackageCurrent(data::Crusade::FOOD_IID);
    crusade->consumeByEnhanceLife();
    // Only a ration actually taken from the pack heals.
    if (crusade->getPackageCurrent(data::Crusade::FOOD_IID) < before)
        player->heal(static_cast<float>(data::Item::getInstance()->getDrug()));
}

void BattleController::onPressedAutoBattleBtn() {
    if (view) view->playPlayerAttack();
}
