// The map's other ways out and pages: the go-home question and what it charges, the exit to the next stage,
// a party that runs out of food, the first arrival's summary, and a stage summary longer than its page.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"
#include "tests/e2e/SavePrep.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/crusade/MapSummary.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int GO_HOME_ITEM = 110206;
constexpr int GOLD = 100101;
constexpr int RECRUIT = 110001;

bool boardHas(const std::string &line) {
    const std::vector<std::string> lines = shownTexts("item");
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(MapWaysOut, AGoHomeItemIsUsedUpByTheQuestion) {
    GameSession game;
    ASSERT_TRUE(departFromManor(game, 5, 1));
    data::Item::getInstance()->userItemPlus(GO_HOME_ITEM, 2);
    Player::stepFrames(2);
    EXPECT_EQ("2", shownText("gohomenum"));
    ASSERT_TRUE(Player::tap("gohomeBtnArea"));
    Player::stepSeconds(0.3f);
    ASSERT_NE(nullptr, Player::find("commenPanel"));
    EXPECT_EQ(nullptr, Player::find("purchasePanel"));
    ASSERT_TRUE(Player::tap("csureBtnArea"));
    ASSERT_TRUE(waitForManor());
    EXPECT_EQ(1, data::Item::getInstance()->getUserItemAmountByIID(GO_HOME_ITEM));
    EXPECT_EQ(0, data::Crusade::getInstance()->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
}

// Without a beacon the question prices one (the manor shop's 50 gold) and confirming buys it on the way home; a
// purse that cannot pay is told the way home is free this time. The purse and the beacons in save.db after.
TEST(MapWaysOut, TheGoHomeQuestionSaysWhatGoingHomeCostsAndChargesJustThat) {
    struct Case {
        int beacons, gold;
        const char *panel;
        const char *message;
        int goldAfter, beaconsAfter;
    };
    const Case cases[] = {
        {1, 80, "commenPanel", "使用一个回城信标返回庄园吗？（现有1个）", 80, 0},
        {0, 80, "purchasePanel", "没有回城信标了。花费50金币买一个并立即返回庄园吗？（现有金币80）", 30, 0},
        {0, 50, "purchasePanel", "没有回城信标了。花费50金币买一个并立即返回庄园吗？（现有金币50）", 0, 0},
        {0, 49, "purchasePanel", "没有回城信标，金币也不足50（现有49）。这一次远征队免费返回庄园。", 49, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.message));
        GameSession game;
        ASSERT_TRUE(departFromManor(game, 5, 1));
        data::Item *items = data::Item::getInstance();
        items->userItemReduce(GOLD, items->getGold());
        items->userItemPlus(GOLD, c.gold);
        if (c.beacons > 0) items->userItemPlus(GO_HOME_ITEM, c.beacons);
        ASSERT_TRUE(Player::tap("gohomeBtnArea"));
        Player::stepSeconds(0.3f);
        ASSERT_NE(nullptr, Player::find(c.panel));
        EXPECT_EQ(c.message, shownText("message"));
        // Going back to the map pays nothing.
        ASSERT_TRUE(Player::tap(c.beacons > 0 ? "cquitBtnArea" : "quitBtnArea"));
        Player::stepSeconds(0.3f);
        EXPECT_EQ(c.gold, fromTheSave(game.saveFile(), "SELECT amount FROM user_item WHERE iid = 100101"));

        ASSERT_TRUE(Player::tap("gohomeBtnArea"));
        Player::stepSeconds(0.3f);
        if (c.beacons == 0 && c.gold == 80) screenshot("go-home");
        ASSERT_TRUE(Player::tap(c.beacons > 0 ? "csureBtnArea" : "sureBtnArea"));
        ASSERT_TRUE(waitForManor());
        EXPECT_EQ(0, fromTheSave(game.saveFile(), "SELECT depart FROM user_crusade"));
        EXPECT_EQ(c.goldAfter, fromTheSave(game.saveFile(), "SELECT amount FROM user_item WHERE iid = 100101"));
        EXPECT_EQ(c.beaconsAfter, fromTheSave(game.saveFile(), "SELECT IFNULL(SUM(amount), 0) FROM user_item "
                                                               "WHERE iid = 110206"));
    }
}

TEST(MapWaysOut, TheExitOfTheSecondStageStartsTheThirdAtItsPortal) {
    GameSession game;
    ASSERT_TRUE(departFromManor(game, 20, 1));
    // The party set out on the second stage instead (as a gate would send it), where its guarded exit field was
    // cleared already (it became the exit itself), and the game was started again.
    data::Stage::getInstance()->addUserStage(110201);
    ASSERT_EQ(1, data::Crusade::getInstance()->depart(110201));
    for (const platform::Variant &row : data::Crusade::getInstance()->getStageMap())
        for (const platform::Variant &c : row.asList())
            if (c.asMap().at("fid").asInt() == 202301)
                data::Stage::getInstance()->addMapCoord(110201, 202302, c.asMap().at("x").asInt(),
                                                        c.asMap().at("y").asInt());
    game.restart();
    ASSERT_TRUE(waitForMap(20));
    Player::stepSeconds(6);
    data::Crusade *crusade = data::Crusade::getInstance();
    crusade->encounterSwitch = false;
    const std::vector<float> path =
        pathTo([](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 202302; });
    ASSERT_FALSE(path.empty());
    ASSERT_LT(path.size(), 20u) << path.size();
    walk(path);
    EXPECT_EQ("星域出口", shownText("title"));
    ASSERT_TRUE(Player::tap("enterBtnArea"));
    ASSERT_TRUE(waitForMap());
    const platform::VariantMap portal = data::Stage::getInstance()->getPortal(110301).asMap();
    EXPECT_EQ(110301, crusade->getSid());
    EXPECT_EQ(portal.at("x").asString() + "," + portal.at("y").asString(), shownText("partyCell"));
    EXPECT_EQ("翡翠沼星", shownText("mapname"));
}

TEST(MapWaysOut, APartyOutOfFoodIsLostAndTheBoardSaysWhoFell) {
    GameSession game;
    ASSERT_TRUE(departFromManor(game, 1, 1));
    data::Crusade::getInstance()->encounterSwitch = false;
    walk(pathTo([](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 0; }));
    EXPECT_EQ("0", shownText("breadnum"));
    // The step after the last ration starves the party.
    walk(pathTo([](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 0; }));
    ASSERT_TRUE(waitForManor()) << Player::dump();
    Player::stepSeconds(3);
    EXPECT_TRUE(boardHas("食物耗尽了，探险队伍迷失在了茫茫宇宙中......"))
        << ::testing::PrintToString(shownTexts("item"));
    EXPECT_TRUE(boardHas("探险死亡: 星际新兵x1")) << ::testing::PrintToString(shownTexts("item"));
    EXPECT_EQ(0, data::Role::getInstance()->getUserRoleAmountByRID(RECRUIT));
    EXPECT_EQ(0, data::Crusade::getInstance()->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
}

TEST(MapPages, TheFirstArrivalHoldsTheMapUntilItsSummaryIsOver) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    openExpedition(1, 10);
    data::Crusade *crusade = data::Crusade::getInstance();
    crusade->packageIn(110104, 5);
    crusade->carriageIn(RECRUIT, 1);
    game.restart();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
    swipeToVenture();
    ASSERT_TRUE(Player::tap("crusadeBtnArea"));
    ASSERT_TRUE(waitForMap());
    crusade = data::Crusade::getInstance();
    ASSERT_NE(nullptr, Player::find("MapTitle"));
    EXPECT_EQ("荒芜星野", shownText("mapName"));
    const int x = crusade->getX();
    tapBesideParty(0);
    Player::stepSeconds(1);
    EXPECT_EQ(x, crusade->getX());
    Player::stepSeconds(4);
    EXPECT_EQ(nullptr, Player::find("MapTitle"));
    tapBesideParty(0);
    Player::stepSeconds(1);
    EXPECT_EQ(x + 1, crusade->getX());
}

TEST(MapPages, ASummaryOfTenLinesShowsTheFirstEight) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    auto page = MapSummary::create("星海尽头", "一\n二\n三\n四\n五\n六\n七\n八\n九\n十");
    EXPECT_EQ(8, page->getLineCount());
    EXPECT_FLOAT_EQ(0.7f + 8 * 1.5f + 8 * 1.0f, page->getPlayTime());
    EXPECT_EQ("八", Player::textOf(platform::ui::seekByName(page.get(), "Text_8")));
    EXPECT_EQ(0, page->getChildrenCount() > 0 ? platform::ui::seekByName(page.get(), "Text_1")->getOpacity() : 1);
}

