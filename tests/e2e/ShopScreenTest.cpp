// The shop played by finger: one unit by a tap, a batch through the popup a 0.3 s hold opens (the board
// names the units the purse paid for), too little gold, a one-time listing, and a wild store opened with its
// field's shop id.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/Manor.h"
#include "Classes/manor/Shop.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using platform::testing::Player;
using testing_support::GrownManor;
using testing_support::GrownManorTest;
using testing_support::shownText;

namespace {

constexpr int kGold = 100101, kWood = 110101, kFirstAid = 110701, kToolKit = 110201;

class ShopScreen : public GrownManorTest {
  protected:
    platform::Node *page() const { return screen(Manor::SHOP); }
    platform::Node *nameOf(platform::Node *root, const std::string &item) { return inRow(root, item, "namebackArea"); }
};

} // namespace

TEST_F(ShopScreen, OpensFromTheMainPanelAndGoesBack) {
    start();
    openFromMain("storeBtnArea");
    EXPECT_EQ(Manor::SHOP, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    EXPECT_EQ("金币 x5", Player::textOf(inRow(page(), "木材", "price")));
    tapNode(named(page(), "gobackBtnArea"));
    Player::stepSeconds(1);
    EXPECT_EQ(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
}

TEST_F(ShopScreen, ATapBuysOneUnit) {
    start();
    openFromMain("storeBtnArea");
    const int gold = stock(kGold), wood = stock(kWood);
    tapNode(nameOf(page(), "木材"));
    EXPECT_TRUE(sawTip("你购买了: 木材x1"));
    EXPECT_EQ(gold - 5, stock(kGold));
    EXPECT_EQ(wood + 1, stock(kWood));
    EXPECT_EQ(1, boardLines("你购买了: 木材x1"));
    // Scrolling the list from a row's name buys nothing.
    Player::dragAt(Player::centreOf(nameOf(page(), "麦子")), 0, 80);
    Player::stepSeconds(0.5f);
    EXPECT_EQ(gold - 5, stock(kGold));
}

TEST_F(ShopScreen, TheBatchBuysWhatTheGoldAllowsAndTheBoardSaysHowMany) {
    start();
    openFromMain("storeBtnArea");
    const int gold = stock(kGold), wood = stock(kWood);
    holdNode(nameOf(page(), "木材"), 0.4f);
    Player::stepSeconds(0.1f);
    // The release bought nothing.
    EXPECT_EQ(wood, stock(kWood));
    EXPECT_EQ("请确定购买 木材 的数量", shownText("title"));
    ASSERT_TRUE(Player::tap("thousandBtnArea"));
    Player::stepSeconds(1);
    const int bought = gold / 5;
    EXPECT_EQ(wood + bought, stock(kWood));
    EXPECT_EQ(gold - 5 * bought, stock(kGold));
    EXPECT_EQ(1, boardLines("你购买了木材x" + std::to_string(bought)));
    EXPECT_EQ(0, boardLines("x1000"));
}

TEST_F(ShopScreen, TooLittleGoldBuysNothing) {
    start("UPDATE user_item SET amount = 3 WHERE iid = 100101;");
    openFromMain("storeBtnArea");
    const int wood = stock(kWood);
    tapNode(nameOf(page(), "木材"));
    EXPECT_TRUE(sawTip("金币不足"));
    holdNode(nameOf(page(), "木材"), 0.4f);
    ASSERT_TRUE(Player::tap("tenBtnArea"));
    EXPECT_TRUE(sawTip("金币不足."));
    EXPECT_EQ(3, stock(kGold));
    EXPECT_EQ(wood, stock(kWood));
    EXPECT_EQ(0, boardLines("你购买了"));
}

TEST_F(ShopScreen, AOneTimeListingLeavesTheListOnceBought) {
    start();
    openFromMain("storeBtnArea");
    ASSERT_NE(nullptr, nameOf(page(), "简易工具包"));
    scrollTo(nameOf(page(), "简易工具包"));
    // A one-time good: held, it buys one on release and opens no batch.
    holdNode(nameOf(page(), "简易工具包"), 0.5f);
    Player::stepSeconds(0.2f);
    EXPECT_EQ(nullptr, Player::find("tenBtnArea"));
    EXPECT_EQ(1, stock(kToolKit));
    EXPECT_EQ(nullptr, nameOf(page(), "简易工具包"));
}

TEST_F(ShopScreen, AWildStoreSellsItsFieldsGoodsOneAtATimeAndItsBackButtonRemovesIt) {
    start("INSERT OR IGNORE INTO user_shop (uid, fid, iid) SELECT 1, fid, iid FROM shop WHERE fid = 100501;");
    // What a store field of the expedition map does: a shop screen for its own shop id, over the map.
    std::shared_ptr<Shop> store = Shop::create(100501);
    platform::Director::getInstance()->getRunningScene()->addChild(store, 60);
    Player::stepSeconds(0.5f);
    const int gold = stock(kGold), aid = stock(kFirstAid);
    EXPECT_EQ("金币 x10", Player::textOf(inRow(store.get(), "急救包", "price")));
    EXPECT_FALSE(Player::isVisible(named(store.get(), "tips")));
    holdNode(nameOf(store.get(), "急救包"), 0.5f);
    Player::stepSeconds(0.2f);
    EXPECT_EQ(nullptr, Player::find("tenBtnArea"));
    EXPECT_EQ(aid + 1, stock(kFirstAid));
    EXPECT_EQ(gold - 10, stock(kGold));
    tapNode(named(store.get(), "gobackBtnArea"));
    Player::stepSeconds(0.2f);
    EXPECT_EQ(nullptr, store->getParent());
}

TEST_F(ShopScreen, APriceThePurseCannotPayIsAClearRedOnItsStrip) {
    // Relative luminance of a colour, and the contrast of two (1 to 21).
    auto luminance = [](platform::Color3B c) {
        auto channel = [](std::uint8_t v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    auto contrast = [&luminance](platform::Color3B a, platform::Color3B b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    auto reddish = [](platform::Color3B c) { return c.r - std::max(c.g, c.b) >= 80; };
    const platform::Color3B strip{69, 72, 85}; // the middle of nameback.png, behind the price
    // 6 gold: wood (5) can be paid, ore (8) cannot.
    start("UPDATE user_item SET amount = 6 WHERE iid = 100101;");
    openFromMain("storeBtnArea");
    auto colourOf = [this](const char *item) {
        auto *price = dynamic_cast<platform::ui::Text *>(inRow(page(), item, "price"));
        return price ? price->getTextColor().rgb() : platform::Color3B{};
    };
    const platform::Color3B paid = colourOf("木材"), unpaid = colourOf("矿石");
    EXPECT_GE(contrast(paid, strip), 4.5);
    EXPECT_GE(contrast(unpaid, strip), 4.5) << "legible on its strip";
    EXPECT_FALSE(reddish(paid));
    EXPECT_TRUE(reddish(unpaid)) << "told apart from a price that can be paid";
}
