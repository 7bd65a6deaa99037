// The bot's reckoning of a fight: which teams it sends against a stage's guard, which fields it walks into,
// and when it moves on to the next stage, on a small save of hand-made figures.
#include "FightOdds.h"
#include "SaveCheck.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

// The tables the reckoning reads, with the first stage's figures: its plain monster and its guard, the guard's
// lair (one round), a shelter, the exit, the tower (made as it climbs: no rounds listed) and the second stage.
const char *kSchema = R"(
CREATE TABLE role (rid INTEGER PRIMARY KEY, life REAL, power REAL, speed REAL, accuracy REAL);
CREATE TABLE monster (mid INTEGER PRIMARY KEY, blood REAL, power REAL, speed REAL, accuracy REAL);
CREATE TABLE stage_monster (sid INTEGER, mid INTEGER);
CREATE TABLE field (fid INTEGER PRIMARY KEY, type INTEGER, monster INTEGER);
CREATE TABLE field_monster (fid INTEGER, sequence INTEGER, mid INTEGER);
CREATE TABLE user_crusade (uid INTEGER, sid INTEGER, x INTEGER, y INTEGER);
CREATE TABLE user_crusade_carriage (uid INTEGER, rid INTEGER, amount INTEGER);
CREATE TABLE user_stage_map (uid INTEGER, sid INTEGER, x INTEGER, y INTEGER, fid INTEGER, round INTEGER);
INSERT INTO role VALUES (110101, 110, 9, 1.0, 0.8), (110103, 240, 22, 1.2, 0.9);
INSERT INTO monster VALUES (110101, 60, 8, 3.1, 0.62), (110113, 240, 16, 3.1, 0.62), (110201, 93, 12, 3.1, 0.64);
INSERT INTO stage_monster VALUES (110101, 110101), (110201, 110201);
INSERT INTO field VALUES (201301, 110301, 1), (110102, 110102, 0), (201302, 110302, 0), (100401, 100401, 9999);
INSERT INTO field_monster VALUES (201301, 1, 110113);
INSERT INTO user_stage_map VALUES (1, 110101, 1, 1, 201301, 0), (1, 110101, 2, 1, 110102, 0),
                                  (1, 110101, 3, 1, 201302, 0), (1, 110101, 4, 1, 100401, 0);
INSERT INTO user_crusade VALUES (1, 110101, 1, 1);
)";

class FightOdds : public ::testing::Test {
  protected:
    void SetUp() override { exec(kSchema); }
    void exec(const std::string &sql) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(db);
        sqlite3_close(db);
        save.close(); // read the change afresh
    }
    void team(int rid, int amount) {
        exec("DELETE FROM user_crusade_carriage; INSERT INTO user_crusade_carriage VALUES (1, " +
             std::to_string(rid) + ", " + std::to_string(amount) + ")");
    }
    void standOn(int x) { exec("UPDATE user_crusade SET x = " + std::to_string(x)); }

    testing_support::TempDir dir;
    std::string path = dir.dir() + "save.db";
    SaveCheck save{path};
};

TEST_F(FightOdds, TheGuardIsLeftAloneUntilTheTeamWouldBeatIt) {
    struct Case {
        int rid, amount;
        double lost; // share of the team's life the guard takes
        bool goesIn;
    };
    // Three guards: 240 / (3 × 9 × 0.8 × 0.1) s of the guard's 16 × 0.62 × 0.31 a second, against 330 life.
    for (const Case c : {Case{110101, 3, 1.0354, false}, Case{110103, 3, 0.1438, true}, Case{110103, 0, 1e9, false}}) {
        team(c.rid, c.amount);
        EXPECT_NEAR(fight_odds::lifeLost(fight_odds::team(save), fight_odds::monster(save, 110113)), c.lost,
                    c.lost * 1e-3)
            << c.rid << " x" << c.amount;
        EXPECT_EQ(fight_odds::wouldWin(save, 110113), c.goesIn) << c.rid << " x" << c.amount;
        standOn(1);
        EXPECT_EQ(fight_odds::worthEntering(save), c.goesIn) << "the lair, " << c.rid << " x" << c.amount;
    }
}

TEST_F(FightOdds, FieldsWithoutMonstersAreEnteredTheTowerIsNotAndTheExitWaitsForTheNextStage) {
    team(110101, 1);
    standOn(2);
    EXPECT_EQ(fight_odds::nextFieldMonster(save), 0);
    EXPECT_TRUE(fight_odds::worthEntering(save)) << "a shelter";
    standOn(4);
    EXPECT_EQ(fight_odds::nextFieldMonster(save), -1);
    EXPECT_FALSE(fight_odds::worthEntering(save)) << "the tower, whose monsters cannot be told";
    // The exit leads to the second stage: one guard would not last against its monster (93 life, 12 power).
    standOn(3);
    EXPECT_FALSE(fight_odds::wouldWinStage(save, 110201));
    EXPECT_FALSE(fight_odds::worthEntering(save));
    team(110103, 3);
    EXPECT_TRUE(fight_odds::wouldWinStage(save, 110201));
    EXPECT_TRUE(fight_odds::worthEntering(save));
    EXPECT_FALSE(fight_odds::wouldWinStage(save, 110301)) << "a stage with no monsters listed is not one to go to";
}

} // namespace
