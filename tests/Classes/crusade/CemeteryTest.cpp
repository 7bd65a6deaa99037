// The cemetery and its revival popup: the fallen heroes by kind, revival against shots, burial against a badge,
// refusals that change nothing, the legendary heroes that cannot be buried, and the overlays it borrows.
#include "tests/Classes/crusade/CrusadeScreenFixture.h"

#include "Classes/crusade/Cemetery.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/shell/Notice.h"
#include "platform/testing/Player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::boardLines;
using testing_support::OnExpedition;
using testing_support::rowsOf;
using testing_support::tapIn;
using testing_support::textIn;
using testing_support::tipsShown;

namespace {

// The same number as GUARD, but this one goes to OnExpedition as a stage and GUARD goes to addRole
// as a hero kind, so the two do not clash.
constexpr int STAGE = 110101;
constexpr int GUARD = 110101; // level 1: revives for 5 shots
constexpr int KING = 110806;  // level 6: revives for 200 shots, cannot be buried
constexpr int SAGE = 110804;  // cannot be buried
constexpr int SHOT = data::Role::REVIVE_ITEM;
constexpr int BADGE = data::Role::BURY_REWARD;

data::Role *roles() { return data::Role::getInstance(); }
int stock(int iid) { return data::Item::getInstance()->getUserItemAmountByIID(iid); }

// `n` heroes of the kind, all fallen.
void fallen(int rid, int n) {
    // Each round adds a living hero and then lets it fall, so the dead count rises by n and the
    // living count ends where it began.
    for (int i = 0; i < n; ++i) {
        roles()->addRole(rid);
        roles()->dead(rid);
    }
}

// Each test prepares heroes and stock, opens the screen and then acts through taps. The save is
// reached through trip, the screen's nodes through screen.
class InTheCemetery : public ::testing::Test {
  protected:
    // Heroes that the first list must show have to be added before this call. A failed ASSERT here
    // leaves only this helper, and the test itself runs on.
    void open() {
        screen = Cemetery::create();
        ASSERT_TRUE(screen);
        trip.show(screen);
    }
    // The row of the kind, found by its name.
    platform::ui::Widget *rowOf(const std::string &name) {
        // textIn gives an empty text for a row without the label, so such a row is passed over.
        // The result is null when the kind has no row.
        for (platform::ui::Widget *row : rowsOf(screen.get()))
            if (textIn(row, "nameTxt") == name) return row;
        return nullptr;
    }
    // The popup counts as open as long as its revival button can be found under the screen; null
    // means it is closed.
    platform::Node *popup() { return platform::ui::seekByName(screen.get(), "revivalBtnArea"); }
    // The first tap, on the row's name, brings up the popup, and the second presses the given
    // button in it. The 0.6 s afterwards let the popup close and the list change before the test
    // looks. Rows fetched earlier should be looked up again after this.
    void choose(const std::string &name, const std::string &button) {
        platform::ui::Widget *row = rowOf(name);
        ASSERT_NE(nullptr, row) << name;
        ASSERT_TRUE(tapIn(row, "nameBack"));
        ASSERT_TRUE(tapIn(screen.get(), button));
        Player::stepSeconds(0.6f);
    }

    // Declared before screen, so the departure comes first and, at the end, the screen's pointer
    // is released before the trip is torn down.
    OnExpedition trip{STAGE};
    std::shared_ptr<Cemetery> screen;
};

} // namespace

