// The message board's history: lines kept as shown and read back newest first.
#include "Classes/data/Board.h"

#include "tests/support/ProgressModules.h"

#include <gtest/gtest.h>

using data::Board;
using platform::Variant;
using testing_support::ProgressSave;

TEST(Board, LinesComeBackNewestFirst) {
    ProgressSave s;
    Board *board = Board::getInstance();
    ASSERT_TRUE(board->record("训练了一个 星际新兵"));
    s.save.advance(2);
    ASSERT_TRUE(board->record("他说：\"出发！\" 'ok'"));
    ASSERT_TRUE(board->record("同一秒的第二行"));

    Variant history = board->getHistory(2);
    ASSERT_EQ(2u, history.size());
    EXPECT_EQ("同一秒的第二行", history.at(0).get("content").asString());
    EXPECT_EQ("他说：\"出发！\" 'ok'", history.at(1).get("content").asString());
    EXPECT_EQ("2015-06-01 08:30:02", history.at(1).get("cdate").asString());
    EXPECT_EQ(1, history.at(1).get("uid").asInt());

    s.restart();
    Variant all = Board::getInstance()->getHistory(10);
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ("训练了一个 星际新兵", all.at(2).get("content").asString());
    EXPECT_TRUE(Board::getInstance()->getHistory(0).empty());
}
