// Passing a gate: the keys and the move are one change of the save.
#include "Classes/data/Crusade.h"

#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Stage.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

using data::Crusade;
using testing_support::TempSave;

namespace {

constexpr int RUST = 110201;
constexpr int MARSH = 110301;
constexpr int GATE = 100301;
constexpr int KEY = 119006;

// Walks the map line by line and moves onto the first cell whose fid is GATE, then stops looking.
// FAIL leaves only this helper: the test that called it runs on with the failure recorded.
void standOnGate() {
    for (const platform::Variant &line : Crusade::getInstance()->getStageMap())
        for (const platform::Variant &cell : line.asList())
            if (cell.get("fid").asInt() == GATE) {
                Crusade::getInstance()->move(cell.get("x").asInt(), cell.get("y").asInt(), true,
                                             data::Guid::getInstance()->expeditionLessons());
                return;
            }
    FAIL() << "no gate on the stage";
}

} // namespace

// Dumps the four tables the passage could touch, makes one late write fail and expects the
// identical dump afterwards. The getters are checked too, so what the object reports has to agree
// with the save.
TEST(CrusadeGate, AMoveTheSaveRefusesKeepsTheKey) {
    TempSave save({}, TempSave::Fill::Shipped);
    Crusade *crusade = Crusade::getInstance();
    // The key must be in stock before it can be loaded, and loaded before the departure, since
    // packageIn takes nothing more under way.
    data::Item::getInstance()->userItemPlus(KEY, 1);
    ASSERT_EQ(0, crusade->packageIn(KEY, 1));
    data::Stage::getInstance()->addUserStage(MARSH);
    ASSERT_EQ(1, crusade->depart(RUST));
    standOnGate();
    const int x = crusade->getX(), y = crusade->getY();
    const std::string before = save.dumpAll({"user_crusade", "user_crusade_package", "user_item", "user_stage_map"});
    // The stage is written after the key is paid: that write fails.
    ASSERT_TRUE(save.refuseWrites("BEFORE UPDATE OF sid ON user_crusade"));

    EXPECT_EQ(-1, crusade->passGate(MARSH));
    EXPECT_EQ(before, save.dumpAll({"user_crusade", "user_crusade_package", "user_item", "user_stage_map"}));
    EXPECT_EQ(RUST, crusade->getSid());
    EXPECT_EQ(x, crusade->getX());
    EXPECT_EQ(y, crusade->getY());
    EXPECT_EQ(1, crusade->getPackageCurrent(KEY));
}

// No departure comes first: passGate has to answer -1 and must not start an expedition by itself.
TEST(CrusadeGate, NoExpeditionUnderWayGoesNowhere) {
    TempSave save({}, TempSave::Fill::Shipped);
    data::Stage::getInstance()->addUserStage(MARSH);
    EXPECT_EQ(-1, Crusade::getInstance()->passGate(MARSH));
    EXPECT_EQ(0, Crusade::getInstance()->getUserCrusadeWithoutInit().get("depart").asInt());
}
