// The user_game row: its counters and the assistant positions.
#include "Classes/data/Game.h"

#include "Classes/data/User.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

#include <functional>

using data::Game;
using testing_support::EventRecorder;
using testing_support::TempSave;

TEST(Game, FirstStartWritesARowOfDefaults) {
    TempSave save;
    Game::getInstance();
    // The text holds exactly one row, so it checks the defaults and the row count together.
    EXPECT_EQ("act=0;assis_left=0;assis_right=0;date=0000-00-00 00:00:00;gold=0;uid=1;\n", save.dump("user_game"));
    // The second start must find the stored row and load it, not insert another.
    save.restart();
    Game::getInstance();
    EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user_game"));
}

TEST(Game, AssistantPositions) {
    struct Case {
        const char *name;
        std::vector<int> opened;
        int expected;
    };
    // The result is a sum of flags, 1 for left and 2 for right, so both give 3 whatever the order
    // of opening.
    const Case cases[] = {
        {"none", {}, 0},
        {"left", {1}, 1},
        {"right", {2}, 2},
        {"both", {2, 1}, 3},
        {"an unknown type opens nothing", {3}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each case keeps positions opened earlier out of the sum.
        TempSave save;
        Game *game = Game::getInstance();
        for (int type : c.opened)
            game->openAssisPosition(type);
        EXPECT_EQ(c.expected, game->getAssisOpen());
    }
}

TEST(Game, CountersAddToTheStoredTotalAfterARestart) {
    TempSave save;
    Game *game = Game::getInstance();
    game->setGold(10);
    game->setAct(4);
    save.restart();
    // The instance is fetched again after the restart, and the recorder is attached to this one.
    game = Game::getInstance();
    EventRecorder events;
    events.listen(game, Game::GOLD_CHANGE);
    events.listen(game, Game::ACT_CHANGE);
    // No read comes first: the totals were loaded at creation.
    EXPECT_TRUE(game->goldPlus(5));
    EXPECT_TRUE(game->actReduce(4));
    // The 4 stored points are spent, so one more is refused; the last ACT_CHANGE below must still
    // say 0, not -1.
    EXPECT_FALSE(game->actReduce(1));
    EXPECT_EQ(15, game->getGold());
    // The event carries the new total, 10 + 5 = 15, not the 5 that was added.
    EXPECT_EQ(15, events.last(Game::GOLD_CHANGE).asInt());
    EXPECT_EQ(0, events.last(Game::ACT_CHANGE).asInt());
    EXPECT_EQ(15, save.db()->getOne("SELECT gold FROM user_game").asInt());
}

TEST(Game, DateAndDetail) {
    TempSave save;
    Game *game = Game::getInstance();
    game->setDate();
    EXPECT_EQ("2015-06-01 08:30:00", game->getDate());
    platform::VariantMap detail = game->getDetail();
    // The name is not a column of user_game; the detail joins it in from the user.
    EXPECT_EQ("user", detail["name"].asString());
    EXPECT_EQ("0", detail["assis_left"].asString());
}

// The row and the totals held in memory must agree after a failed write, so both are checked.
TEST(Game, ACounterThatCannotBeStoredIsNotChanged) {
    struct Case {
        const char *name;
        std::function<bool(Game *)> op;
    };
    const Case cases[] = {
        {"gold plus", [](Game *g) { return g->goldPlus(5); }},
        {"gold reduce", [](Game *g) { return g->goldReduce(5); }},
        {"act plus", [](Game *g) { return g->actPlus(5); }},
        {"act reduce", [](Game *g) { return g->actReduce(5); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save;
        Game *game = Game::getInstance();
        // Both counters start at 10, so taking 5 cannot be refused for want of points.
        game->setGold(10);
        game->setAct(10);
        // Updates are refused only after the starting totals are stored, since setGold and setAct
        // write the same row.
        ASSERT_TRUE(save.refuseWrites("BEFORE UPDATE ON user_game"));
        EventRecorder events;
        events.listen(game, Game::GOLD_CHANGE);
        events.listen(game, Game::ACT_CHANGE);
        EXPECT_FALSE(c.op(game));
        EXPECT_EQ(10, game->getGold());
        EXPECT_EQ(10, game->getAct());
        EXPECT_TRUE(events.heard.empty());
        EXPECT_EQ("act=10;assis_left=0;assis_right=0;date=0000-00-00 00:00:00;gold=10;uid=1;\n",
                  save.dump("user_game"));
    }
}
