// What can go wrong under the manor screens: when the save refuses a change (a full disk, a broken file), a
// batch sale, a production, a batch production, a purchase, a batch purchase or a raise leaves stock, purse
// and board as they were, and the screen says the change did not happen instead of reporting a success; a
// trade refused for a full stock or purse says so; and a text of the text table whose slots do not fit is
// shown as it stands.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/Manor.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <functional>

using platform::testing::Player;
using testing_support::GrownManor;

namespace {

// From now on every change of the stock fails, as a full disk would make it.
const char *const kRefuse = "CREATE TRIGGER refuse_stock BEFORE UPDATE ON user_item BEGIN "
                            "SELECT RAISE(ABORT, 'disk full'); END;"
                            "CREATE TRIGGER refuse_new_stock BEFORE INSERT ON user_item BEGIN "
                            "SELECT RAISE(ABORT, 'disk full'); END;";

} // namespace

TEST(SaveRefusal, NoScreenReportsASuccessTheSaveRefused) {
    struct Case {
        const char *name;
        const char *button;
        std::function<void(GrownManor &)> act;
    };
    const Case cases[] = {
        {"batch sale", "warehouseBtnArea",
         [](GrownManor &t) {
             t.holdNode(t.inRow(t.screen(Manor::WAREHOUSE), "木材", "item"), 0.4f);
             Player::tap("tenBtnArea");
         }},
        {"one unit made", "produceBtnArea",
         [](GrownManor &t) { t.tapNode(t.inRow(t.screen(Manor::PRODUCE), "金属锭", "namebackArea")); }},
        {"batch made", "produceBtnArea",
         [](GrownManor &t) {
             t.holdNode(t.inRow(t.screen(Manor::PRODUCE), "金属锭", "namebackArea"), 1.1f);
             Player::tap("tenBtnArea");
         }},
        {"one unit bought", "storeBtnArea",
         [](GrownManor &t) { t.tapNode(t.inRow(t.screen(Manor::SHOP), "木材", "namebackArea")); }},
        {"batch bought", "storeBtnArea",
         [](GrownManor &t) {
             t.holdNode(t.inRow(t.screen(Manor::SHOP), "木材", "namebackArea"), 0.4f);
             Player::tap("tenBtnArea");
         }},
        {"building raised", "buildBtnArea",
         [](GrownManor &t) { t.tapNode(t.inRow(t.screen(Manor::BUILD), "熔炉", "nameBackArea")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GrownManor t;
        t.start();
        t.saveExec(kRefuse);
        const long long before = t.saveInt("SELECT SUM(amount * iid % 1000003) FROM user_item");
        const long long lines = t.saveInt("SELECT COUNT(*) FROM user_board");
        t.openFromMain(c.button);
        c.act(t);
        EXPECT_TRUE(t.sawTip("存档没能写入，这次操作没有生效"));
        EXPECT_EQ(before, t.saveInt("SELECT SUM(amount * iid % 1000003) FROM user_item"));
        EXPECT_EQ(lines, t.saveInt("SELECT COUNT(*) FROM user_board"));
        EXPECT_EQ(0, t.buildLevel(111401));
    }
}

// A trade the purse or a stock cannot hold says which is full (it once blamed the save), and changes nothing.
TEST(FullStock, ARefusedTradeSaysWhatIsFull) {
    struct Case {
        const char *name;
        const char *full; // the item whose stock is at the top
        const char *button;
        std::function<void(GrownManor &)> act;
        const char *tip;
    };
    const Case cases[] = {
        {"batch sale into a full purse", "100101", "warehouseBtnArea",
         [](GrownManor &t) {
             t.holdNode(t.inRow(t.screen(Manor::WAREHOUSE), "木材", "item"), 0.4f);
             Player::tap("tenBtnArea");
         },
         "金币已到上限，这次出售没有生效"},
        {"one unit bought into a full stock", "110101", "storeBtnArea",
         [](GrownManor &t) { t.tapNode(t.inRow(t.screen(Manor::SHOP), "木材", "namebackArea")); },
         "库存已到上限，这次操作没有生效"},
        {"one unit made into a full stock", "110106", "produceBtnArea",
         [](GrownManor &t) { t.tapNode(t.inRow(t.screen(Manor::PRODUCE), "金属锭", "namebackArea")); },
         "库存已到上限，这次操作没有生效"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GrownManor t;
        t.start(std::string("UPDATE user_item SET amount = 2147483647 WHERE iid = ") + c.full + ";");
        const long long before = t.saveInt("SELECT SUM(amount * iid % 1000003) FROM user_item");
        t.openFromMain(c.button);
        c.act(t);
        EXPECT_TRUE(t.sawTip(c.tip));
        EXPECT_EQ(before, t.saveInt("SELECT SUM(amount * iid % 1000003) FROM user_item"));
    }
}

// The text table is data: a text whose slots do not fit what the screen fills in is shown as it stands.
TEST(HostileTexts, ATextWhoseSlotsDoNotFitIsShownAsItStands) {
    struct Case {
        const char *name;
        int id;
        const char *text;
        const char *button;
        std::function<void(GrownManor &)> act;
    };
    const Case cases[] = {
        {"sale: a stray %n and more slots than values", 130310, "出售了%s x%d%n%s", "warehouseBtnArea",
         [](GrownManor &t) {
             t.holdNode(t.inRow(t.screen(Manor::WAREHOUSE), "木材", "item"), 0.4f);
             Player::tap("tenBtnArea");
         }},
        {"batch made: the slots in the wrong order", 130316, "制造了%s个%d", "produceBtnArea",
         [](GrownManor &t) {
             t.holdNode(t.inRow(t.screen(Manor::PRODUCE), "金属锭", "namebackArea"), 1.1f);
             Player::tap("tenBtnArea");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GrownManor t;
        t.start();
        t.saveExec("UPDATE lang SET \"zh-cn\" = '" + std::string(c.text) + "' WHERE id = " + std::to_string(c.id));
        t.openFromMain(c.button);
        c.act(t);
        Player::stepSeconds(0.5f);
        EXPECT_EQ(1, t.saveInt("SELECT COUNT(*) FROM user_board WHERE content = '" + std::string(c.text) + "'"));
    }
}
