// The message board's history: lines kept as shown and read back newest first.
#include "Classes/data/Board.h"

#include "tests/support/ProgressModules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using data::Board;
using platform::Variant;
using testing_support::ProgressSave;

TEST(Board, LinesComeBackNewestFirst) {
    ProgressSave s;
    Board *board = Board::getInstance();
    ASSERT_TRUE(board->record("训练了一个 星际新兵"));
    s.save.advance(2);
    // Both kinds of quotes must come back unchanged, so the text may not be able to break the
    // statement that stores it.
    ASSERT_TRUE(board->record("他说：\"出发！\" 'ok'"));
    // Written without moving the clock, so both lines carry the same time and only the order of
    // writing can put this one first.
    ASSERT_TRUE(board->record("同一秒的第二行"));

    Variant history = board->getHistory(2);
    ASSERT_EQ(2u, history.size());
    EXPECT_EQ("同一秒的第二行", history.at(0).get("content").asString());
    EXPECT_EQ("他说：\"出发！\" 'ok'", history.at(1).get("content").asString());
    EXPECT_EQ("2015-06-01 08:30:02", history.at(1).get("cdate").asString());
    EXPECT_EQ(1, history.at(1).get("uid").asInt());

    // After the restart the instance is fetched again, and all three lines must come from the save
    // rather than from memory.
    s.restart();
    Variant all = Board::getInstance()->getHistory(10);
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ("训练了一个 星际新兵", all.at(2).get("content").asString());
    EXPECT_TRUE(Board::getInstance()->getHistory(0).empty());
}

TEST(Board, TheHistoryKeepsTheNewestLinesWhateverTheClockSays) {
    ProgressSave s;
    Board *board = Board::getInstance();
    const int written = Board::KEPT_LINES + 3;
    for (int i = 1; i <= written; ++i) {
        ASSERT_TRUE(board->record("line " + std::to_string(i)));
        // The clock goes back once (the player set the phone's time back): the order of writing still counts.
        s.save.advance(i == 250 ? -3600 : 1);
    }
    // Asks for more lines than are kept, so the size shows how many the board holds and not the
    // limit of the request.
    Variant all = board->getHistory(written);
    ASSERT_EQ(static_cast<std::size_t>(Board::KEPT_LINES), all.size());
    // A set is enough, since only which lines survived is checked here. After the clock goes back,
    // newer lines carry earlier times, so trimming by time would drop the wrong ones.
    std::set<std::string> kept;
    for (const Variant &row : all.asList())
        kept.insert(row.get("content").asString());
    EXPECT_EQ(0u, kept.count("line 3"));
    EXPECT_EQ(1u, kept.count("line 4"));
    EXPECT_EQ(1u, kept.count("line " + std::to_string(written)));
}
