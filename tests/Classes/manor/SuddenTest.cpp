// The sudden-event popup over the manor: one at a time, what its buttons say, and that accepting grants the
// event's result at most once whatever the player taps (the task module decides; the popup only asks).
#include "tests/Classes/manor/ManorPage.h"

#include "Classes/data/Lang.h"
#include "Classes/data/Task.h"
#include "Classes/manor/Sudden.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::ManorPage;

namespace {

constexpr int WOOD = 110101;
constexpr int WHEAT = 110102;
constexpr int TRAVELLER = 160307;   // no item named; leaves 20 wood
constexpr int WHEAT_BUYER = 160302; // wants 20 wheat

int answerOf(ManorPage &page, int tid) {
    return page.shell.save.count("SELECT complete FROM user_task WHERE uid = 1 AND tid = " + std::to_string(tid));
}

// Sudden events come once the warehouse opens (task 100103).
void suddensCanCome(ManorPage &page) {
    data::Task::getInstance(); // its tables
    page.shell.save.db()->query("INSERT INTO user_task (uid, tid, date, complete) VALUES (1, 100103, "
                                "'2015-06-01 08:00:00', 1)");
}

platform::Node *popup(ManorPage &page) { return page.shell.scene()->getChildByName("sudden"); }

// Taps the button of the popup's "confirm" or "cancel" holder.
void answer(const char *holder) {
    platform::Node *node = platform::ui::seekByName(Player::find(holder), "btn");
    ASSERT_NE(nullptr, node);
    Player::settle();
    Player::tapAt(Player::centreOf(node));
    Player::stepFrames(2);
}

} // namespace

TEST(Sudden, AnEventWithoutAnItemOffersTheAcceptTextAndGrantsItsResultOnce) {
    ManorPage page;
    suddensCanCome(page);
    page.manor();
    const int woodBefore = testing_support::stock(WOOD);
    ASSERT_TRUE(data::Task::getInstance()->suddenAchieve(TRAVELLER));
    Player::stepFrames(2);
    ASSERT_NE(nullptr, popup(page));
    EXPECT_EQ(70, popup(page)->getLocalZOrder());
    EXPECT_EQ("迷途的旅人", Player::textOf("cueText"));
    EXPECT_EQ(data::Lang::getInstance()->getWord(120201),
              Player::textOf(platform::ui::seekByName(Player::find("confirm"), "text")));
    // The premium price and the tip line are not part of this popup.
    EXPECT_EQ(nullptr, Player::find("rmb"));
    EXPECT_EQ(nullptr, Player::find("tipText"));

    answer("confirm");
    EXPECT_EQ(nullptr, popup(page));
    EXPECT_EQ(woodBefore + 20, testing_support::stock(WOOD));
    EXPECT_EQ(1, answerOf(page, TRAVELLER));
}

TEST(Sudden, ASecondAnswerOfTheSameEventGrantsNothing) {
    struct Case {
        const char *name;
        bool firstAccepts;
        int wood;
        int answer;
    };
    const Case cases[] = {{"accept twice", true, 20, 1}, {"refuse, then accept", false, 0, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ManorPage page;
        suddensCanCome(page);
        page.manor();
        const int woodBefore = testing_support::stock(WOOD);
        ASSERT_TRUE(data::Task::getInstance()->suddenAchieve(TRAVELLER));
        // A second popup of the same event, as a stale one would be: only the first answer counts.
        auto stale = Sudden::create(data::Task::getInstance()->getTaskByTID(TRAVELLER).asMap());
        ASSERT_NE(nullptr, stale);
        page.shell.scene()->addChild(stale, 69);
        Player::stepFrames(1);
        answer(c.firstAccepts ? "confirm" : "cancel");
        stale->confirmExe();
        stale->confirmExe();
        Player::stepFrames(2);
        EXPECT_EQ(woodBefore + c.wood, testing_support::stock(WOOD));
        EXPECT_EQ(c.answer, answerOf(page, TRAVELLER));
        // No "not enough" tip for an event that was simply answered already.
        EXPECT_TRUE(page.tipsSeenWithin(1).empty());
    }
}

TEST(Sudden, AcceptingWithoutTheNamedAmountSaysSoAndLeavesTheEventUnanswered) {
    ManorPage page;
    page.shell.save.setStock(WHEAT, 10);
    suddensCanCome(page);
    page.manor();
    ASSERT_TRUE(data::Task::getInstance()->suddenAchieve(WHEAT_BUYER));
    Player::stepFrames(2);
    EXPECT_EQ("20麦子", Player::textOf(platform::ui::seekByName(Player::find("confirm"), "text")));
    answer("confirm");
    EXPECT_EQ(nullptr, popup(page));
    EXPECT_EQ(std::vector<std::string>{"麦子" + data::Lang::getInstance()->getWord(120202)}, page.tipsSeenWithin(1));
    EXPECT_EQ(10, testing_support::stock(WHEAT));
    EXPECT_EQ(0, answerOf(page, WHEAT_BUYER));
}

TEST(Sudden, RefusingRecordsTheRefusalAndASecondEventWaitsForTheFirstPopup) {
    ManorPage page;
    suddensCanCome(page);
    page.manor();
    ASSERT_TRUE(data::Task::getInstance()->suddenAchieve(TRAVELLER));
    Player::stepFrames(1);
    platform::Node *first = popup(page);
    ASSERT_NE(nullptr, first);
    ASSERT_TRUE(data::Task::getInstance()->suddenAchieve(WHEAT_BUYER));
    Player::stepFrames(1);
    EXPECT_EQ(first, popup(page));
    int popups = 0;
    for (const platform::NodePtr &child : page.shell.scene()->getChildren())
        popups += child->getName() == "sudden";
    EXPECT_EQ(1, popups);
    answer("cancel");
    EXPECT_EQ(nullptr, popup(page));
    EXPECT_EQ(-1, answerOf(page, TRAVELLER));
}
