// The fighters on their own: cool-downs, stuns, lasting damage, weakening, heals and a single death.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/battle/Monster.h"
#include "Classes/battle/Player.h"
#include "Classes/battle/Warrior.h"
#include "Classes/data/User.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Variant;
using platform::VariantMap;
using Finger = platform::testing::Player;
using testing_support::ShellScene;

namespace {

// One hero kind of the team, sure to hit.
Variant heroRow(int current, float life, float power, float speed, int skill = 0, float value = 0) {
    // Stays an empty map when skill is 0, which is how a row describes a hero without a skill.
    VariantMap effect;
    if (skill) effect = {{"type", Variant(skill)}, {"value", Variant(value)}};
    return Variant(VariantMap{{"current", Variant(current)},
                              {"life", Variant(life)},
                              {"power", Variant(power)},
                              {"speed", Variant(speed)},
                              {"accuracy", Variant(1.0f)},
                              {"effect", Variant(effect)}});
}

st_BaseData monsterValues(float life, float power, float speed) {
    st_BaseData d;
    d.power = power;
    d.maxLife = d.currentLife = life;
    d.speed = speed;
    // The monster is given its cool-down ready-made, while a hero row carries only a speed and the
    // team derives the rest. A speed of 0.1 gives 100 s, which tests use to keep the monster
    // quiet.
    d.cd = 10 / speed;
    d.accuracy = 1;
    return d;
}

// Holds both fighters and a record of their callbacks in the order they fired. The callbacks keep
// a reference to this object, so it must stay in place while frames are stepped.
struct Fight {
    std::shared_ptr<Monster> monster;
    std::shared_ptr<Player> team;
    std::vector<std::string> heard;
};

// A monster and a team on the scene, each telling what happened to it.
void stage(ShellScene &shell, Fight &f, const st_BaseData &monster, std::vector<Variant> rows) {
    data::User::getInstance()->setGuide(true);
    f.monster = Monster::create(monster);
    platform::VariantList list(rows.begin(), rows.end());
    f.team = Player::createWithRows(list);
    // The fighters know each other by raw pointer, so neither owns the other; the shared pointers
    // in Fight keep both alive.
    f.monster->setEnemy(f.team.get());
    f.team->setEnemy(f.monster.get());
    // Builds a callback that appends its label and the amount cut to a whole number, so a hit of
    // 7.0 on the team is recorded as "team hurt 7".
    auto note = [&f](const char *who) {
        return [&f, who](CombatBase *, float x) { f.heard.push_back(std::string(who) + std::to_string(int(x))); };
    };
    f.monster->setHurtFun(note("monster hurt "));
    f.team->setHurtFun(note("team hurt "));
    f.team->setHealFun(note("team healed "));
    f.monster->setDiedFunc([&f](CombatBase *) { f.heard.push_back("monster died"); });
    f.team->setDiedFunc([&f](CombatBase *) { f.heard.push_back("team died"); });
    f.monster->setAttackCDEnd([&f](CombatBase *) { f.heard.push_back("monster ready"); });
    shell.scene()->addChild(f.monster);
    shell.scene()->addChild(f.team);
}

// Seconds until the monster's next ready call, stepping frames.
float secondsUntilReady(Fight &f, float cap) {
    // Only entries added from here on count, so a ready call recorded earlier cannot end the wait
    // at once.
    const std::size_t before = f.heard.size();
    float t = 0;
    while (t < cap) {
        Finger::stepFrames(1);
        t += Finger::kFrame;
        for (std::size_t i = before; i < f.heard.size(); ++i)
            if (f.heard[i] == "monster ready") return t;
    }
    // No ready call within the cap; a negative time fails the callers' range checks.
    return -1;
}

} // namespace

TEST(Combatants, CoolDownIsTenOverSpeed) {
    ShellScene shell;
    Fight f;
    stage(shell, f, monsterValues(100, 5, 3.4f), {heroRow(1, 100, 5, 2)});
    // 10 / 3.4 is about 2.94 s. This value comes from the test helper; the hero's 10 / 2 = 5 s
    // below is worked out by the team.
    EXPECT_NEAR(2.94f, f.monster->getBaseData().cd, 0.01f);
    EXPECT_FLOAT_EQ(5.0f, f.team->getWarrior(1)->getBaseData().cd);
    f.monster->attackCD();
    // Time is counted in whole frames, hence the tolerance of a few frames.
    EXPECT_NEAR(2.94f, secondsUntilReady(f, 10), 4 * Finger::kFrame);
}

