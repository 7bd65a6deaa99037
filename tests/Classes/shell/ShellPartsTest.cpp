// The boot's bar, the back key and the overlay, each on a running scene stepped frame by frame.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/data/Board.h"
#include "Classes/data/Item.h"
#include "Classes/data/User.h"
#include "Classes/shell/Board.h"
#include "Classes/shell/DoubleClickExit.h"
#include "Classes/shell/Loading.h"
#include "Classes/shell/LoadingAction.h"
#include "Classes/shell/MsgQueue.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ProgressTimerAction.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/TouchEffect.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ProgressTimer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::testing::Player;
using testing_support::ShellScene;

namespace {

// Counts the frames after the action's first one until the bar reaches `percent`.
float secondsUntil(platform::ui::LoadingBar *bar, float percent, float cap) {
    // This frame starts the action and is not counted.
    Player::stepFrames(1);
    // There are 64 frames to a second, so a cap of 12 allows 768 of them.
    for (int frame = 0; frame < static_cast<int>(cap * 64); ++frame) {
        // Checked before stepping, so a bar already there gives 0. The small margin absorbs
        // rounding in the percentage.
        if (bar->getPercent() >= percent - 1e-3f) return static_cast<float>(frame) / 64;
        Player::stepFrames(1);
    }
    // A bar that never arrives gives -1, which lies outside the tolerance of any positive time
    // expected.
    return -1;
}

class NoDelegate : public GateWayDelegate {
  public:
    void gameInit() override {}
    // Counts the calls, so a test can tell "not yet" from "once" and from "twice".
    void gotoManor() override { ++opened; }
    int opened = 0;
};

std::vector<std::string> tipColours(platform::Node *root) {
    std::vector<std::string> out;
    // Held in a std::function because a lambda cannot call itself by name. Children are visited in
    // their stored order and a node before its children.
    std::function<void(platform::Node *)> walk = [&](platform::Node *n) {
        if (auto *label = dynamic_cast<platform::ui::TextBMFont *>(n); label && n->getName() == "tipText") {
            platform::Color4B c = label->getTextColor();
            char buf[16];
            // Lower-case hex without the alpha: seven characters and the terminator, well inside
            // the buffer.
            std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
            out.push_back(buf);
        }
        for (const platform::NodePtr &child : n->getChildren())
            walk(child.get());
    };
    walk(root);
    return out;
}

} // namespace

TEST(LoadingAction, MovesTheBarInAStraightLine) {
    ShellScene shell;
    auto bar = platform::ui::LoadingBar::create();
    shell.scene()->addChild(bar);
    auto action = LoadingAction::create(1.0f, 20, 60);
    bar->runAction(action);
    Player::stepFrames(1);
    // The first frame shows the start value; no time has passed for the action yet.
    EXPECT_FLOAT_EQ(20, bar->getPercent());
    Player::stepSeconds(0.5f);
    // Halfway from 20 to 60 is 40. One frame moves the bar 40 / 64 = 0.625, so 0.7 allows an error
    // of a single frame.
    EXPECT_NEAR(40, bar->getPercent(), 0.7f);
    Player::stepSeconds(0.6f);
    // 1.1 seconds have passed for an action of 1.0; the value stops at its target and does not run
    // past it.
    EXPECT_FLOAT_EQ(60, bar->getPercent());
    EXPECT_FLOAT_EQ(60, action->getValue());
}

TEST(ProgressTimerAction, ShowsAFullRingOnTheLastFrame) {
    ShellScene shell;
    auto ring = platform::ui::ProgressTimer::create("zidongzhandou.png");
    ASSERT_NE(nullptr, ring);
    shell.scene()->addChild(ring);
    ring->runAction(ProgressTimerAction::create(1.0f, 0, 80));
    Player::stepSeconds(0.5f);
    // Halfway to 80 is 40; a frame is worth 80 / 64 = 1.25, hence the tolerance.
    EXPECT_NEAR(40, ring->getPercentage(), 1.5f);
    Player::stepSeconds(0.6f);
    // The action was asked for 80, yet its end shows the full 100.
    EXPECT_FLOAT_EQ(100, ring->getPercentage());
}

TEST(Loading, TheLastStretchRunsFromWhereTheBootGotTo) {
    struct Case {
        int progress;
        float seconds; // until the bar stands at 95
    };
    // The times fit a tenth of a second per point up to 90, then one second to 95: from 24 that is
    // 6.6 + 1.0 = 7.6, from 89 it is 0.1 + 1.0 = 1.1. Anything above 89 counts as 90, so 99 takes
    // as long as 90.
    const Case cases[] = {{24, 7.6f}, {89, 1.1f}, {90, 1.0f}, {99, 1.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.progress);
        ShellScene shell;
        // On a first play the story would come before the manor and the delegate would be called
        // much later.
        data::User::getInstance()->setFirstPlay(false);
        NoDelegate delegate;
        auto loading = Loading::create();
        loading->setDelegate(&delegate);
        shell.scene()->addChild(loading);
        ASSERT_NE(nullptr, loading->getBar());
        loading->setprogressAdd(c.progress);
        loading->runRest();
        EXPECT_NEAR(c.seconds, secondsUntil(loading->getBar(), 95, 12), 2.0f / 64);
        // The manor is asked for just after the bar arrives, so two more frames pass before the
        // count is read.
        Player::stepFrames(2);
        EXPECT_EQ(1, delegate.opened);
        EXPECT_EQ(c.progress > 89 ? 90 : c.progress, loading->getProgress());
    }
}

