// The production screen played by finger: one unit by a tap, a batch through the popup a one-second hold
// opens (as far as the materials allow), the short-material reports, and a one-time tool moving to its next
// tier.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/Manor.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::GrownManor;
using testing_support::GrownManorTest;
using testing_support::shownText;

namespace {

// Item ids as the save's user_item table uses them; stock() reads by these, while the last test
// writes two more ids out in place.
constexpr int kWood = 110101, kOre = 110103, kIngot = 110106, kParts = 110107, kToolKit = 110201;

class ProduceScreen : public GrownManorTest {
  protected:
    platform::Node *page() const { return screen(Manor::PRODUCE); }
    // Finds the row afresh on each call and gives null when no row carries that name, which the
    // tool test relies on to show that a tier has gone.
    platform::Node *nameOf(const std::string &product) { return inRow(page(), product, "namebackArea"); }
};

} // namespace

TEST_F(ProduceScreen, OpensFromTheMainPanelAndGoesBack) {
    start();
    openFromMain("produceBtnArea");
    EXPECT_EQ(Manor::PRODUCE, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    EXPECT_NE(nullptr, nameOf("金属锭"));
    tapNode(named(page(), "gobackBtnArea"));
    Player::stepSeconds(1);
    EXPECT_EQ(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
}

TEST_F(ProduceScreen, ATapMakesOneUnitAndAHoldUnderASecondToo) {
    start();
    openFromMain("produceBtnArea");
    const int ore = stock(kOre), ingots = stock(kIngot);
    tapNode(nameOf("金属锭"));
    Player::stepSeconds(0.2f);
    EXPECT_EQ(ingots + 1, stock(kIngot));
    // Two ore go into one ingot, the rate the batch test divides by.
    EXPECT_EQ(ore - 2, stock(kOre));
    EXPECT_EQ(1, boardLines("制作了: 金属锭x1"));
    // Just short of the one-second hold, so lifting the finger still counts as a tap; the batch
    // test holds 1.1 s to land on the other side.
    holdNode(nameOf("金属锭"), 0.9f);
    Player::stepSeconds(0.2f);
    EXPECT_EQ(ingots + 2, stock(kIngot));
    EXPECT_EQ(nullptr, Player::find("tenBtnArea"));
}

TEST_F(ProduceScreen, AHoldOpensTheBatchWhichMakesAsManyAsTheMaterialsAllow) {
    start();
    openFromMain("produceBtnArea");
    const int ore = stock(kOre), ingots = stock(kIngot);
    holdNode(nameOf("金属锭"), 1.1f);
    Player::stepSeconds(0.2f);
    // The release made nothing.
    EXPECT_EQ(ingots, stock(kIngot));
    EXPECT_EQ("请确定生产 金属锭 的数量", shownText("title"));
    ASSERT_TRUE(Player::tap("hundredBtnArea"));
    Player::stepSeconds(0.5f);
    // Whole units only: 7 ore would make 3 ingots and leave 1. The figure has no cap at a hundred,
    // so the starting ore must stay below 202 for it to match the button.
    const int made = ore / 2;
    EXPECT_EQ(ingots + made, stock(kIngot));
    EXPECT_EQ(ore - 2 * made, stock(kOre));
    EXPECT_EQ(1, boardLines("制造了" + std::to_string(made) + "个金属锭"));
    EXPECT_EQ(nullptr, Player::find("hundredBtnArea"));
}

TEST_F(ProduceScreen, ShortMaterialsMakeNothingAndSaySo) {
    // The id in the SQL is kIngot, so parts lack one material while the wood stays in stock.
    start("UPDATE user_item SET amount = 0 WHERE iid = 110106;");
    openFromMain("produceBtnArea");
    const int wood = stock(kWood);
    tapNode(nameOf("零件"));
    EXPECT_TRUE(sawTip("缺少: 金属锭"));
    // An absolute count: the grown manor starts with 2 parts, and a change to that save must be
    // carried here.
    EXPECT_EQ(2, stock(kParts));
    holdNode(nameOf("零件"), 1.1f);
    // The popup opens even with materials missing; the refusal comes only when an amount is
    // chosen, with a general tip instead of the missing item's name.
    ASSERT_TRUE(Player::tap("tenBtnArea"));
    EXPECT_TRUE(sawTip("材料不足，无法制造"));
    EXPECT_EQ(2, stock(kParts));
    // Catches a refused order that had already taken part of its materials.
    EXPECT_EQ(wood, stock(kWood));
    EXPECT_EQ(0, boardLines("零件"));
}

TEST_F(ProduceScreen, AOneTimeToolNeverOpensTheBatchAndMakingItMovesToTheNextTier) {
    start();
    openFromMain("produceBtnArea");
    // Its name breaks after the fourth character.
    holdNode(nameOf("简易工具包"), 1.5f);
    Player::stepSeconds(0.5f);
    // The same hold on an ingot would have opened the popup; here the release makes the single
    // tool instead.
    EXPECT_EQ(nullptr, Player::find("tenBtnArea"));
    EXPECT_EQ(1, stock(kToolKit));
    EXPECT_EQ(nullptr, nameOf("简易工具包"));
    EXPECT_NE(nullptr, nameOf("精良工具包"));
}

TEST_F(ProduceScreen, TheListStaysWhereThePlayerScrolledItAndADragFromANameMakesNothing) {
    start();
    openFromMain("produceBtnArea");
    platform::Node *shield = nameOf("能量护盾");
    scrollTo(shield);
    // Measured after scrolling, so the later comparison sees only movement caused by making the
    // shield.
    const platform::Vec2 before = Player::centreOf(shield);
    const int ingots = stock(kIngot);
    tapNode(shield);
    Player::stepSeconds(0.5f);
    EXPECT_EQ(1, stock(110702));
    EXPECT_EQ(ingots - 2, stock(kIngot));
    // Looked up again, so the check holds even if making the item rebuilt the rows.
    EXPECT_FLOAT_EQ(before.y, Player::centreOf(nameOf("能量护盾")).y);
    // A finger that drags the list from a name scrolls it; it makes nothing.
    Player::dragAt(Player::centreOf(nameOf("急救包")), 0, -80);
    Player::stepSeconds(1.5f);
    // Still the starting amount, read after a wait long enough for a late production to show.
    EXPECT_EQ(3, stock(110701));
}
