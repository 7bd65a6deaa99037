// The warehouse played by finger: it drops down over the main panel with the goods in two columns, a tap
// describes a good, a hold sells it through the batch popup (never more than the stock), a good without a
// price cannot be sold, and a touch outside the goods closes the panel.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/Manor.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::testing::Player;
using testing_support::GrownManor;
using testing_support::GrownManorTest;
using testing_support::shownText;

namespace {

constexpr int kGold = 100101, kWood = 110101, kParts = 110107;

class WarehouseScreen : public GrownManorTest {
  protected:
    platform::Node *panel() const { return screen(Manor::WAREHOUSE); }
    platform::Node *good(const std::string &name) { return inRow(panel(), name, "item"); }
};

} // namespace

TEST_F(WarehouseScreen, OpensOverTheMainPanelWithTheGoodsInTwoColumnsAndATouchOutsideClosesIt) {
    start();
    openFromMain("warehouseBtnArea");
    EXPECT_TRUE(Manor::getInstance(GoManorType::kFetch)->isWarehouseOpen());
    // In the order of their ids: wood, wheat, ore, ... alternately left and right.
    const platform::Vec2 wood = Player::centreOf(good("木材")), wheat = Player::centreOf(good("麦子")),
                         ore = Player::centreOf(good("矿石"));
    EXPECT_LT(wood.x, wheat.x);
    EXPECT_FLOAT_EQ(wood.x, ore.x);
    EXPECT_GT(wood.y, ore.y);
    EXPECT_EQ(std::to_string(stock(kWood)), Player::textOf(inRow(panel(), "木材", "price")));
    Player::tapAt({480, 1200});
    Player::stepSeconds(0.5f);
    EXPECT_FALSE(Manor::getInstance(GoManorType::kFetch)->isWarehouseOpen());
    EXPECT_FALSE(Player::isVisible(panel()));
}

// The panel's arrow points up at the warehouse button, not at its neighbour.
TEST_F(WarehouseScreen, ItsArrowPointsAtTheWarehouseButton) {
    start();
    const platform::Vec2 button = Player::centreOf(Player::find("warehouseBtnArea"));
    openFromMain("warehouseBtnArea");
    platform::Node *arrow = Player::find("tiparrow");
    ASSERT_TRUE(arrow);
    EXPECT_NEAR(button.x, Player::centreOf(arrow).x, 2);
}

TEST_F(WarehouseScreen, ATapDescribesAGoodAndASecondTapPutsItAway) {
    start();
    openFromMain("warehouseBtnArea");
    tapNode(good("木材"));
    Player::stepSeconds(0.2f);
    ASSERT_NE(nullptr, Player::find("longpresslayer"));
    EXPECT_EQ(nullptr, Player::find("tenBtnArea"));
    tapNode(good("木材"));
    Player::stepSeconds(0.2f);
    EXPECT_EQ(nullptr, Player::find("longpresslayer"));
}

TEST_F(WarehouseScreen, AHoldSellsThroughThePopupAndTheListFollows) {
    start();
    openFromMain("warehouseBtnArea");
    const int wood = stock(kWood), gold = stock(kGold);
    holdNode(good("木材"), 0.4f);
    Player::stepSeconds(0.1f);
    EXPECT_EQ("请确定卖出 木材 的数量", shownText("title"));
    EXPECT_EQ("单价:1金币", shownText("perPrice"));
    ASSERT_TRUE(Player::tap("tenBtnArea"));
    EXPECT_TRUE(sawTip("出售了木材 x10"));
    EXPECT_EQ(wood - 10, stock(kWood));
    EXPECT_EQ(gold + 10, stock(kGold));
    EXPECT_EQ(1, boardLines("出售了木材 x10"));
    EXPECT_EQ(std::to_string(wood - 10), Player::textOf(inRow(panel(), "木材", "price")));
}

TEST_F(WarehouseScreen, SellingMoreThanTheStockSellsTheStock) {
    start();
    openFromMain("warehouseBtnArea");
    const int gold = stock(kGold);
    holdNode(good("零件"), 0.4f);
    // With 9 or fewer in stock the popup says how many.
    EXPECT_EQ("库存: 2", shownText("tentxt"));
    ASSERT_TRUE(Player::tap("hundredBtnArea"));
    EXPECT_TRUE(sawTip("出售了零件 x2"));
    EXPECT_EQ(0, stock(kParts));
    EXPECT_EQ(gold + 2 * 12, stock(kGold));
    // Sold out: its row leaves the list.
    Player::stepSeconds(0.2f);
    EXPECT_EQ(nullptr, good("零件"));
}

TEST_F(WarehouseScreen, AGoodWithoutAPriceCannotBeSold) {
    start();
    openFromMain("warehouseBtnArea");
    holdNode(good("星门钥匙"), 0.4f);
    Player::stepSeconds(0.1f);
    const std::vector<std::string> names = testing_support::shownTexts("name");
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "出售星门钥匙"));
    EXPECT_EQ(nullptr, Player::find("tenBtnArea"));
    ASSERT_TRUE(Player::tap("sureBtnArea"));
    Player::stepSeconds(0.1f);
    EXPECT_EQ(nullptr, Player::find("sureBtnArea"));
    EXPECT_EQ(1, stock(119006));
}
