// An expedition played headless as a player plays it: loading the party and the supplies on the preparation
// panel, departing, walking the first stage while the fog lifts, a field's question, a fight and its spoils,
// and the way home; what the screen shows is checked against what save.db then holds.
#include "tests/Classes/crusade/CrusadeScreenFixture.h"
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"
#include "tests/e2e/SavePrep.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/crusade/SettlementLayer.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Stage.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/TMXTiledMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>

using platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int FOOD = 110104;
constexpr int FIRST_STAGE = 110101;

class AnExpedition : public ::testing::Test {
  protected:
    void departWith(int food, int heroes = 2) { ASSERT_TRUE(departFromManor(game, food, heroes)); }

    GameSession game;
};

} // namespace

TEST_F(AnExpedition, DepartsWithTwoHeroesAndTheLoadedRations) {
    departWith(5);
    data::Crusade *crusade = data::Crusade::getInstance();
    EXPECT_EQ(1, crusade->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
    EXPECT_EQ(FIRST_STAGE, crusade->getSid());
    EXPECT_EQ(2, crusade->getCarriageCurrent());
    EXPECT_EQ(5, crusade->getPackageCurrent(FOOD));
    // The five loaded rations left the manor (which kept the other five).
    EXPECT_EQ(5, data::Item::getInstance()->getUserItemAmountByIID(FOOD));
    EXPECT_EQ("荒芜星野", shownText("mapname"));
    EXPECT_EQ("5", shownText("breadnum"));
    screenshot("map");
    const platform::VariantMap portal = data::Stage::getInstance()->getPortal(FIRST_STAGE).asMap();
    EXPECT_EQ(portal.at("x").asString() + "," + portal.at("y").asString(), shownText("partyCell"));
}

namespace {

// The colour the player sees at a point of the window (design coordinates, y up); black when nothing is drawn.
platform::Color4B seenAt(platform::Vec2 at) {
    platform::Color4B seen{0, 0, 0, 0};
    SDL_Surface *surface = platform::Screenshot::capture(1.0f);
    if (!surface) return seen;
    const int x = static_cast<int>(at.x), y = surface->h - 1 - static_cast<int>(at.y);
    if (x >= 0 && y >= 0 && x < surface->w && y < surface->h) {
        const auto *row = static_cast<const std::uint8_t *>(surface->pixels) + y * surface->pitch;
        SDL_GetRGBA(reinterpret_cast<const std::uint32_t *>(row)[x], surface->format, &seen.r, &seen.g, &seen.b,
                    &seen.a);
    }
    SDL_FreeSurface(surface);
    return seen;
}

} // namespace

// Panned as far as it goes, the stage ends in a frame with space beyond it, not in a black hole.
TEST_F(AnExpedition, TheStagesEdgeIsFramedWithSpaceBeyondIt) {
    departWith(5);
    for (int i = 0; i < 8; ++i)
        Player::dragAt({800, 300}, -600, 500, 12);
    Player::stepSeconds(0.5f);
    screenshot("map-edge");
    platform::ui::TMXTiledMap *tiles = CrusadeMap::current()->getTiledMap();
    const platform::Size size = tiles->getContentSize();
    const platform::Vec2 corner = tiles->convertToWorldSpace({size.width, 0});
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    ASSERT_LT(corner.x, window.width - 200) << "the east edge is on screen";
    ASSERT_GT(corner.y, 200) << "and the south edge";
    auto lit = [](platform::Color4B c) { return c.r + c.g + c.b > 40; };
    // The frame just outside the last tiles, east and south.
    const platform::Color4B frameEast = seenAt({corner.x + 4, (corner.y + window.height) / 2});
    const platform::Color4B frameSouth = seenAt({corner.x / 2, corner.y - 4});
    EXPECT_GT(frameEast.r, frameEast.b + 60) << "a gold line";
    EXPECT_GT(frameSouth.r, frameSouth.b + 60) << "a gold line";
    // Beyond the frame and the fog's fringe, space: dark blue, never black.
    const platform::Color4B beyond = seenAt({corner.x + 150, corner.y - 150});
    EXPECT_TRUE(lit(beyond)) << int(beyond.r) << "," << int(beyond.g) << "," << int(beyond.b);
    EXPECT_GT(beyond.b, beyond.r);
}

TEST_F(AnExpedition, WalkingEatsARationPerOpenStepAndLiftsTheFogTheSaveRecords) {
    departWith(8);
    data::Crusade *crusade = data::Crusade::getInstance();
    // No roaming monsters on this walk (the developer console's switch), so each step is an open one.
    crusade->encounterSwitch = false;
    // Four steps over empty cells to a cell just outside the clear square around the portal.
    const std::vector<float> path = pathTo(
        [](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 0 && cell.at("fog").asInt() == 1; });
    ASSERT_FALSE(path.empty());
    walk(path);
    const int steps = static_cast<int>(path.size());
    EXPECT_EQ(8 - steps, crusade->getPackageCurrent(FOOD));
    EXPECT_EQ(std::to_string(8 - steps), shownText("breadnum"));
    EXPECT_EQ(std::to_string(crusade->getX()) + "," + std::to_string(crusade->getY()), shownText("partyCell"));
    EXPECT_EQ("探索度:0", shownText("scandegree"));
    screenshot("map-fog");

    // The fog the save holds is the fog the map draws: lifted around the party, thick two cells beyond.
    CrusadeMap *map = CrusadeMap::current();
    ASSERT_NE(nullptr, map);
    platform::ui::TMXLayer *fog = map->getTiledMap()->getLayer("fogLayer");
    const int height = static_cast<int>(map->getTiledMap()->getMapSize().height);
    int lifted = 0, thick = 0;
    for (const platform::Variant &row : crusade->getStageMap())
        for (const platform::Variant &c : row.asList()) {
            const platform::VariantMap &cell = c.asMap();
            const int x = cell.at("x").asInt(), y = cell.at("y").asInt();
            const std::uint32_t gid = fog->getTileGIDAt({static_cast<float>(x), static_cast<float>(height - 1 - y)});
            const platform::VariantMap saved =
                data::Stage::getInstance()->getStageMapByCoord(FIRST_STAGE, x, y).asMap();
            if (saved.at("fog").asInt() == 1) {
                ++thick;
                EXPECT_EQ(static_cast<std::uint32_t>(fog->firstGid()), gid) << x << "," << y;
            } else {
                ++lifted;
                EXPECT_NE(static_cast<std::uint32_t>(fog->firstGid()), gid) << x << "," << y;
            }
            if (std::abs(x - crusade->getX()) <= 1 && std::abs(y - crusade->getY()) <= 1) {
                EXPECT_EQ(0, saved.at("fog").asInt()) << x << "," << y;
            }
        }
    EXPECT_GT(lifted, 81);
    EXPECT_GT(thick, 0);
}

namespace {

// The rows a list on the spoils screen shows: item name to count.
std::map<std::string, int> shownRows(const std::string &list) {
    std::map<std::string, int> rows;
    platform::Node *view = Player::find(list);
    if (!view) return rows;
    std::function<void(platform::Node *)> visit = [&](platform::Node *n) {
        if (!n->isVisible()) return;
        if (dynamic_cast<SettlementLayer::ListItem *>(n)) {
            rows[Player::textOf(platform::ui::seekByName(n, "name"))] =
                std::atoi(Player::textOf(platform::ui::seekByName(n, "number")).c_str());
            return;
        }
        for (const platform::NodePtr &c : n->getChildren())
            visit(c.get());
    };
    visit(view);
    return rows;
}

std::map<std::string, int> spoilsInSave() {
    std::map<std::string, int> rows;
    for (const platform::Variant &v : data::Crusade::getInstance()->getDrops().asList())
        rows[v.asMap().at("name").asString()] = v.asMap().at("amount").asInt();
    return rows;
}

int packOf(const std::string &name) {
    for (const platform::Variant &v : data::Crusade::getInstance()->getPackage(true).asList())
        if (v.asMap().at("name").asString() == name) return v.asMap().at("current").asInt();
    return 0;
}

platform::Node *firstRow(const std::string &list) {
    return testing_support::firstShown(
        Player::find(list), [](platform::Node *n) { return dynamic_cast<SettlementLayer::ListItem *>(n) != nullptr; });
}

} // namespace

TEST_F(AnExpedition, AShelterAsksToBeEnteredAndItsSpoilsGoHomeInThePack) {
    departWith(15);
    data::Crusade *crusade = data::Crusade::getInstance();
    crusade->encounterSwitch = false;
    const std::vector<float> path =
        pathTo([](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 110102; });
    ASSERT_FALSE(path.empty());
    ASSERT_LE(path.size(), 15u);
    walk(path);

    // The field's question, with its greeting.
    ASSERT_NE(nullptr, Player::find(CrusadeMapPopupManager::ASK_POP_NAME));
    EXPECT_EQ("避难所", shownText("title"));
    screenshot("field-entry");
    ASSERT_TRUE(Player::tap("enterBtnArea"));
    Player::stepSeconds(1);

    // Its rewards wait on the spoils screen, and the spoils table holds the same.
    ASSERT_NE(nullptr, Player::find("droplist"));
    const std::map<std::string, int> spoils = spoilsInSave();
    ASSERT_FALSE(spoils.empty());
    std::map<std::string, int> iidOf;
    for (const platform::Variant &v : crusade->getDrops().asList())
        iidOf[v.asMap().at("name").asString()] = v.asMap().at("iid").asInt();
    EXPECT_EQ(spoils, shownRows("droplist"));
    screenshot("settlement");

    // One tap moves one unit, and the save moves it with the screen.
    platform::Node *row = firstRow("droplist");
    ASSERT_NE(nullptr, row);
    const std::string first = Player::textOf(platform::ui::seekByName(row, "name"));
    const int packBefore = packOf(first);
    Player::tapAt(Player::centreOf(row));
    Player::stepFrames(2);
    EXPECT_EQ(packBefore + 1, packOf(first));
    EXPECT_EQ(spoils.at(first) - (spoils.at(first) > 1 ? 1 : spoils.at(first)), spoilsInSave()[first]);
    EXPECT_EQ(spoilsInSave(), shownRows("droplist"));

    // Take all, close, and go home without a go-home item.
    ASSERT_TRUE(Player::tap("getallArea"));
    Player::stepFrames(2);
    std::map<std::string, int> packed;
    for (const auto &[name, n] : spoils)
        packed[name] = packOf(name);
    ASSERT_TRUE(Player::tap("shutdownArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(nullptr, Player::find("droplist"));
    EXPECT_TRUE(crusade->getDrops().asList().empty());

    std::map<std::string, int> home;
    data::Item *item = data::Item::getInstance();
    for (const auto &[name, iid] : iidOf)
        home[name] = item->getUserItemAmountByIID(iid);
    ASSERT_TRUE(Player::tap("gohomeBtnArea"));
    Player::stepSeconds(0.3f);
    ASSERT_NE(nullptr, Player::find("purchasePanel"));
    screenshot("goback-ask");
    ASSERT_TRUE(Player::tap("sureBtnArea"));
    ASSERT_TRUE(waitForManor());
    EXPECT_EQ(0, crusade->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
    for (const auto &[name, before] : home)
        EXPECT_EQ(before + packed[name], item->getUserItemAmountByIID(iidOf[name])) << name;
}

TEST_F(AnExpedition, ALairAsksForEachRoundAndItsFightEndsOnTheSpoilsScreen) {
    // A commander, strong enough to take the lair's first round.
    ASSERT_TRUE(departFromManor(game, 15, 1, 110805));
    data::Crusade *crusade = data::Crusade::getInstance();
    crusade->encounterSwitch = false;
    const std::vector<float> path =
        pathTo([](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 201101; });
    ASSERT_FALSE(path.empty());
    walk(path);
    const int x = crusade->getX(), y = crusade->getY();
    ASSERT_EQ("荒芜巢穴", shownText("title"));
    ASSERT_TRUE(Player::tap("enterBtnArea"));
    Player::stepSeconds(0.3f);
    // The fight question names the round about to be fought.
    EXPECT_EQ("荒芜巢穴第1层  ", shownText("title"));
    EXPECT_EQ("  战斗  ", shownText("Text_1"));
    ASSERT_TRUE(Player::tap("enterBtnArea"));
    // The encounter raises the battle; with the automatic fight on, it is won and ends on the spoils screen.
    Player::stepSeconds(1);
    ASSERT_NE(nullptr, Player::find("BattleLayer"));
    auto *automatic = dynamic_cast<platform::ui::CheckBox *>(Player::find("autoBtn"));
    if (automatic && !automatic->isSelected()) Player::tap("autoBtn");
    for (int i = 0; i < 180 * 4 && !Player::find("droplist") && !Player::find("ManorMainLayer"); ++i)
        Player::stepSeconds(0.25f);
    ASSERT_NE(nullptr, Player::find("droplist")) << Player::dump();
    EXPECT_EQ(spoilsInSave(), shownRows("droplist"));
    ASSERT_TRUE(Player::tap("getallArea"));
    ASSERT_TRUE(Player::tap("shutdownArea"));
    Player::stepSeconds(0.5f);
    // The round is won; the next round's question follows the spoils, and leaving gives the field up.
    EXPECT_EQ("荒芜巢穴第2层  ", shownText("title"));
    EXPECT_EQ(1, data::Stage::getInstance()->getStageMapByCoord(FIRST_STAGE, x, y).asMap().at("round").asInt());
    ASSERT_TRUE(Player::tap("quitBtnArea"));
    ASSERT_TRUE(waitForMap());
    EXPECT_EQ(0, data::Stage::getInstance()->getStageMapByCoord(FIRST_STAGE, x, y).asMap().at("round").asInt());
    EXPECT_EQ("", shownText("title"));
    EXPECT_TRUE(CrusadeMap::current()->isTouchEnabled());
}

TEST_F(AnExpedition, ARestartOnThePortalRightAfterSettingOutKeepsTheExpedition) {
    departWith(5);
    const std::string cell = shownText("partyCell");
    game.restart();
    ASSERT_TRUE(waitForMap(20));
    Player::stepSeconds(2);
    // The portal takes a party home only when it steps onto it, not when the game opens the map on it.
    data::Crusade *crusade = data::Crusade::getInstance();
    EXPECT_EQ(1, crusade->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
    EXPECT_EQ(cell, shownText("partyCell"));
    EXPECT_EQ(5, crusade->getPackageCurrent(FOOD));
    EXPECT_NE(nullptr, CrusadeMap::current());
}

namespace {

// A manor with three recruits and ten rations at home (opened anew, as a player comes back to it), on the
// expedition panel.
void openPanelReadyToLoad(GameSession &game) {
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    openExpedition(3, 10);
    game.restart();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
    swipeToVenture();
}

} // namespace

TEST(ExpeditionPanel, ATapThatLandsAsThePartyLeavesChangesNeitherThePartyNorThePack) {
    // A tap on plus or minus takes effect as its highlight fades (0.3 s): a departure tapped in that moment
    // leaves first, and the late tap finds the party gone.
    struct Case {
        const char *name;
        const char *row, *button;
        const char *tip; // the refusal the panel shows, or null for none
    };
    const Case cases[] = {
        {"plus on a hero", "星际新兵", "increaseBtnArea", "没有更多"},
        {"minus on a hero", "星际新兵", "decreaseBtnArea", nullptr},
        {"plus on the rations", "太空能量", "increaseBtnArea", "没有更多资源了"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        ASSERT_NO_FATAL_FAILURE(openPanelReadyToLoad(game));
        for (const char *row : {"太空能量", "太空能量", "星际新兵"}) {
            ASSERT_TRUE(tapInRow(rowNamed("ventureLayer", row), "increaseBtnArea")) << row;
            Player::stepSeconds(0.4f);
        }
        ASSERT_TRUE(tapInRow(rowNamed("ventureLayer", c.row), c.button));
        ASSERT_TRUE(Player::tap("crusadeBtnArea"));
        bool tipped = false;
        for (int i = 0; i < 64 && !tipped; ++i) {
            Player::stepFrames(1);
            const std::vector<std::string> tips = shownTexts("tipText");
            tipped = c.tip && std::find(tips.begin(), tips.end(), c.tip) != tips.end();
        }
        EXPECT_EQ(c.tip != nullptr, tipped);
        ASSERT_TRUE(waitForMap());
        data::Crusade *crusade = data::Crusade::getInstance();
        EXPECT_EQ(1, crusade->getCarriageCurrent());
        EXPECT_EQ(2, crusade->getPackageCurrent(FOOD));
        game.stop();
        EXPECT_EQ(1, fromTheSave(game.saveFile(), "SELECT SUM(amount) FROM user_crusade_carriage"));
        EXPECT_EQ(2, fromTheSave(game.saveFile(), "SELECT amount FROM user_crusade_package WHERE iid = 110104"));
        EXPECT_EQ(8, fromTheSave(game.saveFile(), "SELECT amount FROM user_item WHERE iid = 110104"));
    }
}

TEST(ExpeditionPanel, QuickTapsOnPlusEachLoadOne) {
    // Each tap's step waits for its highlight to fade (0.3 s); a player tapping faster than that lost every tap
    // but the last, and a lesson waiting for its rations never moved.
    GameSession game;
    ASSERT_NO_FATAL_FAILURE(openPanelReadyToLoad(game));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tapInRow(rowNamed("ventureLayer", "太空能量"), "increaseBtnArea"));
        Player::stepSeconds(0.125f);
    }
    Player::stepSeconds(0.5f);
    EXPECT_EQ(5, data::Crusade::getInstance()->getPackageCurrent(FOOD));
    game.stop();
    EXPECT_EQ(5, fromTheSave(game.saveFile(), "SELECT amount FROM user_crusade_package WHERE iid = 110104"));
}