TEST(Loading, TheFirstStartPlaysTheStoryAndRemembersItAtOnce) {
    ShellScene shell;
    ASSERT_TRUE(data::User::getInstance()->getFirstPlay());
    NoDelegate delegate;
    auto loading = Loading::create();
    loading->setDelegate(&delegate);
    shell.scene()->addChild(loading);
    loading->setprogressAdd(90);
    loading->runRest();
    // Starting from 90, the bar needs 1.0 second; the extra tenth carries the test into the story.
    Player::stepSeconds(1.1f);
    // The story runs; first play is stored as over before it ends, and its music has started.
    EXPECT_FALSE(data::User::getInstance()->getFirstPlay());
    EXPECT_EQ(0, delegate.opened);
    EXPECT_FALSE(Player::isVisible(QuilUtils::seekChildByName(loading.get(), "ProjectNode_1")));
    EXPECT_EQ("bgmap.MP3", shell.audio().currentMusic());
    Player::stepSeconds(10);
    // Ten more seconds are enough for the story to end, and it opens the manor once.
    EXPECT_EQ(1, delegate.opened);
}

TEST(MsgQueue, TakesTheNewestFirst) {
    MsgQueue queue;
    queue.add(platform::Variant("a"), 0);
    queue.add(platform::Variant("b"), 0);
    queue.add(platform::Variant("c"), 7);
    EXPECT_EQ(3, queue.size());
    // Index 0 is the newest entry, and taking it moves the next newest up to 0.
    EXPECT_EQ("c", queue.del(0).asString());
    EXPECT_EQ("b", queue.del(0).asString());
    EXPECT_EQ("a", queue.del(0).asString());
    // Taking from an empty queue gives a null value, so callers can test for that and need not ask
    // for the size first.
    EXPECT_TRUE(queue.del(0).isNull());
}

TEST(DoubleClickExit, ASecondPressWithinTwoSecondsQuits) {
    struct Case {
        float apart;
        bool quits;
    };
    // One gap well inside the two seconds, one just inside and one beyond. In the last case the
    // second press comes too late to confirm the first.
    const Case cases[] = {{1.0f, true}, {1.9f, true}, {2.5f, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.apart);
        ShellScene shell;
        shell.scene()->addChild(DoubleClickExit::create());
        Player::stepFrames(1);
        Player::pressBack();
        EXPECT_FALSE(platform::Director::getInstance()->isEndRequested());
        // The time between the presses is simulated, so the test depends on frames stepped and not
        // on the machine's clock.
        Player::stepSeconds(c.apart);
        Player::pressBack();
        EXPECT_EQ(c.quits, platform::Director::getInstance()->isEndRequested());
    }
}

