// The expedition map's fingers: which taps step where, what a drag and a pinch do, the walking lesson's rule,
// and the food label; driven through the touch routing on a real map after a real departure.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/data/Crusade.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/TMXTiledMap.h"
#include "platform/ui/TextBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using platform::testing::Player;
using namespace testing_support;

namespace {

// There is no check for a missing map, so call this only after a departure has put one up.
platform::ui::TMXTiledMap *tiles() { return CrusadeMap::current()->getTiledMap(); }

// Two fingers `spread` apart around the window's middle, moving until they are `to` apart.
void pinch(float spread, float to) {
    platform::Director *d = platform::Director::getInstance();
    const platform::Vec2 c{480, 690};
    // Each finger needs an id of its own, or the two touches would be taken for one.
    const int a = Player::nextTouchId(), b = Player::nextTouchId();
    d->dispatchTouchBegan(a, {c.x - spread / 2, c.y});
    d->dispatchTouchBegan(b, {c.x + spread / 2, c.y});
    for (int i = 1; i <= 10; ++i) {
        // The spread changes evenly over ten moves: from 50 to 1800 it grows by 175 a move, 225
        // after the first and 1800 after the last. Wide spreads give points left of zero, which is
        // fine as the touches go straight to the director.
        const float s = spread + (to - spread) * static_cast<float>(i) / 10.0f;
        // A frame passes before each pair of moves, so the map sees a gradual gesture and not one
        // jump.
        Player::stepFrames(1);
        d->dispatchTouchMoved(a, {c.x - s / 2, c.y});
        d->dispatchTouchMoved(b, {c.x + s / 2, c.y});
    }
    // The fingers lift where the last move left them, so letting go adds no movement.
    d->dispatchTouchEnded(a, {c.x - to / 2, c.y});
    d->dispatchTouchEnded(b, {c.x + to / 2, c.y});
}

} // namespace

TEST(CrusadeMapDirections, BoundsAreExclusiveAndTheLessonLeavesOnlySouth) {
    struct Case {
        float degrees;
        bool any;
        CrusadeMap::Direction expected;
    };
    // The diagonals 45, 135, -135 and -45 belong to no direction, though -44.9 is already east.
    // West lies across the turn from 179 to -179, so both signs must give it.
    const Case cases[] = {
        {30, true, CrusadeMap::EAST},   {-44.9f, true, CrusadeMap::EAST}, {45, true, CrusadeMap::NONE},
        {90, true, CrusadeMap::NORTH},  {135, true, CrusadeMap::NONE},    {179, true, CrusadeMap::WEST},
        {-179, true, CrusadeMap::WEST}, {-135, true, CrusadeMap::NONE},   {-90, true, CrusadeMap::SOUTH},
        {-45, true, CrusadeMap::NONE},  {-90, false, CrusadeMap::SOUTH},  {30, false, CrusadeMap::NONE},
        {90, false, CrusadeMap::NONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << (c.any ? " free" : " lesson"));
        EXPECT_EQ(c.expected, CrusadeMap::directionOf(c.degrees, c.any));
    }
    // The last stage never zooms out below 1, and no stage zooms in above 3.
    EXPECT_FLOAT_EQ(1.0f, CrusadeMap::pinchScale(1.0f, 600, 100, CrusadeMap::minZoomOf(111201)));
    // The spread shrinks from 900 to 10, which asks for far less than this stage allows, so the
    // result stops at its floor of 0.25.
    EXPECT_FLOAT_EQ(0.25f, CrusadeMap::pinchScale(1.0f, 900, 10, CrusadeMap::minZoomOf(110401)));
    EXPECT_FLOAT_EQ(3.0f, CrusadeMap::pinchScale(2.5f, 100, 900, CrusadeMap::minZoomOf(110101)));
}

