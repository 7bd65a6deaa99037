// Plus and minus buttons held down: how the steps grow, restart after a failed step, and end.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/shell/HoldRepeat.h"
#include "Classes/shell/PressAndHold.h"
#include "platform/testing/Player.h"
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

#include <vector>

using platform::testing::Player;
using testing_support::ShellScene;

namespace {

// Attaches the press helpers to a plain area in a running scene and plays timed presses and drags
// on it, counting which callbacks fire. addArea() hands the area to the scene, which keeps it
// alive, so the returned pointer is good only as long as the ShellScene. Each case builds its own
// shell, so no gesture or running repeat carries over into the next.
platform::ui::Layout *addArea(ShellScene &shell) {
    auto area = platform::ui::Layout::create();
    area->setContentSize({100, 100});
    area->setPosition(400, 600);
    shell.scene()->addChild(area);
    return area.get();
}

} // namespace

TEST(HoldRepeat, StepsGrowAfterTheFifth) {
    // The first five steps are 1; from the sixth on the step equals its number, held at 8 from the
    // eighth.
    const int expected[] = {1, 1, 1, 1, 1, 6, 7, 8, 8, 8, 8};
    for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(expected[k - 1], HoldRepeat::stepSize(k)) << k;
}

TEST(HoldRepeat, HeldItRepeatsWhileStepsSucceedAndRestartsAtOneAfterAFailure) {
    struct Case {
        const char *name;
        int available;
        float held;
        std::vector<int> asked; // every step asked for, done or not
        int taps;
    };
    // A failure ends the repeat only when it meets the first step of a run. With three to give,
    // the fourth 1 fails and starts a new run, whose first 1 fails too. With ten, five steps leave
    // 5, the 6 fails, five more leave 0, then 6 and 1 both fail.
    const Case cases[] = {
        {"a tap steps once, after its highlight fades", 100, 0.1f, {}, 1},
        {"three to give: one a step, then a failing 1 ends it", 3, 2.0f, {1, 1, 1, 1, 1}, 0},
        {"plenty: 1 1 1 1 1 6 7 8", 100, 0.7f + 0.75f, {1, 1, 1, 1, 1, 6, 7, 8}, 0},
        {"ten to give: a failing 6 starts again at 1; with none left the repeat ends",
         10,
         3.0f,
         {1, 1, 1, 1, 1, 6, 1, 1, 1, 1, 1, 6, 1},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellScene shell;
        platform::ui::Layout *area = addArea(shell);
        int available = c.available, taps = 0;
        std::vector<int> asked;
        HoldRepeat::attach(area, nullptr,
                           {[&] { ++taps; },
                            [&](int n) {
                                // Noted before the check, so refused steps appear in the list as
                                // well.
                                asked.push_back(n);
                                // A refused step takes nothing, which leaves the rest for the
                                // smaller steps that follow.
                                if (n > available) return false;
                                available -= n;
                                return true;
                            },
                            nullptr});
        Player::longPressAt(Player::centreOf(area), c.held);
        // Gives the tap time to act after its highlight, and would expose steps that went on after
        // the release.
        Player::stepSeconds(0.5f);
        EXPECT_EQ(c.asked, asked);
        EXPECT_EQ(c.taps, taps);
    }
}

TEST(PressAndHold, TapHoldAndDragEachDoTheirOwnThing) {
    struct Case {
        const char *name;
        float held;
        float dragBy;
        int taps, holds, drags;
    };
    // The presses of 0.2 and 0.35 seconds lie on either side of the 0.3 second hold time set
    // below.
    const Case cases[] = {
        {"a short tap", 0.2f, 0, 1, 0, 0},
        {"held past the hold time: the release does nothing more", 0.35f, 0, 0, 1, 0},
        {"a drag of 40 px: neither", 0, 40, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellScene shell;
        platform::ui::Layout *area = addArea(shell);
        int taps = 0, holds = 0, drags = 0;
        PressAndHold::attach(area, {0.3f, nullptr, nullptr, false, true},
                             {nullptr, [&] { ++holds; },
                              [&](bool held) {
                                  // The flag says whether the hold had already fired, so a release
                                  // after a hold is not counted as a tap.
                                  if (!held) ++taps;
                              },
                              [&] { ++drags; }});
        // A distance above zero selects the drag, and the case's held time is then not used.
        if (c.dragBy > 0)
            Player::dragAt(Player::centreOf(area), 0, c.dragBy);
        else
            Player::longPressAt(Player::centreOf(area), c.held);
        EXPECT_EQ(c.taps, taps);
        EXPECT_EQ(c.holds, holds);
        EXPECT_EQ(c.drags, drags);
    }
}
