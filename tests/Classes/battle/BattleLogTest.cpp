// A seeded battle gives the same record of every hit, miss, skill and heal, frame by frame, on every run; a
// small fixed battle is compared with its stored record (MANOR_WRITE_BATTLE_LOG=1 writes it anew).
#include "tests/Classes/battle/BattleFixture.h"

#include "Classes/battle/BattleController.h"
#include "Classes/battle/BattleLayer.h"
#include "platform/base/Random.h"
#include "platform/testing/Player.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using testing_support::BattleScene;

namespace {

const std::string kStored = std::string(MANOR_FIXTURES_DIR) + "/battle/small_battle.log";

// A ranger (weakens) and a blaster (lasting damage) of the shipped heroes against a roaming monster of the
// first stage, auto battle, seed 17, played to its end.
std::string playSmallBattle() {
    BattleScene battle({{110202, 1}, {110401, 1}});
    platform::Random::shared().seed(17);
    BattleLayer *layer = battle.open(BattleScene::monster(72, 9, 10 / 3.2f, 0.62f, 110102));
    EXPECT_NE(nullptr, layer);
    if (!layer) return "";
    const platform::NodePtr keep = layer->self();
    BattleController *controller = layer->getController();
    for (int i = 0; i < 64 * 120 && controller->getOutcome() == BattleController::Outcome::None; ++i)
        platform::testing::Player::stepFrames(1);
    EXPECT_NE(BattleController::Outcome::None, controller->getOutcome());
    return controller->logText();
}

std::string readFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(BattleLog, ASeededBattleIsTheSameOnEveryRun) {
    const std::string first = playSmallBattle();
    const std::string second = playSmallBattle();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(std::string::npos, first.find(" skill 2 110201")) << first;
    EXPECT_NE(std::string::npos, first.find(" miss_")) << first;
    if (std::getenv("MANOR_WRITE_BATTLE_LOG")) std::ofstream(kStored) << first;
    EXPECT_EQ(readFile(kStored), first);
}
