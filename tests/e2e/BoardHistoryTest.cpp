// A reopened save shows its message board as the player left it: the newest lines of the history, newest on
// top, no more than the board keeps.
#include "tests/e2e/GrownManor.h"

#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using platform::testing::Player;
using testing_support::GrownManorTest;
using testing_support::shownTexts;

namespace {

// 70 lines "往事 1" … "往事 70", a minute apart, the newest last.
constexpr const char *kHistory =
    "DELETE FROM user_board;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70) "
    "INSERT INTO user_board (uid, content, cdate) "
    "SELECT 1, '往事 ' || i, datetime('2015-06-01 07:00:00', '+' || i || ' minutes') FROM n;";

class BoardHistory : public GrownManorTest {};

} // namespace

TEST_F(BoardHistory, AReopenedSaveShowsItsNewestLinesNewestOnTop) {
    start(kHistory);
    const std::vector<std::string> shown = shownTexts("item");
    auto at = [&shown](const std::string &line) { return std::find(shown.begin(), shown.end(), line); };
    ASSERT_NE(shown.end(), at("往事 70")) << Player::dump();
    ASSERT_NE(shown.end(), at("往事 69"));
    EXPECT_LT(at("往事 70"), at("往事 69")) << "the newest line on top";
    // The board keeps its newest rows only; the oldest of the history stay in the save.
    EXPECT_EQ(shown.end(), at("往事 1"));
    EXPECT_EQ(1, saveInt("SELECT COUNT(*) FROM user_board WHERE content = '往事 1'"));
}
