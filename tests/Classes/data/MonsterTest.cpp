// Monsters: the tower's monsters by round, the blocks they are drawn from, and the two kinds of drop rolls.
#include "Classes/data/Monster.h"

#include "platform/base/Random.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using data::Monster;
using platform::Variant;
using testing_support::TempSave;

namespace {
Monster *monsters() { return Monster::getInstance(); }

// Keeps the order of the drops, so comparing the result also checks which group was rolled first.
std::vector<int> dropped(const Variant &drops) {
    std::vector<int> out;
    for (const Variant &d : drops.asList())
        out.push_back(d.get("iid").asInt());
    return out;
}
} // namespace

// Blood, power and accuracy rise with the round while speed falls in late rounds, down to a floor.
// At round 6000 only the speed is checked; the zero blood marks the other figures as not compared.
TEST(MonsterTower, FiguresGrowWithTheRound) {
    struct Case {
        int round;
        float blood;
        float power;
        float speed;
        float accuracy;
    };
    const Case cases[] = {
        {0, 80, 40, 3.4f, 0.5f},
        {10, 200, 75, 3.4f, 0.50109f},
        {100, 2540, 770, 3.4f, 0.52176f},
        {1500, 373623, 29499, 2.4f, 1.23543f},
        {6000, 0, 0, Monster::TOWER_MIN_SPEED, 0},
    };
    TempSave save({"crusade"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.round);
        const Variant m = monsters()->getTowerMonster(c.round);
        EXPECT_EQ(0, m.get("mid").asInt());
        EXPECT_EQ(c.round, m.get("tower_round").asInt());
        EXPECT_NEAR(c.speed, m.get("speed").asFloat(), 1e-5);
        EXPECT_GT(m.get("speed").asFloat(), 0.0f) << "a monster that attacks every frame never lets a battle end";
        if (c.blood == 0) continue;
        EXPECT_FLOAT_EQ(c.blood, m.get("blood").asFloat());
        EXPECT_FLOAT_EQ(c.power, m.get("power").asFloat());
        EXPECT_NEAR(c.accuracy, m.get("accuracy").asFloat(), 1e-5);
    }
}

// Rounds 0 to 99 use the first block and 100 to 199 the next, so 99 and 100 test the border. Round
// 950 falls into block 9, which has no monsters and gives an empty name.
TEST(MonsterTower, RoundsDrawFromTheirBlockOfAHundred) {
    struct Case {
        int round;
        const char *name;
    };
    // 110113 and 110216 guard fields and are never drawn; 110101..110106 share the first block with 110102.
    const Case cases[] = {{99, ""}, {100, "塔中守卫"}, {150, "塔中守卫"}};
    TempSave save({"crusade"});
    // The draw is random, so several rounds are sampled; 0, 7 and so on up to 98 all stay inside
    // the first block.
    for (int round = 0; round < 100; round += 7) {
        const std::string name = monsters()->getTowerMonster(round).get("name").asString();
        EXPECT_NE("守关者", name);
        EXPECT_NE("塔中守卫", name);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.round);
        const std::string name = monsters()->getTowerMonster(c.round).get("name").asString();
        if (*c.name)
            EXPECT_EQ(c.name, name);
        else
            EXPECT_NE("塔中守卫", name);
    }
    EXPECT_EQ("", monsters()->getTowerMonster(950).get("name").asString()) << "no monster numbered from 111000";
}

// The first draw for a round has to be kept, or asking again could show the player a different
// opponent.
TEST(MonsterTower, TheSameRoundTwiceIsTheSameMonster) {
    TempSave save({"crusade"});
    const Variant first = monsters()->getTowerMonster(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first, monsters()->getTowerMonster(5));
}

TEST(MonsterDrop, OneWeightedPickAndIndependentChancesWithOneDraw) {
    // Monster 110103: group 1 gold at 0.2 then ore at 0.3; group 0 dust at 0.5 and core at 0.1.
    TempSave save({"crusade"});
    monsters(); // tables ready before the draws are replayed
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding, taking two draws and seeding again lets the test foresee the rolls. It relies
        // on the code taking exactly one draw per group, group 1 first.
        platform::Random::shared().seed(seed);
        const float x = platform::Random::shared().uniform01();
        const float y = platform::Random::shared().uniform01();
        std::vector<int> expected;
        // Group 1 adds its chances up and yields at most one item: 0.25 lies between 0.2 and 0.2 +
        // 0.3, so it gives ore, and from 0.5 on nothing drops.
        if (x < 0.2f)
            expected.push_back(100101);
        else if (x < 0.5f)
            expected.push_back(119001);
        // Group 0 compares the same draw with each chance separately, so 0.05 drops both items and
        // 0.3 only the dust.
        if (y < 0.5f) expected.push_back(119002);
        if (y < 0.1f) expected.push_back(119004);
        platform::Random::shared().seed(seed);
        const Variant drops = monsters()->getMonsterDropItems(110103);
        EXPECT_EQ(expected, dropped(drops));
        for (const Variant &d : drops.asList())
            EXPECT_EQ(d.get("iid").asInt() == 100101 ? 5 : 1, d.get("fit").asInt());
    }
}

// This monster's drops are random, so equal results over repeated reads mean that the roll was
// stored with the row and not made anew.
TEST(MonsterRow, TheDropRollIsKeptWithTheMemoisedRow) {
    TempSave save({"crusade"});
    const Variant first = monsters()->getMonsterByMID(110103);
    EXPECT_EQ("概率怪", first.get("name").asString());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first.get("drop"), monsters()->getMonsterByMID(110103).get("drop"));
    EXPECT_TRUE(monsters()->getMonsterByMID(999999).get("name").isNull());
}

TEST(MonsterRow, AStageWithoutRoamingMonstersYieldsNoMonster) {
    TempSave save({"crusade"});
    EXPECT_EQ(110101, monsters()->getMonsterBySID(110101).get("mid").asInt());
    // A monster id of 0 tells the caller that the stage has none.
    EXPECT_EQ(0, monsters()->getMonsterBySID(110201).get("mid").asInt());
}