TEST(Notice, TipsTakeTheColourOfTheirStyleAndIgnoreBlanks) {
    ShellScene shell;
    shell.scene()->addChild(Notice::getInstance()->getTips(), Notice::TIPS_Z_ORDER, "tips");
    struct Case {
        int style;
        const char *colour;
    };
    // 7 is no known style and falls back to the white of style 0.
    const Case cases[] = {{0, "#ffffff"}, {1, "#ed5151"}, {2, "#ffe13e"}, {7, "#ffffff"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        Notice::getInstance()->postTips("提示", c.style);
        Player::stepSeconds(0.6f);
        std::vector<std::string> colours = tipColours(shell.scene());
        ASSERT_FALSE(colours.empty());
        // Tips of earlier cases may still be on screen, so only the last one found, the newest, is
        // compared.
        EXPECT_EQ(c.colour, colours.back());
    }
    // The earlier tips have to be gone first; otherwise the check for emptiness below would find
    // them and not the blank one.
    Player::stepSeconds(4);
    Notice::getInstance()->postTips("  \n \t ", 1);
    Notice::getInstance()->postBoard("   ");
    Player::stepSeconds(1);
    EXPECT_TRUE(tipColours(shell.scene()).empty());
    // A blank line is turned away before the history, not merely left undrawn.
    EXPECT_TRUE(data::Board::getInstance()->getHistory(5).asList().empty());
}

TEST(Notice, OnlyGainedGoldIsReported) {
    ShellScene shell;
    shell.scene()->addChild(Notice::getInstance()->getTips(), Notice::TIPS_Z_ORDER, "tips");
    data::Item *item = data::Item::getInstance();
    struct Case {
        int iid;
        int amount;
        bool reported;
    };
    // Gold is 100101. The first row changes it by nothing and the second gains another item; both
    // must stay silent. The third is a real gain.
    const Case cases[] = {{100101, 0, false}, {110104, 5, false}, {100101, 5, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iid);
        platform::VariantMap change{{"iid", c.iid}, {"amount", c.amount}, {"total", 5}};
        // The event is sent directly, so only the listener is tested and no stock changes.
        item->dispatch(data::Item::USER_ITEM_CHANGE, change);
        Player::stepSeconds(0.6f);
        EXPECT_EQ(c.reported, !tipColours(shell.scene()).empty());
        // Lets the tip disappear, so that the next case starts from an empty screen.
        Player::stepSeconds(4);
    }
}

TEST(Notice, TheBoardKeepsItsNewestRowsOnScreenAndEveryLineInTheHistory) {
    // A long session posts far more lines than anyone scrolls back through: the list holds the newest rows.
    ShellScene shell;
    Notice *notice = Notice::getInstance();
    shell.scene()->addChild(notice->getBoard(true), Notice::BOARD_Z_ORDER);
    const int posted = static_cast<int>(Board::shownLines) + 5;
    for (int i = 1; i <= posted; ++i) {
        notice->postBoard("第" + std::to_string(i) + "行");
        // The interval is in milliseconds. Waiting slightly longer after each post lets that line
        // reach the list before the next one is posted.
        Player::stepSeconds(Board::interval / 1000.0f + 0.05f);
    }
    auto *list = dynamic_cast<platform::ui::ListView *>(Player::find("list"));
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(Board::shownLines, list->getItems().size());
    auto lineOf = [](const platform::ui::WidgetPtr &row) {
        auto *label = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(row.get(), "item");
        return label ? label->getString() : std::string();
    };
    EXPECT_EQ("第" + std::to_string(posted) + "行", lineOf(list->getItems().front()));
    EXPECT_EQ("第6行", lineOf(list->getItems().back()));
    // The history loses nothing when the list does; 1000 is only an upper limit and has to be at
    // least the number posted.
    EXPECT_EQ(static_cast<std::size_t>(posted), data::Board::getInstance()->getHistory(1000).asList().size());
}

TEST(Notice, FoldingTheBoardTellsTheScreensItsHeight) {
    ShellScene shell;
    Notice *notice = Notice::getInstance();
    std::vector<platform::VariantMap> heard;
    notice->addListener(Notice::FOLD, [&heard](const platform::VariantMap &fold) { heard.push_back(fold); });
    shell.scene()->addChild(notice->getBoard(false), Notice::BOARD_Z_ORDER);
    Player::stepFrames(1);
    ASSERT_TRUE(Player::tap("foldBtn"));
    // Gives the board's slide time to finish before its position is read.
    Player::stepSeconds(0.5f);
    ASSERT_EQ(1u, heard.size());
    EXPECT_FLOAT_EQ(0, heard[0]["height"].asFloat());
    EXPECT_TRUE(heard[0]["fold"].asBool());
    // Folding moves the board down by its open height, 414, while the screens are told that 0 of
    // it is left showing.
    EXPECT_FLOAT_EQ(-414, notice->getBoard(false)->getPositionY());
    EXPECT_EQ("playEffect openboard.MP3 once", shell.audio().calls().back());

    // The main panel shows the board open and without its button; a sub screen gets the player's fold back.
    shell.scene()->addChild(notice->getBoard(true), Notice::BOARD_Z_ORDER);
    Player::stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(414, notice->getBoardHeight());
    EXPECT_EQ(nullptr, Player::find("foldBtn"));
    shell.scene()->addChild(notice->getBoard(false), Notice::BOARD_Z_ORDER);
    Player::stepSeconds(0.5f);
    // The fold chosen by the player outlives the open board of the main panel: the height is 0
    // again without a tap.
    EXPECT_FLOAT_EQ(0, notice->getBoardHeight());
    ASSERT_TRUE(Player::tap("foldBtn"));
    Player::stepSeconds(0.5f);
    // Two events for two taps: the switches between the main panel and a sub screen changed the
    // height but told nobody.
    ASSERT_EQ(2u, heard.size());
    EXPECT_FLOAT_EQ(414, heard[1]["height"].asFloat());
    EXPECT_FALSE(heard[1]["fold"].asBool());
}

TEST(TouchEffect, ReusesTheTrailsThatHaveStopped) {
    ShellScene shell;
    auto effect = TouchEffect::create();
    shell.scene()->addChild(effect, 155);
    Player::stepFrames(1);
    Player::tapAt({100, 100});
    // Long enough for the first trail to stop. The second tap can then take it over, so the pool
    // still holds one; a tap during the first trail would be a different case.
    Player::stepSeconds(3);
    Player::tapAt({300, 300});
    EXPECT_EQ(1u, effect->poolSize());
}
