// The collection panel played by finger on a grown manor: placing and taking off workers (one by tap, many
// by holding), the idle-worker hint, gathering by hand with its cooldown, and the gain settled on schedule.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/CollectionLayer.h"
#include "Classes/manor/Manor.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::GrownManor;
using testing_support::GrownManorTest;
using testing_support::shownText;

namespace {

// Each test starts the grown manor, opens the panel from the main screen by tap, and checks a
// worker's row, the idle count, the hint or the stock after letting game time pass. The expected
// numbers all start from the same manor: 15 beds, 4 farmers, 3 lumberjacks and 4 idle workers. The
// countdown test needs no game at all.
constexpr int kFarmer = 110101, kLumberjack = 110102;
// Worker and item ids overlap: 110101 is the farmer for workers() but wood for stock(), so a
// constant passed to the wrong helper still compiles and reads another row.
constexpr int kWood = 110101, kWheat = 110102;

class CollectionScreen : public GrownManorTest {
  protected:
    platform::Node *panel() const { return screen(Manor::COLLECTION); }
    // Node names such as increaseBtnArea repeat in the rows, so a node is found by the worker's
    // shown name first.
    platform::Node *area(const char *worker, const char *name) const { return inRow(panel(), worker, name); }
};

} // namespace

TEST(CollectionCountdown, ShowsTheWholeSecondsLeft) {
    struct Case {
        float seconds, t;
        const char *shown;
    };
    // t is the elapsed share of the duration, and the remainder is cut to whole seconds: 20 s at
    // 0.96 leaves 0.8 s, shown as 00:00. The start already shows one second less than the
    // duration.
    const Case cases[] = {{20, 0, "00:19"},     {20, 0.01f, "00:19"}, {20, 0.5f, "00:10"},
                          {20, 0.96f, "00:00"}, {20, 1, "00:00"},     {10, 0, "00:09"}};
    for (const Case &c : cases)
        EXPECT_EQ(c.shown, CollectionLayer::TimerAction::textAt(c.seconds, c.t)) << c.seconds << " " << c.t;
}

TEST_F(CollectionScreen, OpensFromTheMainPanelAndGoesBack) {
    start();
    openFromMain("collectionTextArea");
    EXPECT_EQ(Manor::COLLECTION, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    // 15 beds, 11 workers placed.
    EXPECT_EQ("4", shownText("workCurNum"));
    EXPECT_EQ("/15", shownText("workTolNum"));
    EXPECT_NE(nullptr, area("农夫", "increaseBtnArea"));
    tapNode(named(panel(), "gobackArea"));
    Player::stepSeconds(1);
    EXPECT_EQ(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
}

TEST_F(CollectionScreen, ATapPlacesOrTakesOffOneWorker) {
    start();
    openFromMain("collectionTextArea");
    // One of the 4 idle workers joins the 4 farmers, giving 5 and 3; the two taps below then leave
    // 3 farmers and 5 idle.
    tapNode(area("农夫", "increaseBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(5, workers(kFarmer));
    EXPECT_EQ("5", Player::textOf(area("农夫", "number")));
    EXPECT_EQ("麦子 5", Player::textOf(area("农夫", "product")));
    EXPECT_EQ("3", shownText("workCurNum"));
    tapNode(area("农夫", "decreaseBtnArea"));
    tapNode(area("农夫", "decreaseBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(3, workers(kFarmer));
    EXPECT_EQ("5", shownText("workCurNum"));
}

TEST_F(CollectionScreen, HoldingPlusPlacesEveryIdleWorkerQuietlyAndATapThenSaysNoneIsFree) {
    start();
    openFromMain("collectionTextArea");
    holdNode(area("伐木工", "increaseBtnArea"), 2);
    Player::stepSeconds(0.5f);
    EXPECT_EQ(3 + 4, workers(kLumberjack));
    EXPECT_EQ("0", shownText("workCurNum"));
    // This check must come before the single tap, which brings up the very same tip.
    EXPECT_FALSE(sawTip("没有空闲的工人了，升级宿舍可以住下更多工人", 0.5f));
    tapNode(area("伐木工", "increaseBtnArea"));
    EXPECT_TRUE(sawTip("没有空闲的工人了，升级宿舍可以住下更多工人"));
    EXPECT_EQ(7, workers(kLumberjack));
}

TEST_F(CollectionScreen, FiveIdleWorkersBringTheHintFourDoNot) {
    start();
    openFromMain("collectionTextArea");
    EXPECT_FALSE(sawTip("还有4名工人空闲", 1.5f));
    // Taking one farmer off raises the idle count from 4 to 5; the panel is then left and opened
    // again before the hint is looked for.
    tapNode(area("农夫", "decreaseBtnArea"));
    Player::stepSeconds(0.5f);
    tapNode(named(panel(), "gobackArea"));
    Player::stepSeconds(1);
    openFromMain("collectionTextArea");
    EXPECT_TRUE(sawTip("还有5名工人空闲"));
    EXPECT_TRUE(sawTip("点击工人旁边的加号，给他们安排工作"));
}

TEST_F(CollectionScreen, GatheringGivesGoodsOnceEveryTenSeconds) {
    start();
    openFromMain("collectionTextArea");
    const int wood = stock(kWood), wheat = stock(kWheat);
    ASSERT_TRUE(Player::tap("collectionBtnArea"));
    Player::stepSeconds(0.1f);
    const int gathered = stock(kWood) - wood;
    // Three of each with the bare hands, give or take a tenth.
    EXPECT_GE(gathered, 3);
    EXPECT_LE(gathered, 4);
    EXPECT_TRUE(sawTip("采集了: 木材 x" + std::to_string(gathered) + "，共: " + std::to_string(stock(kWood))));
    EXPECT_GT(stock(kWheat), wheat);
    // A second tap within the cooldown falls on a disabled button.
    const int afterFirst = stock(kWood);
    ASSERT_TRUE(Player::tap("collectionBtnArea"));
    Player::stepSeconds(5);
    EXPECT_EQ(afterFirst, stock(kWood));
    // Together with the waits above this makes 10.6 s since the first tap, just past the cooldown.
    Player::stepSeconds(5.5f);
    ASSERT_TRUE(Player::tap("collectionBtnArea"));
    Player::stepSeconds(0.1f);
    EXPECT_GT(stock(kWood), afterFirst);
}

TEST_F(CollectionScreen, TheGainSettlesOnScheduleWhileAnotherScreenIsInView) {
    start();
    // No dispatch centre stands, so a cycle lasts 20 s.
    ASSERT_EQ(0, buildLevel(111501));
    openFromMain("buildBtnArea");
    ASSERT_EQ(Manor::BUILD, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    const int wheat = stock(kWheat), wood = stock(kWood);
    // Each settlement is reported as it happens: four farmers bring 4 wheat a cycle.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        // The 21 s limit leaves one second over a 20 s cycle, so each round catches its own
        // settlement; the stock in the text tells the cycles apart.
        EXPECT_TRUE(sawTip("获得 : 麦子x4, 库存: " + std::to_string(wheat + 4 * cycle), 21));
    }
    EXPECT_EQ(wheat + 3 * 4, stock(kWheat));
    EXPECT_EQ(wood + 3 * 3, stock(kWood));
    EXPECT_EQ(Manor::BUILD, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
}