TEST(CrusadeMapFingers, TapsDragsAndPinchesOnTheFirstStage) {
    struct Case {
        const char *name;
        bool lesson; // the walking lesson is on
        std::function<void()> gesture;
        int dx, dy;  // the party's step
        bool panned; // the map moved under the finger
        float scale; // the map's scale afterwards (0: unchanged)
    };
    // North raises y by 1 and south lowers it. The two pinches go far past the limits on purpose,
    // so the expected scales are the limits themselves: 3 at the top and 0.5 at the bottom for
    // this stage.
    const Case cases[] = {
        {"a tap 30 degrees above east steps east", false, [] { tapBesideParty(30); }, 1, 0, false, 0},
        {"a tap to the north steps north", false, [] { tapBesideParty(90); }, 0, 1, false, 0},
        {"the walking lesson ignores a tap to the east", true, [] { tapBesideParty(0); }, 0, 0, false, 0},
        {"the walking lesson steps south", true, [] { tapBesideParty(-90); }, 0, -1, false, 0},
        {"a slow drag does not pan and counts as a tap where it ends", false,
         [] {
             // The finger starts 60 to the right of the party and moves 80 further, so it lifts
             // 140 right and 10 off in y. That is still well inside the eastern quarter, hence one
             // step east.
             const platform::Vec2 p = partyOnScreen();
             Player::dragAt({p.x + 60, p.y + 10}, 80, 0, 10);
         },
         1, 0, false, 0},
        {"a quick drag pans and makes no step", false,
         [] {
             // This covers about 233 in 4 steps, some 58 each, against 8 each in the slow drag, so
             // it is the speed that separates the two.
             Player::dragAt({480, 600}, 200, 120, 4);
         },
         0, 0, true, 0},
        {"a pinch apart zooms in, at most to 3", false, [] { pinch(50, 1800); }, 0, 0, false, 3.0f},
        {"a pinch together zooms out, not below the stage's smallest zoom", false, [] { pinch(900, 20); }, 0, 0, false,
         0.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new session and departure for each case, so no case inherits the place or zoom another
        // one left.
        GameSession game;
        ASSERT_TRUE(departFromManor(game, 10, 1));
        data::Crusade *crusade = data::Crusade::getInstance();
        crusade->encounterSwitch = false;
        // The map rules outlive a test case, so the destructor clears them, even when a fatal
        // check leaves the loop body early.
        struct HooksBack {
            ~HooksBack() { tutorial::setMapRules({}); }
        } hooksBack;
        // The first hook answering true turns the walking lesson on; the other two are left empty.
        if (c.lesson) tutorial::setMapRules({[] { return true; }, nullptr, nullptr});
        const int x = crusade->getX(), y = crusade->getY();
        const platform::Vec2 at = tiles()->getPosition();
        const float scale = tiles()->getScale();
        const std::size_t sounds = game.audio().calls().size();
        c.gesture();
        // Long enough for a step or a pan to come to rest before the place and scale are read.
        Player::stepSeconds(1.5f);
        EXPECT_EQ(x + c.dx, crusade->getX());
        EXPECT_EQ(y + c.dy, crusade->getY());
        // Only the panning case checks the distance, since a step or a zoom may shift the map as
        // well.
        if (c.panned) {
            EXPECT_GT(std::hypot(tiles()->getPositionX() - at.x, tiles()->getPositionY() - at.y), 50.0f);
        }
        EXPECT_FLOAT_EQ(c.scale == 0 ? scale : c.scale, tiles()->getScale());
        // Whatever the gesture did, the map answers the next tap; after a lesson's step the lesson gives it back.
        const bool stepped = c.dx != 0 || c.dy != 0;
        // For the lesson's step south both conditions hold, so touch must be off. For its ignored
        // tap to the east nothing stepped, so touch must still be on.
        EXPECT_EQ(!(c.lesson && stepped), CrusadeMap::current()->isTouchEnabled());
        // The tap that the lesson ignores must be heard too, although the party stays where it is.
        if (stepped || c.lesson) {
            EXPECT_GT(game.audio().calls().size(), sounds);
        }
    }
}

TEST(CrusadeMapHeader, TheFoodLabelTurnsRedAndPulsesHarderAtFive) {
    GameSession game;
    // The party leaves with 6 food, so a single step brings it to the limit of 5.
    ASSERT_TRUE(departFromManor(game, 6, 1));
    data::Crusade::getInstance()->encounterSwitch = false;
    auto *bread = dynamic_cast<platform::ui::TextBase *>(Player::find("breadnum"));
    ASSERT_NE(nullptr, bread);
    EXPECT_EQ("6", bread->getString());
    EXPECT_EQ(0xC1, bread->getTextColor().r);
    tapBesideParty(0);
    // The pulse swells and shrinks again, so the largest scale over 20 frames is kept; the scale
    // at the end alone would miss the peak.
    float biggest = 1;
    for (int i = 0; i < 20; ++i) {
        Player::stepFrames(1);
        biggest = std::max(biggest, bread->getScale());
    }
    EXPECT_EQ("5", bread->getString());
    EXPECT_EQ(255, bread->getTextColor().r);
    EXPECT_EQ(0, bread->getTextColor().g);
    EXPECT_NEAR(1.6f, biggest, 0.05f);
}
