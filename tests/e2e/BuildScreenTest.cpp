// The build screen played by finger: raising a building pays its materials, a short one is reported with the
// missing count and where to get it, the housing moves to its next level, and a built row no longer reacts.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/Manor.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::GrownManor;
using testing_support::GrownManorTest;

namespace {

constexpr int kWood = 110101, kOre = 110103, kIngot = 110106, kParts = 110107;
constexpr int kFurnace = 111401, kDispatch = 111501;

class BuildScreen : public GrownManorTest {
  protected:
    platform::Node *page() const { return screen(Manor::BUILD); }
    void tapName(const std::string &building) { tapNode(inRow(page(), building, "nameBackArea")); }
};

} // namespace

TEST_F(BuildScreen, OpensFromTheMainPanelAndGoesBack) {
    start();
    openFromMain("buildBtnArea");
    EXPECT_EQ(Manor::BUILD, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    EXPECT_EQ("木材x20", Player::textOf(inRow(page(), "熔炉", "material")));
    tapNode(named(page(), "gobackBtnArea"));
    Player::stepSeconds(1);
    EXPECT_EQ(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    EXPECT_EQ(nullptr, page()->getParent());
}

TEST_F(BuildScreen, RaisingABuildingPaysItsMaterials) {
    start();
    openFromMain("buildBtnArea");
    const int wood = stock(kWood), ore = stock(kOre);
    tapName("熔炉");
    Player::stepSeconds(1.5f);
    EXPECT_EQ(1, buildLevel(kFurnace));
    EXPECT_EQ(wood - 20, stock(kWood));
    EXPECT_EQ(ore - 10, stock(kOre));
    // Built: the row shows its mark and a second tap pays nothing.
    EXPECT_TRUE(Player::isVisible(inRow(page(), "熔炉", "completeMark")));
    tapName("熔炉");
    Player::stepSeconds(0.5f);
    EXPECT_EQ(wood - 20, stock(kWood));
}

TEST_F(BuildScreen, ShortMaterialsAreListedWithWhatIsMissingAndNothingIsPaid) {
    start();
    openFromMain("buildBtnArea");
    const int ingots = stock(kIngot), parts = stock(kParts);
    // The dispatch centre needs 10 parts and 20 ingots; the manor holds 2 and 6.
    tapName("调度中心");
    EXPECT_TRUE(sawTip("缺少: 零件x" + std::to_string(10 - parts)));
    EXPECT_EQ(0, buildLevel(kDispatch));
    EXPECT_EQ(ingots, stock(kIngot));
    EXPECT_EQ(parts, stock(kParts));
}

TEST_F(BuildScreen, TheHousingRowMovesToItsNextLevel) {
    start("UPDATE user_item SET amount = 200 WHERE iid IN (110101, 110106);");
    openFromMain("buildBtnArea");
    tapName("宿舍");
    Player::stepSeconds(1.5f);
    EXPECT_EQ(4, buildLevel(110105));
    EXPECT_EQ(0, static_cast<int>(saveInt("SELECT COUNT(*) FROM user_build WHERE bid = 110104")));
    EXPECT_EQ("4", Player::textOf(inRow(page(), "宿舍", "supportnum")));
    // Five more beds for the collection.
    tapNode(named(page(), "gobackBtnArea"));
    Player::stepSeconds(1);
    openFromMain("collectionTextArea");
    EXPECT_EQ("/20", testing_support::shownText("workTolNum"));
}