// The page's frame is as tall as its name and lines need, centred in the window, and holds each of them.
TEST(MapPages, TheSummaryFrameFitsItsLinesAndIsCentred) {
    struct Case {
        const char *text;
        int lines;
    };
    const Case cases[] = {{"飞船坠落的第一片荒野，遍地是废弃的补给箱。", 1},
                          {"一\n二\n三", 3},
                          {"一\n二\n三\n四\n五\n六\n七\n八", 8},
                          {"很长的一行很长的一行很长的一行很长的一行很长的一行很长的一行很长的一行", 1}};
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    float lastHeight = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto page = MapSummary::create("星海尽头", c.text);
        platform::Director::getInstance()->getRunningScene()->addChild(page, 1000);
        const platform::Node *frame = platform::ui::seekByName(page.get(), "Image_1");
        ASSERT_NE(nullptr, frame);
        const platform::Rect box = Player::drawnBox(frame), window = Player::window();
        EXPECT_NEAR(window.midX(), box.midX(), 1);
        EXPECT_NEAR(window.midY(), box.midY(), 1);
        EXPECT_TRUE(c.lines == 1 || box.size.height > lastHeight);
        lastHeight = box.size.height;
        std::vector<std::string> names{"mapName"};
        for (int i = 1; i <= c.lines; ++i)
            names.push_back("Text_" + std::to_string(i));
        for (const std::string &name : names) {
            const platform::Rect drawn = Player::drawnBox(platform::ui::seekByName(page.get(), name));
            EXPECT_TRUE(box.contains({drawn.minX(), drawn.minY()}) && box.contains({drawn.maxX(), drawn.maxY()}))
                << name;
        }
        page->removeFromParent();
    }
}

