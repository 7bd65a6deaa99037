// The wild tavern: its offer with prices, recruiting against items as the manor's hero screen does, refusals
// that name what is missing and change nothing, and the list that follows the message board.
#include "tests/Classes/crusade/CrusadeScreenFixture.h"

#include "Classes/crusade/WildTavern.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Role.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "platform/testing/Player.h"
#include "platform/ui/TextBase.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::OnExpedition;
using testing_support::rowsOf;
using testing_support::tapIn;
using testing_support::textIn;
using testing_support::tipsShown;

namespace {

constexpr int STAGE = 110101;
constexpr int TAVERN = 100601;
constexpr int RECRUIT = 110001; // what the tavern's heroes are trained from
constexpr int GUARD = 110101;   // 1 recruit, 200 gold, 10 food
constexpr int GOLD = 100101;
constexpr int FOOD = 110104;

data::Role *roles() { return data::Role::getInstance(); }
int stock(int iid) { return data::Item::getInstance()->getUserItemAmountByIID(iid); }

// The expedition exists before the test body runs, so a test can set stock and recruits first and
// then call open(), which builds the screen over that state.
class InTheTavern : public ::testing::Test {
  protected:
    // The field id decides which offer is listed. A test can pass the id of a field without heroes
    // to get an empty offer.
    void open(int fid = TAVERN) {
        screen = WildTavern::create(fid);
        ASSERT_TRUE(screen);
        screen->showBoard();
        trip.show(screen);
    }
    // Finds the first row whose name matches exactly, or nullptr if the hero is not on offer.
    platform::ui::Widget *rowOf(const std::string &name) {
        for (platform::ui::Widget *row : rowsOf(screen.get()))
            if (textIn(row, "name") == name) return row;
        return nullptr;
    }
    // A purchase takes two taps: the row opens a popup, and its sure button confirms. The button
    // is looked for in the whole screen because the popup is not part of the row. The wait at the
    // end lets the resulting tip appear.
    void buy(const std::string &name) {
        platform::ui::Widget *row = rowOf(name);
        ASSERT_NE(nullptr, row) << name;
        ASSERT_TRUE(tapIn(row, "namebackArea"));
        ASSERT_TRUE(tapIn(screen.get(), "sureBtn"));
        Player::stepSeconds(0.6f);
    }

    // Built before the screen and destroyed after it, as members go in reverse order.
    OnExpedition trip{STAGE};
    std::shared_ptr<WildTavern> screen;
};

} // namespace

TEST_F(InTheTavern, ListsItsHeroesWithTheirItemPrices) {
    open();
    const auto rows = rowsOf(screen.get());
    ASSERT_EQ(9u, rows.size()) << "the head row and the tavern's eight heroes";
    EXPECT_EQ("listitem_0", rows[0]->getName());
    EXPECT_EQ("护卫兵", textIn(rows[1], "name"));
    EXPECT_EQ("金币x200  太空能量x10", textIn(rows[1], "price"));
}

TEST_F(InTheTavern, EveryPriceStaysClearOfItsRowsInfoButton) {
    // A legendary hero costs three goods: its price once ran under the info button.
    open();
    for (platform::ui::Widget *row : rowsOf(screen.get())) {
        auto *price = dynamic_cast<platform::ui::TextBase *>(QuilUtils::seekChildByName(row, "price"));
        const platform::Node *info = QuilUtils::seekChildByName(row, "infoBtnArea");
        if (!price || !info || price->getString().empty()) continue;
        SCOPED_TRACE(price->getString());
        const platform::Rect drawn = price->worldTransform().mapRect(price->drawnRect());
        const platform::Rect button = info->worldTransform().mapRect(platform::Rect{{0, 0}, info->getContentSize()});
        EXPECT_LE(drawn.origin.x + drawn.size.width, button.origin.x);
    }
}

TEST_F(InTheTavern, AFieldWithoutAnOfferShowsOnlyTheHeadRow) {
    open(100501);
    EXPECT_EQ(1u, rowsOf(screen.get()).size());
}

