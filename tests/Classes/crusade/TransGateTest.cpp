// The gate screen: which stages it offers, passing with the gate's key, a refusal that pays nothing, and the
// closing row.
#include "tests/Classes/crusade/CrusadeScreenFixture.h"

#include "Classes/crusade/TransGate.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Stage.h"
#include "Classes/shell/Navigator.h"
#include "ScreenRegistry.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <vector>

using platform::testing::Player;
using testing_support::OnExpedition;
using testing_support::rowsOf;
using testing_support::tapIn;
using testing_support::textIn;
using testing_support::tipsShown;

namespace {

constexpr int RUST = 110201;  // has a gate
constexpr int MARSH = 110301; // has a gate
constexpr int FIRST = 110101; // open from the start
constexpr int GATE = 100301;
constexpr int KEY = 119006; // space 0: may also be paid from the manor
constexpr int FOOD = 110104;

data::Crusade *crusade() { return data::Crusade::getInstance(); }

// The head row has no name and comes back as "", and the closing row's label counts as a name too,
// so an expected list has to include both.
std::vector<std::string> rowNames(platform::Node *screen) {
    std::vector<std::string> names;
    for (platform::ui::Widget *row : rowsOf(screen))
        names.push_back(textIn(row, "name"));
    return names;
}

// Puts a party on the rust belt's gate with the gate screen up. Each test calls open() first,
// since trip and screen are null until then. Afterwards a passage made through the screen shows as
// a stage id in opened, while the payment is read from the pack, the home stock or the save.
class AtTheGate : public ::testing::Test {
  protected:
    void open(std::initializer_list<std::pair<int, int>> pack) {
        trip = std::make_unique<OnExpedition>(RUST, pack);
        data::Stage::getInstance()->addUserStage(MARSH);
        ASSERT_TRUE(trip->standOn(GATE));
        // The map route is swapped for a recorder that returns an empty scene, so a tap that lets
        // the party through can be checked without building a real map.
        Navigator::routes().mapScene = [this](int sid, bool) {
            opened.push_back(sid);
            return platform::Scene::create();
        };
        screen = TransGate::create();
        ASSERT_TRUE(screen);
        trip->show(screen);
    }
    // The recorder set in open() captures this fixture, so it must not stay in the routes once the
    // test object is gone.
    void TearDown() override { registerRoutes(); }
    // The row leading to the marsh: after the head row, the first stage and the rust belt's own row is left out.
    platform::ui::Widget *marshRow() { return rowsOf(screen.get()).at(2); }

    // Members are destroyed in reverse order of declaration, so the scene outlives the test's own
    // hold on the screen.
    std::unique_ptr<OnExpedition> trip;
    std::shared_ptr<TransGate> screen;
    std::vector<int> opened;
};

} // namespace

TEST(TransGate, OffersEveryOpenStageButTheOneThePartyIsOn) {
    struct Case {
        const char *name;
        std::vector<int> alsoOpen;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"only the current stage open", {}, {"", "荒芜星野", "  取消  "}},
        {"current stage between others", {MARSH}, {"", "荒芜星野", "翡翠沼星", "  取消  "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new expedition for each case starts from a fresh save, so a stage opened for one case
        // cannot show up in another's rows.
        OnExpedition trip(RUST);
        for (int sid : c.alsoOpen)
            data::Stage::getInstance()->addUserStage(sid);
        auto screen = TransGate::create();
        ASSERT_TRUE(screen);
        trip.show(screen);
        EXPECT_EQ(c.rows, rowNames(screen.get()));
    }
}

TEST_F(AtTheGate, TheKeyIsPaidAndThePartyStandsOnTheChosenStagesPortal) {
    open({{FOOD, 5}, {KEY, 1}});
    ASSERT_TRUE(tapIn(marshRow(), "btnback"));
    EXPECT_EQ(std::vector<int>{MARSH}, opened);
    const platform::Variant record = crusade()->getUserCrusadeWithoutInit();
    EXPECT_EQ(MARSH, record.get("sid").asInt());
    // The expected cell comes from the stage data instead of fixed numbers, so the check follows
    // the marsh's portal wherever the map places it.
    const platform::Variant portal = data::Stage::getInstance()->getPortal(MARSH);
    EXPECT_EQ(portal.get("x").asInt(), record.get("x").asInt());
    EXPECT_EQ(portal.get("y").asInt(), record.get("y").asInt());
    EXPECT_EQ(0, crusade()->getPackageCurrent(KEY));
    EXPECT_EQ(5, crusade()->getPackageCurrent(FOOD)) << "a gate charges no supplies again";
}

TEST_F(AtTheGate, WithoutTheKeyNothingIsPaidAndThePartyStays) {
    open({{FOOD, 5}});
    const platform::Variant before = crusade()->getUserCrusadeWithoutInit();
    // These tables are dumped before the tap and compared whole afterwards, so a key taken from
    // the pack or from home, a moved party or a changed map row would each show as a difference.
    const std::string save =
        trip->save.dumpAll({"user_crusade", "user_crusade_package", "user_item", "user_stage_map"});
    ASSERT_TRUE(tapIn(marshRow(), "btnback"));
    // Gives the tip time to come out. The comparison below also requires it to be the only one.
    Player::stepSeconds(0.6f);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(std::vector<std::string>{"星门钥匙不足，星门没有开启"}, tipsShown());
    EXPECT_EQ(save, trip->save.dumpAll({"user_crusade", "user_crusade_package", "user_item", "user_stage_map"}));
    EXPECT_NE(nullptr, screen->getParent()) << "the player may still close the screen";
}

TEST_F(AtTheGate, AGatePassedOnceAsksForNoKeyAgain) {
    open({{FOOD, 5}, {KEY, 1}});
    ASSERT_TRUE(tapIn(marshRow(), "btnback"));
    ASSERT_EQ(1u, opened.size());
    // The first passage used up the packed key. With the home stock emptied as well, nothing is
    // left to pay with, so the 0 below is a refusal for want of a key.
    trip->save.setStock(KEY, 0);
    // The marsh's own gate asks for its key first.
    ASSERT_TRUE(trip->standOn(GATE));
    EXPECT_EQ(0, crusade()->passGate(RUST));
    EXPECT_EQ(MARSH, crusade()->getSid());
    // This single key pays the marsh's gate and the stock falls from 1 back to 0, so the last
    // passGate() has to succeed with no key at all.
    data::Item::getInstance()->userItemPlus(KEY, 1);
    ASSERT_EQ(1, crusade()->passGate(RUST));
    EXPECT_EQ(0, data::Item::getInstance()->getUserItemAmountByIID(KEY)) << "a key that takes no room, paid at home";
    ASSERT_TRUE(trip->standOn(GATE));
    EXPECT_EQ(1, crusade()->passGate(MARSH)) << "the rust belt's gate was paid the first time";
}

TEST_F(AtTheGate, TheClosingRowClosesTheScreenAndGoesNowhere) {
    open({{KEY, 1}});
    ASSERT_TRUE(tapIn(rowsOf(screen.get()).back(), "btnback"));
    Player::stepFrames(1);
    // The test's shared pointer keeps the screen alive after its removal, so the missing parent
    // can still be read.
    EXPECT_EQ(nullptr, screen->getParent());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(1, crusade()->getPackageCurrent(KEY));
}