TEST(Combatants, AStunFreezesTheCoolDownForItsLength) {
    ShellScene shell;
    Fight f;
    stage(shell, f, monsterValues(100, 5, 10 / 3.0f), {heroRow(1, 100, 5, 2)});
    f.monster->attackCD();
    Finger::stepSeconds(1);
    // One second of the 3 s cool-down has passed, so 2 s remain; with 2 s of stun the ready call
    // comes 4 s from here.
    f.monster->stun(2);
    EXPECT_NEAR(4.0f, secondsUntilReady(f, 10), 4 * Finger::kFrame) << "5 s after the cool-down began";
}

TEST(Combatants, SkillsTakeEffectOnAHit) {
    struct Case {
        const char *name;
        Variant hero;
        float monsterLife;
        std::vector<std::string> heard; // after the hero's hit and 3 s
    };
    // A negative power heals the team instead of hurting the monster. A lasting-damage value of 30
    // is split into three ticks of 10, the first landing before the hero's own hit of 4. With only
    // 10 life the monster dies on that first tick, so neither the hit nor the later ticks may be
    // heard. The heal skill restores its value of 25 and takes 1 off the hero's power, 6 to 5.
    const Case cases[] = {
        {"a medic heals and does no damage", heroRow(1, 100, -20, 2), 100, {"team healed 20"}},
        {"lasting damage lands at once, then each second",
         heroRow(1, 100, 4, 2, 110401, 30),
         100,
         {"monster hurt 10", "monster hurt 4", "monster hurt 10", "monster hurt 10"}},
        {"a kill by the first tick ends the lasting damage",
         heroRow(1, 100, 4, 2, 110401, 30),
         10,
         {"monster hurt 10", "monster died"}},
        {"the heal skill heals, and its hero strikes one less",
         heroRow(1, 100, 6, 2, 110301, 25),
         100,
         {"team healed 25", "monster hurt 5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellScene shell;
        Fight f;
        // A new scene and new fighters for each case, so no tick or life total carries over; the
        // monster's 100 s cool-down keeps it out of the record.
        stage(shell, f, monsterValues(c.monsterLife, 5, 0.1f), {c.hero});
        f.team->hurt(50); // room for a heal
        // Drops the "team hurt 50" entry from the preparation above.
        f.heard.clear();
        f.team->attack(1);
        Finger::stepSeconds(3);
        EXPECT_EQ(c.heard, f.heard);
    }
}

TEST(Combatants, AWeakenedHitIsLessOnceOnly) {
    ShellScene shell;
    Fight f;
    stage(shell, f, monsterValues(100, 12, 0.1f), {heroRow(1, 100, 1, 2, 110201, 5)});
    f.team->attack(1);
    // Forgets the hero's own hit; only the monster's two answers matter.
    f.heard.clear();
    f.monster->attack();
    f.monster->attack();
    // The weakening of 5 is used up by the first hit: 12 - 5 = 7, then the full 12 again.
    EXPECT_EQ((std::vector<std::string>{"team hurt 7", "team hurt 12"}), f.heard);
}

TEST(Combatants, AFighterDiesOnceAndThenTakesNothing) {
    ShellScene shell;
    Fight f;
    stage(shell, f, monsterValues(100, 40, 0.1f), {heroRow(1, 40, 5, 2)});
    // 40 damage against 40 life: reaching exactly zero already counts as death. The four calls
    // that follow must leave no entry, neither a second death nor a heal nor a hit on the monster.
    f.monster->attack();
    f.team->hurt(5);
    f.team->heal(20);
    f.team->attack(1);
    f.monster->attack();
    EXPECT_EQ((std::vector<std::string>{"team hurt 40", "team died"}), f.heard);
    EXPECT_EQ(0.0f, f.team->getBaseData().currentLife);
    EXPECT_FALSE(f.team->isCanAttack(1));
    EXPECT_FALSE(f.team->isCanAttack(2)) << "past the team's size";
}

TEST(Combatants, TheTeamSharesTheLifeOfAllItsHeroes) {
    ShellScene shell;
    Fight f;
    stage(shell, f, monsterValues(100, 5, 1), {heroRow(2, 100, 5, 2), heroRow(1, 60, 5, 1)});
    ASSERT_EQ(3u, f.team->getWarriors().size());
    // Two heroes of 100 and one of 60 make one pool of 260. Indices run from 1 across the rows in
    // order, so hero 3 is the one from the second row, with speed 1 and a 10 s cool-down.
    EXPECT_FLOAT_EQ(260.0f, f.team->getBaseData().maxLife);
    EXPECT_EQ(3, f.team->getWarrior(3)->getIndex());
    EXPECT_FLOAT_EQ(10.0f, f.team->getWarrior(3)->getBaseData().cd);
}
