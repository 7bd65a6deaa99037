// A new player led through the tutorial by the finger alone: every tap goes where the finger points, every
// tip is read, nothing else is touched.
#include "tests/e2e/GameSession.h"
#include "tests/e2e/SavePrep.h"
#include "tests/e2e/TutorialWalk.h"

#include "Classes/data/Guid.h"
#include "Classes/guide/Guide.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using namespace testing_support;

namespace {

bool groupDone(int gid) {
    return data::Guid::getInstance()->getStepByGuidId(gid) >= data::Guid::getInstance()->getMaxStepByGuidId(gid);
}

TEST(TheTutorial, AFreshSaveFollowsTheFingerThroughTheOpeningLessons) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    // The mint, the first build, the collection and the warehouse.
    ASSERT_TRUE(followUntil(
        game, [] { return groupDone(110104); }, log, 600))
        << log.stuck;
    EXPECT_TRUE(Guide::missedFingers().empty());
    game.stop();
    for (int gid : {110101, 110102, 110103, 110104})
        EXPECT_EQ(fromTheSave(game.saveFile(), "SELECT tstep FROM user_guid WHERE gid = " + std::to_string(gid)),
                  fromTheSave(game.saveFile(), "SELECT cstep FROM user_guid WHERE gid = " + std::to_string(gid)))
            << gid;
}

} // namespace
