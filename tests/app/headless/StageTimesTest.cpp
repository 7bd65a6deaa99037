// When the report says a stage opened and was cleared, on a small save of three stages.
#include "StageTimes.h"
#include "SaveCheck.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

// Each test begins with three stages, none of them open, and two kinds of field: type 110301 is a
// guard's lair and 110302 an exit. save and times live through the whole test, so what one look
// has recorded is still there for the next.
class StageTimesTest : public testing::Test {
  protected:
    void SetUp() override {
        exec("CREATE TABLE stage (sid INTEGER PRIMARY KEY, name TEXT);"
             "CREATE TABLE user_stage (uid INTEGER, sid INTEGER);"
             "CREATE TABLE field (fid INTEGER PRIMARY KEY, type INTEGER);"
             "CREATE TABLE user_stage_map (uid INTEGER, sid INTEGER, x INTEGER, y INTEGER, fid INTEGER);"
             "INSERT INTO stage VALUES (110101, '荒芜星野'), (110201, '铁锈环带'), (110301, '翡\"翠');"
             "INSERT INTO field VALUES (201301, 110301), (201302, 110302), (202301, 110301), (202302, 110302);");
    }
    // Writes through a handle of its own, closed before the next look reads the save. A failed
    // open returns from this helper only, not from the test that called it.
    void exec(const std::string &sql) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    testing_support::TempDir dir;
    // Members are built in the order they are declared: dir has to exist before path is made from
    // it, and path before save takes it.
    const std::string path = (dir.path() / "save.db").string();
    SaveCheck save{path};
    StageTimes times;
};

} // namespace

TEST_F(StageTimesTest, AStageOpensWithItsRowAndIsClearedWhenItsGuardsLairIsTheExitOrALaterStageOpens) {
    // The second argument is the minute that json later prints, and a negative time stands for
    // something not seen yet.
    times.look(save, 0);
    ASSERT_EQ(3u, times.stages().size());
    EXPECT_LT(times.stages()[0].opened, 0) << "no row yet";

    exec("INSERT INTO user_stage VALUES (1, 110101);"
         "INSERT INTO user_stage_map VALUES (1, 110101, 7, 9, 201301)");
    times.look(save, 5);
    EXPECT_EQ(5, times.stages()[0].opened);
    EXPECT_LT(times.stages()[0].cleared, 0) << "the guard still stands";

    exec("UPDATE user_stage_map SET fid = 201302");
    times.look(save, 12);
    EXPECT_EQ(12, times.stages()[0].cleared) << "beaten, the guard's lair is the exit";

    // A save whose second stage's map was never made: the third open says the second was cleared.
    exec("INSERT INTO user_stage VALUES (1, 110201), (1, 110301)");
    // Both new stages are first seen in this look, so the second gets 30 for opening and clearing
    // alike. The look at 31 must change none of the recorded times.
    times.look(save, 30);
    times.look(save, 31);
    EXPECT_EQ(12, times.stages()[0].cleared) << "a time once seen stays";
    EXPECT_EQ(30, times.stages()[1].opened);
    EXPECT_EQ(30, times.stages()[1].cleared);
    EXPECT_EQ(30, times.stages()[2].opened);
    EXPECT_LT(times.stages()[2].cleared, 0);

    // The quote inside the third name has to be escaped, and a time not yet seen is written as
    // null, never as a negative number.
    EXPECT_EQ("[\n    {\"sid\": 110101, \"name\": \"荒芜星野\", \"openedMinute\": 5, \"clearedMinute\": 12},\n"
              "    {\"sid\": 110201, \"name\": \"铁锈环带\", \"openedMinute\": 30, \"clearedMinute\": 30},\n"
              "    {\"sid\": 110301, \"name\": \"翡\\\"翠\", \"openedMinute\": 30, \"clearedMinute\": null}\n  ]",
              times.json());
}

TEST_F(StageTimesTest, TheLastStageIsClearedWhenItsLordFalls) {
    exec("INSERT INTO user_stage VALUES (1, 110101), (1, 110201)");
    // The third argument reports a beaten lord. Here the last stage has no row yet, so the report
    // must not count for it.
    times.look(save, 1, true);
    EXPECT_LT(times.stages()[2].cleared, 0) << "a lord beaten is the last stage's only once it is open";
    exec("INSERT INTO user_stage VALUES (1, 110301)");
    // This look opens the last stage without the report. Had the one from minute 1 been
    // remembered, the stage would be cleared already.
    times.look(save, 2);
    EXPECT_LT(times.stages()[2].cleared, 0) << "its lord still stands";
    times.look(save, 3, true);
    EXPECT_EQ(3, times.stages()[2].cleared);
}
