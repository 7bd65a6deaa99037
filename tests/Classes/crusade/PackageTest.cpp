// The pack screen over an expedition under way: its rows, the load, the description bubble and the back button.
#include "tests/Classes/crusade/CrusadeScreenFixture.h"

#include "Classes/crusade/Package.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::OnExpedition;
using testing_support::rowsOf;
using testing_support::tapIn;
using testing_support::textIn;

namespace {

constexpr int STAGE = 110101;
constexpr int FOOD = 110104; // space 1, level 1
constexpr int ORE = 119001;  // space 1, level 1
constexpr int KEY = 119006;  // space 0
constexpr int SHOT = 110112; // space 1, level 3

} // namespace

// The load is the sum of count times space: 6 food of space 1, 2 keys of space 0 and 3 shots of
// space 1 give 6 + 0 + 3 = 9 of 20.
TEST(Package, ListsWhatThePartyCarriesWithCountsStarsAndLoad) {
    OnExpedition trip(STAGE, {{FOOD, 6}, {KEY, 2}, {SHOT, 3}});
    auto screen = Package::create();
    ASSERT_TRUE(screen);
    trip.show(screen);

    const auto rows = rowsOf(screen.get());
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("item_0", rows[0]->getName());
    EXPECT_EQ("9/20", textIn(rows[0], "packageLoad")) << "the key takes no room";
    // Row 0 is the head row, so item rows start at 1. They follow the order in which the pack was
    // given, not the item ids: key 119006 comes before shot 110112.
    EXPECT_EQ("太空能量", textIn(rows[1], "itemname"));
    EXPECT_EQ("6", textIn(rows[1], "itemNum"));
    EXPECT_EQ("星门钥匙", textIn(rows[2], "itemname"));
    EXPECT_EQ("复苏针剂", textIn(rows[3], "itemname"));
    EXPECT_EQ("3", textIn(rows[3], "itemNum"));
    // Level 3: stars 1 and 2 shown, 4 and 5 hidden, 3 as laid out.
    for (int i : {1, 2})
        EXPECT_TRUE(platform::ui::seekByName(rows[3], "star" + std::to_string(i))->isVisible()) << i;
    for (int i : {4, 5})
        EXPECT_FALSE(platform::ui::seekByName(rows[3], "star" + std::to_string(i))->isVisible()) << i;
}

TEST(Package, AnEmptyPackShowsOnlyItsHeadRow) {
    OnExpedition trip(STAGE);
    auto screen = Package::create();
    trip.show(screen);
    ASSERT_EQ(1u, rowsOf(screen.get()).size());
    EXPECT_EQ("0/20", textIn(rowsOf(screen.get())[0], "packageLoad"));
}

TEST(Package, OneTapOpensTheDescriptionAndTheNextClosesIt) {
    OnExpedition trip(STAGE, {{FOOD, 2}, {ORE, 1}});
    auto screen = Package::create();
    trip.show(screen);
    // The row pointers are taken once and used for both taps, so opening a bubble must not rebuild
    // the list.
    const auto rows = rowsOf(screen.get());
    ASSERT_EQ(3u, rows.size());

    ASSERT_TRUE(tapIn(rows[1], "infoBtnArea"));
    // The bubble hangs on the screen itself, not on the tapped row, which is why a tap on a
    // different row can find and close it.
    platform::Node *bubble = screen->getChildByName("Textpop");
    ASSERT_NE(nullptr, bubble);
    EXPECT_EQ("远征队的口粮，每走一步都要消耗", textIn(bubble, "text"));
    // Another row's info button while a bubble is open closes it and opens none.
    ASSERT_TRUE(tapIn(rows[2], "infoBtnArea"));
    Player::stepFrames(2);
    EXPECT_EQ(nullptr, screen->getChildByName("Textpop"));
}

TEST(Package, TheBackButtonClosesTheScreen) {
    OnExpedition trip(STAGE, {{FOOD, 2}});
    auto screen = Package::create();
    trip.show(screen);
    ASSERT_TRUE(tapIn(screen.get(), "backBtnArea"));
    Player::stepFrames(1);
    // A closed screen has left its parent. The pointer held by the test keeps the object alive, so
    // it can still be asked.
    EXPECT_EQ(nullptr, screen->getParent());
}
