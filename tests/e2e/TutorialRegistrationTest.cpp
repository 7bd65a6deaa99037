// Every button the tutorial's step table points at is one its screen registers, so a renamed or dropped
// widget fails here rather than leaving a new player with a finger on nothing.
#include "tests/e2e/GameSession.h"
#include "tests/e2e/GrownManor.h"
#include "tests/e2e/TutorialWalk.h"

#include "Classes/crusade/BattleChoice.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Role.h"
#include "Classes/data/Task.h"
#include "Classes/guide/Guide.h"
#include "Classes/guide/GuideSteps.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/RecruitAsk.h"
#include "Classes/manor/Sudden.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/testing/Player.h"

#include <algorithm>
#include <set>

using platform::testing::Player;
using namespace testing_support;

namespace {

// The buttons a step names, by screen (a finger on "the last registered" names none in particular).
std::map<int, std::set<int>> namedButtons() {
    std::map<int, std::set<int>> named;
    using guide_steps::Op;
    for (const guide_steps::Row &row : guide_steps::table())
        for (const guide_steps::Action &a : row.actions)
            if ((a.op == Op::Finger || a.op == Op::FingerIfThere || a.op == Op::RationsFinger ||
                 a.op == Op::BattleFinger) &&
                a.arg != 0)
                named[row.screen].insert(a.arg);
    return named;
}

void expectRegistered(int screen) {
    const std::map<int, std::set<int>> named = namedButtons();
    const auto wanted = named.find(screen);
    const auto &ever = Guide::registeredEver();
    const auto found = ever.find(screen);
    // The map's lessons point at the party and its tips, not at registered buttons.
    if (wanted == named.end() && screen == tutorial::CRUSADE_MAP) return;
    ASSERT_NE(ever.end(), found) << "screen " << screen << " registered nothing";
    if (wanted == named.end()) return;
    for (int id : wanted->second)
        EXPECT_NE(found->second.end(), std::find(found->second.begin(), found->second.end(), id))
            << "screen " << screen << " does not register button " << id;
}

TEST_F(GrownManorTest, EveryManorStepNamesAButtonItsScreenRegisters) {
    start("INSERT OR REPLACE INTO user_role (uid, rid, amount, dead) VALUES (1, 110001, 1, 0);");
    Manor *manor = Manor::getInstance(GoManorType::kFetch);
    for (int layer : {Manor::BUILD, Manor::COLLECTION, Manor::WAREHOUSE, Manor::HERO, Manor::VENTURE}) {
        manor->showLayer(layer);
        Player::stepSeconds(1);
        manor->showLayer(Manor::MAIN);
        Player::stepSeconds(1);
    }
    auto popup = RecruitAsk::create(data::Role::getInstance()->getRoleByRID(110001).asMap());
    ASSERT_TRUE(popup);
    platform::Director::getInstance()->getRunningScene()->addChild(popup, 55);
    for (int screen : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(screen);
        expectRegistered(screen);
    }
}

// The expedition's screens are built as a new player meets them, by following the finger from a fresh save
// through the first battle to the shelter (whose question is the field popup); the battle's choice and a sudden
// event are opened where they would come up.
TEST(TutorialRegistration, EveryExpeditionAndBattleStepNamesAButtonItsScreenRegisters) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    ASSERT_TRUE(followUntil(
        game,
        [] {
            data::Guid *guid = data::Guid::getInstance();
            return guid->getStepByGuidId(110123) >= guid->getMaxStepByGuidId(110123) &&
                   guid->getStepByGuidId(110124) >= guid->getMaxStepByGuidId(110124) &&
                   guid->getStepByGuidId(110125) >= guid->getMaxStepByGuidId(110125);
        },
        log, 7200))
        << log.stuck;
    platform::Scene *scene = platform::Director::getInstance()->getRunningScene();
    scene->addChild(BattleChoice::create(), 55);
    auto sudden = Sudden::create(data::Task::getInstance()->getTaskByTID(160301).asMap());
    ASSERT_TRUE(sudden);
    scene->addChild(sudden, 70);
    for (int screen = tutorial::MANOR_MAIN; screen <= tutorial::SUDDEN; ++screen) {
        SCOPED_TRACE(screen);
        expectRegistered(screen);
    }
    // The battle's skills are handed over as its skill buttons, not registered: the finger found them.
    EXPECT_TRUE(Guide::missedFingers().empty()) << ::testing::PrintToString(Guide::missedFingers());
}

} // namespace