TEST(MapWaysOut, AGateWithoutItsKeyCannotBeEnteredAndWithItOpensTheGateScreen) {
    GameSession game;
    ASSERT_TRUE(departFromManor(game, 20, 1));
    data::Stage::getInstance()->addUserStage(110201);
    ASSERT_EQ(1, data::Crusade::getInstance()->depart(110201));
    game.restart();
    ASSERT_TRUE(waitForMap(20));
    Player::stepSeconds(6);
    data::Crusade *crusade = data::Crusade::getInstance();
    crusade->encounterSwitch = false;
    auto gate = [](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 100301; };
    walk(pathTo(gate));
    ASSERT_EQ("星门", shownText("title").substr(0, std::string("星门").size()));
    // No key: the question has no way in, and says which key it wants.
    EXPECT_EQ(nullptr, Player::find("enterBtnArea"));
    EXPECT_NEAR(Player::window().midX(), Player::centreOf(Player::find("quitBtnArea")).x, 1);
    EXPECT_EQ("需要钥匙: 星门钥匙 x1", shownText("keyNote"));
    ASSERT_TRUE(Player::tap("quitBtnArea"));
    Player::stepSeconds(0.3f);

    // With the key at home (it takes no room, so the manor's stock pays it), stepping on again lets the party in.
    data::Item::getInstance()->userItemPlus(119006, 1);
    tapBesideParty(0);
    Player::stepSeconds(1.3f);
    tapBesideParty(180);
    Player::stepSeconds(1.3f);
    ASSERT_NE(nullptr, Player::find("enterBtnArea"));
    EXPECT_EQ("", shownText("keyNote"));
    ASSERT_TRUE(Player::tap("enterBtnArea"));
    Player::stepSeconds(0.3f);
    // The question gives way to the gate's own screen (its list of open stages).
    EXPECT_EQ(nullptr, Player::find(CrusadeMapPopupManager::ASK_POP_NAME));
    EXPECT_NE(nullptr, Player::find("bottomMask"));
    // The question only opens the gate's screen; that screen enters the field (and takes the key).
    EXPECT_EQ(1, data::Item::getInstance()->getUserItemAmountByIID(119006));
}
