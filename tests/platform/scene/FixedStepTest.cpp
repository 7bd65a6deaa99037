// The window's loop turned into frames of one length.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/FixedStep.h"

using platform::FixedStep;

namespace {
// Feeds FixedStep the real time between turns and checks how many frames of 1/60 s each take()
// returns. Time that does not fill a frame is carried to later turns, so the total follows real
// time, while a turn beyond the limit of 0.25 s is shortened and the rest reported as cut.
constexpr double kFrame = 1.0 / 60;

struct Case {
    const char *what;
    std::vector<double> turns; // real seconds between turns
    std::vector<int> frames;   // frames stepped at each turn
};
} // namespace

TEST(FixedStep, RealTimeBecomesWholeFramesAndNoneIsLostOrRunTwice) {
    const Case cases[] = {
        {"a loop paced at the frame", {kFrame, kFrame, kFrame}, {1, 1, 1}},
        {"a turn a little early or late still steps one", {0.015, 0.0185, 0.015, 0.0185}, {1, 1, 1, 1}},
        {"a fast loop waits for a whole frame", {0.005, 0.005, 0.005, 0.005}, {0, 0, 1, 0}},
        {"a slow machine steps two frames a turn", {2 * kFrame, 2 * kFrame}, {2, 2}},
        {"no time, or time going backwards, steps nothing", {0, -1, kFrame}, {0, 0, 1}},
    };
    for (const Case &c : cases) {
        FixedStep steps(kFrame, 0.25);
        std::vector<int> got;
        for (double t : c.turns) {
            // A frame may be stepped slightly early: three turns of 0.005 s make 0.015, short of
            // 0.0167, and still give one. The fourth then pays back the shortage and gives none.
            const FixedStep::Turn turn = steps.take(t);
            got.push_back(turn.frames);
            EXPECT_EQ(0, turn.cut) << c.what;
        }
        EXPECT_EQ(c.frames, got) << c.what;
    }
}

TEST(FixedStep, AStallIsCutToTheLongestTurnAndTheCutIsToldOnce) {
    FixedStep steps(kFrame, 0.25);
    FixedStep::Turn turn = steps.take(1.0);
    // 0.25 s × 60 = 15 frames; the other 0.75 s is dropped, so the next turn has no backlog.
    EXPECT_EQ(15, turn.frames);
    EXPECT_NEAR(0.75, turn.cut, 1e-9);
    turn = steps.take(kFrame);
    EXPECT_EQ(1, turn.frames);
    EXPECT_EQ(0, turn.cut);
}

TEST(FixedStep, AnHourOfJitteryTurnsStepsAnHourOfFrames) {
    FixedStep steps(kFrame, 0.25);
    long frames = 0;
    double real = 0;
    for (int i = 0; real < 3600; ++i) {
        // Three turns make 0.021 + 2 × 0.0145 = 0.05 s, exactly three frames, so a small loss per
        // turn would add up over the hour and show.
        const double t = i % 3 == 0 ? 0.021 : 0.0145;
        real += t;
        frames += steps.take(t).frames;
    }
    EXPECT_NEAR(real / kFrame, static_cast<double>(frames), 1.0);
}
