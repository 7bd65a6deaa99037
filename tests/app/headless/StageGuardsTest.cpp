// The shipped stages against the teams a long game reaches, by the bot's reckoning of a fight: no stage's
// guard is a wall for the team the promotions and carriages before it give, and each one still asks for that
// team. A content change that puts a wall back (or makes a stage a walk-over) shows here.
#include "FightOdds.h"
#include "SaveCheck.h"

#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "Classes/db/DBSqlite.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kElite = 110103, kWatcher = 110802; // 精英突击兵, 星海守望者 (the fourth level)

} // namespace

TEST(StageGuards, EachGuardFallsToTheTeamOfItsPartOfTheGameAndNotToTheOneBefore) {
    testing_support::TempSave shipped({}, testing_support::TempSave::Fill::Shipped);
    // The heroes' and monsters' modules bring their shipped tables into the save.
    data::Role::getInstance();
    data::Monster::getInstance();
    DBSqlite *db = shipped.db();
    ASSERT_NE(nullptr, db);
    // The party's table, as the expedition's module makes it.
    ASSERT_TRUE(db->query("CREATE TABLE IF NOT EXISTS user_crusade_carriage (uid INTEGER, rid INTEGER, amount INTEGER)"));
    SaveCheck save(shipped.writableDir() + "save.db");
    struct Case {
        int rid, heroes;
        int guard; // the gate keeper (on the last stage its lord)
        bool wins;
    };
    const Case cases[] = {
        {kElite, 4, 110413, true},    // 赤潮荒原 once stopped four elite assault troopers
        {kElite, 3, 110413, false},   // ... and wants the carriage of 4
        {kElite, 6, 110913, true},    // the carriage of 6 carries the third level to 幽蓝星渊
        {kElite, 6, 111013, false},   // 虚空废墟 wants the fourth level
        {kWatcher, 6, 111213, true},  // the lord of 星海尽头
        {kWatcher, 4, 111213, false}, // ... with every seat filled
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(db->query("DELETE FROM user_crusade_carriage"));
        ASSERT_TRUE(
            db->query("INSERT INTO user_crusade_carriage (uid, rid, amount) VALUES (1, ?, ?)", {c.rid, c.heroes}));
        save.close(); // read the change afresh
        EXPECT_EQ(c.wins, fight_odds::wouldWin(save, c.guard))
            << c.heroes << " x " << c.rid << " against " << c.guard << ": loses "
            << fight_odds::lifeLost(fight_odds::team(save), fight_odds::monster(save, c.guard)) << " of its life";
    }
}
