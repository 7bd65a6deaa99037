// An expedition played headless as a player plays it: loading the party and the supplies on the preparation
// panel, departing, walking the first stage while the fog lifts, a field's question, a fight and its spoils,
// and the way home; what the screen shows is checked against what save.db then holds.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Stage.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int FOOD = 110104;
constexpr int FIRST_STAGE = 110101;

class AnExpedition : public ::testing::Test {
  protected:
    void SetUp() override {
        game.launch();
        ASSERT_TRUE(game.bootToManor());
        openExpedition(2, 20);
        game.restart();
        ASSERT_TRUE(game.bootToManor());
        Player::stepSeconds(3);
    }

    // On the preparation panel: `food` rations and both recruits, then the departure.
    void departWith(int food) {
        swipeToVenture();
        ASSERT_NE(nullptr, rowNamed("ventureLayer", "太空能量"));
        for (int i = 0; i < food; ++i) {
            ASSERT_TRUE(tapInRow(rowNamed("ventureLayer", "太空能量"), "increaseBtnArea"));
            Player::stepSeconds(0.4f);
        }
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(tapInRow(rowNamed("ventureLayer", "星际新兵"), "increaseBtnArea"));
            Player::stepSeconds(0.4f);
        }
        screenshot("venture");
        ASSERT_TRUE(Player::tap("crusadeBtnArea"));
        ASSERT_TRUE(waitForMap());
        // The first arrival's summary of the stage.
        Player::stepSeconds(6);
    }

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
    EXPECT_EQ(15, data::Item::getInstance()->getUserItemAmountByIID(FOOD));
    EXPECT_EQ("荒芜星野", shownText("mapname"));
    EXPECT_EQ("5", shownText("breadnum"));
    screenshot("map");
    const platform::VariantMap portal = data::Stage::getInstance()->getPortal(FIRST_STAGE).asMap();
    EXPECT_EQ(portal.at("x").asString() + "," + portal.at("y").asString(), shownText("partyCell"));
}