TEST_F(InTheCemetery, ListsEachKindWithItsFallenAndFigures) {
    fallen(GUARD, 3);
    fallen(KING, 1);
    roles()->addRole(SAGE); // alive only: not in the cemetery
    open();
    const auto rows = rowsOf(screen.get());
    // The head row, the guards and the king make 3. The three guards share one row, and the living
    // sage has none.
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("item_0", rows[0]->getName());
    EXPECT_EQ("护卫兵", textIn(rows[1], "nameTxt"));
    EXPECT_EQ("x3", textIn(rows[1], "number"));
    EXPECT_EQ("生命: 110", textIn(rows[1], "life"));
    EXPECT_EQ("攻击: 9", textIn(rows[1], "power"));
    EXPECT_EQ("星辰之王", textIn(rows[2], "nameTxt"));
    EXPECT_EQ("x1", textIn(rows[2], "number"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(platform::ui::seekByName(rows[2], "star" + std::to_string(i))->isVisible()) << i;
}

TEST_F(InTheCemetery, WithNoFallenHeroesOnlyTheHeadRowShows) {
    roles()->addRole(GUARD);
    open();
    EXPECT_EQ(1u, rowsOf(screen.get()).size());
}

TEST_F(InTheCemetery, ARevivalCostsTheLevelsPriceOrNothingAtAll) {
    struct Case {
        const char *name;
        int shots;
        bool revived;
        int shotsAfter;
    };
    // The king costs 200: 230 shots leave 30, while 150 are too few and all 150 must stay, with no
    // part payment.
    const Case cases[] = {{"150 shots are too few", 150, false, 150}, {"200 shots suffice", 230, true, 30}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fallen(KING, 1);
        trip.save.setStock(SHOT, c.shots);
        open();
        choose("星辰之王", "revivalBtnArea");
        EXPECT_EQ(c.shotsAfter, stock(SHOT));
        EXPECT_EQ(c.revived ? 0 : 1, roles()->getUserRoleDeadByRID(KING));
        EXPECT_EQ(c.revived ? 1 : 0, roles()->getUserRoleAmountByRID(KING));
        EXPECT_EQ(nullptr, popup()) << "the popup closes either way";
        if (c.revived) {
            EXPECT_THAT(boardLines(), ::testing::Contains("英雄星辰之王重新站了起来！"));
            EXPECT_EQ(1u, rowsOf(screen.get()).size()) << "the last fallen king left the list";
        } else {
            EXPECT_EQ(std::vector<std::string>{"复苏针剂不足，无法复活"}, tipsShown());
        }
        // Next case on a clean slate.
        screen->removeFromParent();
        Player::stepSeconds(4);
        // The refused case leaves a dead king behind. Without this reset the next case would begin
        // with two dead, and after one revival the count would be 1 where 0 is expected.
        trip.save.db()->query("UPDATE user_role SET amount = 0, dead = 0");
    }
}

TEST_F(InTheCemetery, ARevivalTheSaveRefusesKeepsTheShots) {
    fallen(GUARD, 1);
    // A guard costs 5, so 20 shots are plenty and the only thing that can fail is the write.
    trip.save.setStock(SHOT, 20);
    open();
    // Taken after the stock is set and before writes are refused, so an equal dump later proves
    // that the shots already taken came back.
    const std::string before = trip.save.dumpAll({"user_role", "user_item"});
    // The hero's own row is written after the shots are taken.
    ASSERT_TRUE(trip.save.refuseWrites("BEFORE UPDATE ON user_role"));
    choose("护卫兵", "revivalBtnArea");
    EXPECT_EQ(before, trip.save.dumpAll({"user_role", "user_item"}));
    // The shots were enough: the tip says the save refused, not that shots are short.
    EXPECT_EQ(std::vector<std::string>{"存档没能写入，这次操作没有生效"}, tipsShown());
    EXPECT_EQ("x1", textIn(rowOf("护卫兵"), "number"));
}

TEST_F(InTheCemetery, ABurialLeavesOneFewerAndGivesABadge) {
    fallen(GUARD, 3);
    open();
    choose("护卫兵", "buryBtnArea");
    // The badge stock starts at 0 in this test, so 1 means exactly one badge for one burial, while
    // the fallen go from 3 to 2.
    EXPECT_EQ(1, stock(BADGE));
    EXPECT_EQ(2, roles()->getUserRoleDeadByRID(GUARD));
    EXPECT_EQ("x2", textIn(rowOf("护卫兵"), "number"));
    EXPECT_THAT(boardLines(), ::testing::Contains("安葬了英雄护卫兵"));
}

TEST_F(InTheCemetery, ABurialTheSaveRefusesSaysSoAndChangesNothing) {
    fallen(GUARD, 2);
    open();
    const std::string before = trip.save.dumpAll({"user_role", "user_item"});
    ASSERT_TRUE(trip.save.refuseWrites("BEFORE INSERT ON user_item"));
    // A badge may be stored as a new row or added to an existing one, so both kinds of write are
    // refused. This second refusal gets a name of its own to stand beside the first.
    ASSERT_TRUE(trip.save.refuseWrites("BEFORE UPDATE ON user_item", "refuse_update"));
    choose("护卫兵", "buryBtnArea");
    EXPECT_EQ(before, trip.save.dumpAll({"user_role", "user_item"}));
    EXPECT_EQ(std::vector<std::string>{"安葬没有完成，请再试一次"}, tipsShown());
    EXPECT_EQ("x2", textIn(rowOf("护卫兵"), "number"));
}

TEST_F(InTheCemetery, ALegendaryHeroOffersOnlyRevivalAndSaysWhy) {
    fallen(SAGE, 1);
    open();
    ASSERT_TRUE(tapIn(rowOf("不朽医圣"), "nameBack"));
    platform::Node *buryPlace = platform::ui::seekByName(screen.get(), "buryBtnArea");
    platform::Node *revival = platform::ui::seekByName(screen.get(), "revivalBtnArea");
    ASSERT_TRUE(buryPlace && revival);
    // The revival button has moved to the place of the burial button. The burial area is still in
    // the tree, so it must not take touches, or it could catch the finger meant for revival.
    EXPECT_EQ(buryPlace->getPosition().x, revival->getPosition().x);
    EXPECT_FALSE(static_cast<platform::ui::Widget *>(buryPlace)->isTouchEnabled());
    EXPECT_EQ(nullptr, Player::find("buryBtn"));
    EXPECT_EQ(nullptr, Player::find("buryget"));
    EXPECT_EQ("传奇英雄的英灵不愿安息，只能复活", Player::textOf("buryNote"));
    // A finger on the old burial place lands on the revival button now.
    trip.save.setStock(SHOT, 150);
    ASSERT_TRUE(tapIn(screen.get(), "revivalBtnArea"));
    // The sage costs 150, so the stock goes to exactly 0. The badge count staying at 0 shows that
    // the tap did not bury him.
    EXPECT_EQ(0, stock(SHOT));
    EXPECT_EQ(0, stock(BADGE));
    EXPECT_EQ(1, roles()->getUserRoleAmountByRID(SAGE));
}

TEST_F(InTheCemetery, TheInfoButtonDescribesTheHeroOnceItsLightHasFaded) {
    fallen(GUARD, 1);
    open();
    ASSERT_TRUE(tapIn(rowOf("护卫兵"), "infoButtonArea"));
    // tapIn steps a single frame, too short for the light to fade, so the bubble must still be
    // absent here and appear within the next 0.4 s.
    EXPECT_EQ(nullptr, screen->getChildByName("Textpop")) << "the light fades first";
    Player::stepSeconds(0.4f);
    platform::Node *bubble = screen->getChildByName("Textpop");
    ASSERT_NE(nullptr, bubble);
    EXPECT_EQ("受过训练的护卫兵，是突击兵的前身\n效果: 无\n技能: 无\n生命: 110  攻击: 9  速度: 1", textIn(bubble, "text"));
    EXPECT_EQ(0, platform::ui::seekByName(rowOf("护卫兵"), "infolight")->getOpacity());
}

TEST_F(InTheCemetery, TheTipsComeOverItAndGoBackToTheMapBelow) {
    auto map = platform::ui::Layout::create();
    trip.scene()->addChild(map);
    map->addChild(Notice::getInstance()->getTips(), 49, "tips");
    fallen(GUARD, 1);
    // open() is not used here because it would put the screen straight into the scene. The screen
    // has to sit on the map, above the tips at 49, so that there is a map to hand the tips back
    // to.
    screen = Cemetery::create();
    map->addChild(screen, 50);
    Player::stepFrames(1);
    EXPECT_EQ(screen.get(), Notice::getInstance()->peekTips()->getParent());
    ASSERT_TRUE(tapIn(screen.get(), "gobackBtnArea"));
    Player::stepFrames(1);
    EXPECT_EQ(nullptr, screen->getParent());
    EXPECT_EQ(map.get(), Notice::getInstance()->peekTips()->getParent());
    // The old depth must come back along with the old parent; otherwise the tips could end up at
    // another height among the map's children.
    EXPECT_EQ(49, Notice::getInstance()->peekTips()->getLocalZOrder());
}
