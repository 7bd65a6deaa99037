// The fields of an expedition played headless as a player plays them: the pack from the map's button (with an
// item's description from its name), a thrown away unit, a star gate passed with its key and one refused
// without it (naming the key), the cemetery's revival and burial (and the popup's words for each kind), a
// wild tavern's recruit and a wild store's own goods; what the screen shows is checked against save.db.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/manor/Shop.h"
#include "Classes/shell/Notice.h"
#include "platform/testing/Player.h"
#include "platform/ui/ListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int FIRST_STAGE = 110101;
constexpr int RUST = 110201;
constexpr int FOOD = 110104;
constexpr int GOLD = 100101;
constexpr int KEY = 119006;
constexpr int SHOT = 110112;
constexpr int BADGE = 110121;
constexpr int RECRUIT = 110001;
constexpr int GUARD = 110101; // trained from a recruit for 200 gold and 10 food
constexpr int SCOUT = 110201;
constexpr int SHELTER = 110102;
constexpr int CEMETERY = 100201;
constexpr int GATE = 100301;
constexpr int STORE = 100501;
constexpr int TAVERN = 100601;

data::Crusade *crusade() { return data::Crusade::getInstance(); }
data::Role *roles() { return data::Role::getInstance(); }
int home(int iid) { return data::Item::getInstance()->getUserItemAmountByIID(iid); }

class OnTheFields : public ::testing::Test {
  protected:
    // A player mid-expedition on `sid` with `pack` in the pack: the save is made, then the game starts again
    // and the boot opens the map where the party stands.
    void startOn(int sid, std::initializer_list<std::pair<int, int>> pack,
                 const std::function<void()> &alsoAtHome = nullptr) {
        game.launch();
        ASSERT_TRUE(game.bootToManor());
        openExpedition(2, 40);
        data::Stage::getInstance()->addUserStage(sid);
        for (const auto &[iid, units] : pack) {
            if (home(iid) < units) data::Item::getInstance()->userItemPlus(iid, units - home(iid));
            ASSERT_EQ(0, crusade()->packageIn(iid, units));
        }
        ASSERT_EQ(1, crusade()->depart(sid));
        if (alsoAtHome) alsoAtHome();
        game.restart();
        ASSERT_TRUE(waitForMap(60));
        // The first arrival's summary of the stage, then the walk may begin.
        Player::stepSeconds(30);
        // No roaming monsters on these walks (the developer console's switch): each step is an open one.
        crusade()->encounterSwitch = false;
    }
    // Walks to the nearest field `fid` and answers its question with the enter button.
    void walkInto(int fid) {
        const std::vector<float> path =
            pathTo([fid](const platform::VariantMap &cell) { return cell.at("fid").asInt() == fid; });
        ASSERT_FALSE(path.empty()) << fid;
        walk(path);
        Player::stepSeconds(1);
        ASSERT_NE(nullptr, Player::find(CrusadeMapPopupManager::ASK_POP_NAME)) << fid;
    }
    void enter() {
        ASSERT_TRUE(Player::tap("enterBtnArea"));
        Player::stepSeconds(1);
    }
    // The rows of the visible list named `list` as (first text named `field`) in order.
    std::vector<std::string> shown(const std::string &list, const std::string &field) {
        std::vector<std::string> out;
        auto *view = dynamic_cast<platform::ui::ListView *>(Player::find(list));
        if (!view) return out;
        for (const platform::ui::WidgetPtr &row : view->getItems())
            if (platform::Node *text = platform::ui::seekByName(row.get(), field)) out.push_back(Player::textOf(text));
        return out;
    }

    // The visible row of the list whose text named `field` reads `value`; null if none.
    platform::Node *rowShowing(const std::string &list, const std::string &field, const std::string &value) {
        auto *view = dynamic_cast<platform::ui::ListView *>(Player::find(list));
        if (!view) return nullptr;
        for (const platform::ui::WidgetPtr &row : view->getItems())
            if (Player::textOf(platform::ui::seekByName(row.get(), field)) == value) return row.get();
        return nullptr;
    }