// Each guard costs 1 recruit, 200 gold and 10 food. Two of them use up both recruits and leave 450
// - 400 = 50 gold. The second purchase runs on the same screen, so the first must leave it usable.
TEST_F(InTheTavern, TwoPurchasesInARowGiveTwoHeroes) {
    roles()->addRole(RECRUIT);
    roles()->addRole(RECRUIT);
    trip.save.setStock(GOLD, 450);
    trip.save.setStock(FOOD, 25);
    open();
    buy("护卫兵");
    buy("护卫兵");
    EXPECT_EQ(2, roles()->getUserRoleAmountByRID(GUARD));
    EXPECT_EQ(0, roles()->getUserRoleAmountByRID(RECRUIT));
    EXPECT_EQ(50, stock(GOLD));
    EXPECT_EQ((std::vector<std::string>{"护卫兵+1", "护卫兵+1"}), tipsShown());
    EXPECT_EQ(9u, rowsOf(screen.get()).size()) << "the offer stays as it was";
}

TEST_F(InTheTavern, ARefusalNamesOnlyWhatIsMissingAndTakesNothing) {
    struct Case {
        const char *name;
        bool recruit;
        int gold;
        std::vector<std::string> tips;
    };
    const Case cases[] = {
        // Scene order is showing order: a message's last line goes first, so its lines read top to bottom.
        {"gold short, food enough", true, 150, {data::Lang::getInstance()->getTipsByIID(GOLD), "缺少: 50个  金币"}},
        {"no recruit to train from", false, 500, {"缺少: 1个  星际新兵"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        trip.save.db()->query("UPDATE user_role SET amount = 0, dead = 0");
        if (c.recruit) roles()->addRole(RECRUIT);
        trip.save.setStock(GOLD, c.gold);
        trip.save.setStock(FOOD, 10);
        open();
        const std::string before = trip.save.dumpAll({"user_role", "user_item"});
        buy("护卫兵");
        EXPECT_EQ(before, trip.save.dumpAll({"user_role", "user_item"}));
        EXPECT_EQ(c.tips, tipsShown());
        EXPECT_EQ(nullptr, platform::ui::seekByName(screen.get(), "sureBtn")) << "the popup closed";
        screen->removeFromParent();
        Player::stepSeconds(5);
    }
}

TEST_F(InTheTavern, APurchaseTheSaveRefusesTakesNothingAndSaysSo) {
    // One recruit, 300 gold and 10 food cover the price, so the purchase gets past the checks and
    // fails only while it is being written.
    roles()->addRole(RECRUIT);
    trip.save.setStock(GOLD, 300);
    trip.save.setStock(FOOD, 10);
    open();
    const std::string before = trip.save.dumpAll({"user_role", "user_item"});
    // The new hero's row is the last write of the training.
    ASSERT_TRUE(trip.save.refuseWrites("BEFORE INSERT ON user_role"));
    buy("护卫兵");
    // The refused write comes last, after the price has been taken. Equal dumps show that the
    // earlier writes were undone with it.
    EXPECT_EQ(before, trip.save.dumpAll({"user_role", "user_item"}));
    EXPECT_EQ(std::vector<std::string>{"招募没有完成，什么也没有失去，请再试一次"}, tipsShown());
}

TEST_F(InTheTavern, FoldingTheBoardLengthensTheList) {
    open();
    auto *list = platform::ui::seekByName(screen.get(), "list");
    ASSERT_NE(nullptr, list);
    const float unfolded = list->getContentSize().height;
    const float board = Notice::getInstance()->getBoardHeight();
    // With a board height of zero the final comparison would hold even if folding did nothing.
    ASSERT_GT(board, 0);
    ASSERT_TRUE(tapIn(screen.get(), "foldBtn"));
    // The height is compared only after the fold has had time to finish. The list must gain
    // exactly the height of the board.
    Player::stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(unfolded + board, list->getContentSize().height);
}
