// A list with nothing in it says why in one line instead of showing a blank panel: the warehouse with no
// goods, the talent page with no talent; and the line goes once there is a row to show.
#include "tests/e2e/GrownManor.h"

#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/Resouce.h"
#include "Classes/manor/Talent.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::testing::Player;
using testing_support::GrownManorTest;
using testing_support::shownText;

namespace {

struct EmptyCase {
    std::vector<std::string> taps; // from the main panel
    int textId;
    const char *fill; // SQL that gives the list a row
};

class EmptyLists : public GrownManorTest {
  protected:
    // Opens the list on a manor with nothing for it, reads its line, gives it a row and opens it again.
    void checkSaysWhyThenGivesWay(const EmptyCase &c) {
        // No goods but gold (which the warehouse does not list), no worker to bring any, no talent.
        start("UPDATE user_item SET amount = 0 WHERE iid <> 100101; UPDATE user_worker SET amount = 0; "
              "DELETE FROM user_talent;");
        for (const std::string &area : c.taps)
            openFromMain(area);
        const std::string why = data::Lang::getInstance()->getWord(c.textId);
        ASSERT_FALSE(why.empty());
        EXPECT_EQ(why, shownText("emptyNote")) << Player::dump();
        game.stop();
        saveExec(c.fill);
        game.startAgain();
        ASSERT_TRUE(game.bootToManor());
        Player::stepSeconds(5);
        for (const std::string &area : c.taps)
            openFromMain(area);
        EXPECT_EQ("", shownText("emptyNote")) << Player::dump();
    }
};

} // namespace

TEST_F(EmptyLists, AnEmptyWarehouseSaysWhy) {
    checkSaysWhyThenGivesWay(
        {{"warehouseBtnArea"}, data::text::WAREHOUSE_EMPTY, "UPDATE user_item SET amount = 5 WHERE iid = 110101;"});
}

TEST_F(EmptyLists, AnEmptyTalentPageSaysWhy) {
    checkSaysWhyThenGivesWay(
        {{"ventureTextArea", "talentBtnArea"},
         data::text::NO_TALENT,
         "INSERT INTO user_talent (uid, talent_id, cdate) VALUES (1, 510101, '2015-06-01 08:00:00');"});
}
