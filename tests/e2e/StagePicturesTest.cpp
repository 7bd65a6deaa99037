// Every stage opens: its map with the party on it at arrival, and the battle against its guard (the monster of its
// guard lair) under the guard's name. Under MANOR_SCREENSHOTS both are painted for the documentation
// (scripts/screenshots).
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/crusade/MapBattleExits.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

using platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int FIRST_STAGE = 110101;
constexpr int STAGES = 12;
constexpr int FOOD = 110104;
constexpr int LARGEST_CARRIAGE = 110502;
// A team of each skill, so the battle's hero buttons show.
constexpr std::pair<int, int> TEAM[] = {{110102, 2}, {110202, 1}, {110302, 1}, {110401, 1}};

// Stage n (1 to 12) is 110101 + 100 (n - 1); its guard lair is 2NN301.
int stageId(int n) { return FIRST_STAGE + 100 * (n - 1); }
int guardLair(int n) { return 200000 + 1000 * n + 301; }

std::string pictureName(int n, const char *what) {
    char name[32];
    std::snprintf(name, sizeof name, "stage-%02d-%s", n, what);
    return name;
}

class StagePictures : public ::testing::TestWithParam<int> {
  protected:
    GameSession game;
};

} // namespace

TEST_P(StagePictures, TheMapWithThePartyAndTheGuardsBattle) {
    const int n = GetParam();
    const int sid = stageId(n);
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    openExpedition(0, 40);
    data::Crusade *crusade = data::Crusade::getInstance();
    data::Item::getInstance()->userItemPlus(LARGEST_CARRIAGE, 1);
    for (const auto &[rid, count] : TEAM) {
        for (int i = 0; i < count; ++i)
            data::Role::getInstance()->addRole(rid);
        ASSERT_EQ(0, crusade->carriageIn(rid, count)) << rid;
    }
    data::Stage::getInstance()->addUserStage(sid);
    ASSERT_EQ(0, crusade->packageIn(FOOD, 12));
    ASSERT_EQ(1, crusade->depart(sid));
    game.restart();
    ASSERT_TRUE(waitForMap(60));
    // The first arrival's summary of the stage is over.
    Player::stepSeconds(30);
    ASSERT_NE(nullptr, Player::find("partyCell"));
    EXPECT_EQ(data::Stage::getInstance()->getStageBySID(sid).asMap().at("name").asString(), shownText("mapname"));
    screenshot(pictureName(n, "map"));

    const platform::VariantMap guard = data::Stage::getInstance()->getFieldMonster(guardLair(n), 1).asMap();
    ASSERT_FALSE(guard.empty()) << guardLair(n);
    Navigator::toBattle(guard, map_battle::exits());
    // Past the scene's fade, the cool-down rings filling.
    Player::stepSeconds(4);
    ASSERT_NE(nullptr, Player::find("monstername"));
    EXPECT_EQ(guard.at("name").asString(), Player::textOf(Player::find("monstername")));
    screenshot(pictureName(n, "guard"));
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StagePictures, ::testing::Range(1, STAGES + 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Stage" + std::to_string(info.param);
                         });