    GameSession game;
};

} // namespace

TEST_F(OnTheFields, ThePackOpensFromTheMapAndShowsAThrownAwayUnitGone) {
    startOn(FIRST_STAGE, {{FOOD, 12}, {KEY, 1}});
    ASSERT_TRUE(Player::tap("packageBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ((std::vector<std::string>{"太空能量", "星门钥匙"}), shown("list", "itemname"));
    EXPECT_EQ((std::vector<std::string>{"12", "1"}), shown("list", "itemNum"));
    EXPECT_EQ("12/20", shownText("packageLoad"));
    // The name's pill opens the item's description, and a second tap closes it.
    const std::string key = data::Item::getInstance()->getItemByIID(KEY).get("name").asString();
    ASSERT_TRUE(tapInRow(rowShowing("list", "itemname", key), "nameback"));
    Player::stepFrames(2);
    EXPECT_EQ(data::Item::getInstance()->getItemByIID(KEY).get("summary").asString(), shownText("text"));
    screenshot("package");
    ASSERT_TRUE(tapInRow(rowShowing("list", "itemname", key), "nameback"));
    Player::stepFrames(2);
    EXPECT_EQ(nullptr, Player::find("Textpop"));
    ASSERT_TRUE(Player::tap("backBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(nullptr, Player::find("itemname"));

    // A shelter's spoils screen is where the pack's goods are thrown away: one tap on the pack's food.
    walkInto(SHELTER);
    const int food = crusade()->getPackageCurrent(FOOD);
    enter();
    platform::Node *foodRow = rowShowing("packagelist", "name", "太空能量");
    ASSERT_NE(nullptr, foodRow);
    Player::tapAt(Player::centreOf(foodRow));
    Player::stepFrames(2);
    EXPECT_EQ(food - 1, crusade()->getPackageCurrent(FOOD));
    ASSERT_TRUE(Player::tap("shutdownArea"));
    Player::stepSeconds(0.5f);

    ASSERT_TRUE(Player::tap("packageBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(std::to_string(food - 1), shown("list", "itemNum").at(0));
}

TEST_F(OnTheFields, AGatePassedWithItsKeyLeadsOntoTheChosenStagesMap) {
    startOn(RUST, {{FOOD, 15}, {KEY, 1}}, [] { data::Item::getInstance()->userItemReduce(KEY, home(KEY)); });
    walkInto(GATE);
    EXPECT_EQ("星门", shownText("title"));
    screenshot("gate-question");
    enter();
    // The stages open to the player, but not the one the party is on, then the closing row.
    EXPECT_EQ((std::vector<std::string>{"荒芜星野", "  取消  "}), shown("list", "name"));
    screenshot("gate");
    platform::Node *row = rowNamed("list", "荒芜星野");
    ASSERT_NE(nullptr, row);
    ASSERT_TRUE(tapInRow(row, "btnback"));
    ASSERT_TRUE(waitForMap());
    Player::stepSeconds(2);

    EXPECT_EQ("荒芜星野", shownText("mapname"));
    EXPECT_EQ(FIRST_STAGE, crusade()->getUserCrusadeWithoutInit().asMap().at("sid").asInt());
    const platform::VariantMap portal = data::Stage::getInstance()->getPortal(FIRST_STAGE).asMap();
    EXPECT_EQ(portal.at("x").asInt(), crusade()->getX());
    EXPECT_EQ(portal.at("y").asInt(), crusade()->getY());
    EXPECT_EQ(0, crusade()->getPackageCurrent(KEY));
    EXPECT_EQ(0, home(KEY));
}

TEST_F(OnTheFields, AGateWithoutItsKeyCannotBeEnteredAndTakesNothing) {
    startOn(RUST, {{FOOD, 15}}, [] { data::Item::getInstance()->userItemReduce(KEY, home(KEY)); });
    walkInto(GATE);
    const platform::VariantMap before = crusade()->getUserCrusadeWithoutInit().asMap();
    const int food = crusade()->getPackageCurrent(FOOD);
    EXPECT_EQ("星门", shownText("title"));
    EXPECT_EQ(nullptr, Player::find("enterBtnArea")) << "a gate whose key is missing offers no way in";
    EXPECT_EQ("需要钥匙: 星门钥匙 x1", shownText("keyNote"));
    screenshot("gate-refused");
    ASSERT_TRUE(Player::tap("quitBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(nullptr, Player::find(CrusadeMapPopupManager::ASK_POP_NAME));
    EXPECT_EQ(before, crusade()->getUserCrusadeWithoutInit().asMap());
    EXPECT_EQ(food, crusade()->getPackageCurrent(FOOD));
    EXPECT_EQ(RUST, crusade()->getSid());
}

TEST_F(OnTheFields, OneFallenHeroRevivedAndAnotherBuried) {
    startOn(FIRST_STAGE, {{FOOD, 10}}, [] {
        for (int rid : {GUARD, SCOUT}) {
            roles()->addRole(rid);
            roles()->dead(rid);
        }
        data::Item::getInstance()->userItemPlus(SHOT, 12);
    });
    walkInto(CEMETERY);
    enter();
    EXPECT_EQ((std::vector<std::string>{"护卫兵", "侦察员"}), shown("list", "nameTxt"));
    EXPECT_EQ((std::vector<std::string>{"x1", "x1"}), shown("list", "number"));
    screenshot("cemetery");

    // The guard lives again for five shots (level 1).
    ASSERT_TRUE(tapInRow(rowShowing("list", "nameTxt", "护卫兵"), "nameBack"));
    Player::stepSeconds(0.3f);
    EXPECT_EQ("护卫兵", shownText("heroname"));
    EXPECT_EQ("复苏针剂 x5", shownText("revivalconsume"));
    ASSERT_TRUE(Player::tap("revivalBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(7, home(SHOT));
    EXPECT_EQ(1, roles()->getUserRoleAmountByRID(GUARD));
    EXPECT_EQ(0, roles()->getUserRoleDeadByRID(GUARD));
    EXPECT_EQ(std::vector<std::string>{"侦察员"}, shown("list", "nameTxt"));

    // The scout is buried for a badge.
    platform::Node *scout = dynamic_cast<platform::ui::ListView *>(Player::find("list"))->getItems().at(1).get();
    ASSERT_TRUE(tapInRow(scout, "nameBack"));
    Player::stepSeconds(0.3f);
    ASSERT_TRUE(Player::tap("buryBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(1, home(BADGE));
    EXPECT_EQ(0, roles()->getUserRoleDeadByRID(SCOUT));
    EXPECT_EQ(0, roles()->getUserRoleAmountByRID(SCOUT));
    EXPECT_TRUE(shown("list", "nameTxt").empty());
    ASSERT_TRUE(Player::tap("gobackBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_NE(nullptr, Player::find("packageBtnArea"));
    // The map's tips, shown over the cemetery while it was open, are the map's again.
    EXPECT_EQ(CrusadeMap::current(), Notice::getInstance()->peekTips()->getParent());
}

// The revival popup offers what the hero's kind allows, and says so: revival or burial, or revival alone for
// a legendary hero.
TEST_F(OnTheFields, TheRevivalPopupSpeaksOfBurialOnlyForAHeroThatCanBeBuried) {
    constexpr int HEALER = 110804;
    startOn(FIRST_STAGE, {{FOOD, 10}}, [] {
        for (int rid : {GUARD, HEALER}) {
            roles()->addRole(rid);
            roles()->dead(rid);
        }
    });
    walkInto(CEMETERY);
    enter();
    struct Case {
        int rid;
        const char *summary;
        bool burialOffered;
        const char *picture;
    };
    const Case cases[] = {
        {GUARD, "让这位倒下的英雄重新站起来，或让他永远安息。", true, "revival"},
        {HEALER, "用复苏针剂让这位传奇英雄重新站起来。", false, "revival-legendary"},
    };
    for (const Case &c : cases) {
        // The row is found by the hero's name as the player's language writes it.
        const std::string hero = roles()->getRoleByRID(c.rid).get("name").asString();
        SCOPED_TRACE(hero);
        ASSERT_TRUE(tapInRow(rowShowing("list", "nameTxt", hero), "nameBack"));
        Player::stepSeconds(0.3f);
        EXPECT_EQ(hero, shownText("heroname"));
        EXPECT_EQ(c.summary, shownText("revivalSummary"));
        EXPECT_EQ(c.burialOffered, shownText("Text_3_0") == "安葬");
        EXPECT_EQ(c.burialOffered, shownText("buryNote").empty());
        screenshot(c.picture);
        ASSERT_TRUE(Player::tap("quitBtnArea"));
        Player::stepSeconds(0.3f);
        EXPECT_EQ("", shownText("heroname"));
    }
}

TEST_F(OnTheFields, AHeroRecruitedInAWildTavernJoinsThePlayersHeroes) {
    startOn(FIRST_STAGE, {{FOOD, 15}}, [] { data::Item::getInstance()->userItemPlus(GOLD, 300); });
    const int gold = home(GOLD), recruits = roles()->getUserRoleAmountByRID(RECRUIT);
    walkInto(TAVERN);
    enter();
    EXPECT_EQ("金币x200  太空能量x10", [&] {
        platform::Node *row = rowNamed("list", "护卫兵");
        return row ? Player::textOf(platform::ui::seekByName(row, "price")) : std::string();
    }());
    screenshot("wildTavern");
    ASSERT_TRUE(tapInRow(rowNamed("list", "护卫兵"), "namebackArea"));
    Player::stepSeconds(0.3f);
    EXPECT_EQ("招募一个 护卫兵？", shownText("title"));
    ASSERT_TRUE(Player::tap("sureBtn"));
    Player::stepSeconds(0.6f);
    EXPECT_EQ(1, roles()->getUserRoleAmountByRID(GUARD));
    EXPECT_EQ(recruits - 1, roles()->getUserRoleAmountByRID(RECRUIT));
    EXPECT_EQ(gold - 200, home(GOLD));
    const std::vector<std::string> tips = shownTexts("tipText");
    EXPECT_EQ(1, std::count(tips.begin(), tips.end(), "护卫兵+1"));

    // Home again, the new hero stands among those the preparation panel can load.
    ASSERT_TRUE(Player::tap("backBtnArea"));
    Player::stepSeconds(0.5f);
    ASSERT_TRUE(Player::tap("gohomeBtnArea"));
    Player::stepSeconds(0.3f);
    ASSERT_TRUE(Player::tap("sureBtnArea") || Player::tap("csureBtnArea"));
    ASSERT_TRUE(waitForManor());
    Player::stepSeconds(3);
    swipeToVenture();
    EXPECT_NE(nullptr, rowNamed("ventureLayer", "护卫兵"));
}

TEST_F(OnTheFields, AWildStoreSellsItsOwnGoods) {
    startOn(FIRST_STAGE, {{FOOD, 15}}, [] { data::Item::getInstance()->userItemPlus(GOLD, 500); });
    walkInto(STORE);
    enter();
    std::vector<std::string> expected;
    for (const platform::Variant &row : data::Item::getInstance()->getShopByFID(STORE))
        expected.push_back(row.get("name").asString());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, shown("list", "name"));
    screenshot("wildStore");
    const int gold = home(GOLD), shots = home(SHOT);
    ASSERT_TRUE(tapInRow(rowNamed("list", "复苏针剂"), "namebackArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(shots + 1, home(SHOT));
    EXPECT_EQ(gold - 40, home(GOLD));
}
