// Timers and per-frame updates: intervals, repeats, delays, keys, pausing.
#include <gtest/gtest.h>

#include "tests/platform/scene/SceneFixture.h"

using namespace platform;

namespace {
// Checks when timers and per-frame updates run as the Director is stepped, and what happens when
// they are replaced, paused, removed or left behind by a dying node. A timer belongs to a target
// and a key, and a node's timers run while the node is on stage and not paused. Several tests
// change the schedule or destroy a node from inside a callback, which the scheduler has to survive
// in the middle of its own pass.
class SchedulerTest : public scene_test::SceneTest {};

// Frames (1-based) on which a timer fired, over `total` frames.
std::vector<int> firingFrames(Node &node, float interval, unsigned repeat, float delay, int total, Director &d) {
    std::vector<int> at;
    int frame = 0;
    // The callback holds references to the locals frame and at. A timer that repeats forever is
    // still scheduled on return, so the node must not be stepped again afterwards.
    node.schedule([&](float) { at.push_back(frame); }, interval, repeat, delay, "t");
    for (frame = 1; frame <= total; ++frame)
        d.step(1.0f / 64);
    return at;
}
} // namespace

TEST_F(SchedulerTest, TimersFireAfterTheirDelayAndInterval) {
    struct Case {
        const char *name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    // Frames of 1/64 s over 40 frames.
    const Case cases[] = {
        {"once after 0.25 s", 0, 0, 0.25f, {16}},
        {"every frame, three times", 0, 2, 0, {1, 2, 3}},
        {"every 0.125 s", 0.125f, Node::REPEAT_FOREVER, 0, {8, 16, 24, 32, 40}},
        {"delay then every 0.25 s, twice", 0.25f, 1, 0.125f, {8, 24}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new Director, which also drops the endless timer of an earlier case
        // before another frame is stepped.
        resetAll();
        auto scene = stage();
        // Repeat counts the extra firings, so 2 means three calls. Without a delay the first call
        // comes after one interval, 0.125 × 64 = frame 8. With a delay it comes as the delay ends,
        // at frame 8, and the next one interval later, at 8 + 16 = 24.
        EXPECT_EQ(c.frames, firingFrames(*scene, c.interval, c.repeat, c.delay, 40, director()));
    }
}

TEST_F(SchedulerTest, ScheduleOnceWaitsForItsDelayAtSixtyFrames) {
    auto scene = stage();
    int calls = 0;
    scene->scheduleOnce([&](float) { ++calls; }, 0.1f, "next");
    frames(5);
    EXPECT_EQ(0, calls);
    // 0.1 and 1/60 are not exact as floats, so the sixth frame has to fire even if the sum lands a
    // hair short.
    frames(1);
    EXPECT_EQ(1, calls) << "six frames of 1/60 s make 0.1 s";
    frames(60);
    EXPECT_EQ(1, calls);
    EXPECT_FALSE(scene->isScheduled("next"));
}

TEST_F(SchedulerTest, KeysReplaceAndUnschedule) {
    auto scene = stage();
    std::vector<std::string> calls;
    scene->schedule([&](float) { calls.push_back("old"); }, 0, "k");
    // The same key on the same node replaces the first timer; with a second key both would run.
    scene->schedule([&](float) { calls.push_back("new"); }, 0, "k");
    frames(1);
    EXPECT_EQ((std::vector<std::string>{"new"}), calls);
    scene->unschedule("k");
    frames(3);
    EXPECT_EQ(1u, calls.size());
}

TEST_F(SchedulerTest, ATimerMayUnscheduleItselfAndScheduleAnother) {
    auto scene = stage();
    std::vector<std::string> calls;
    scene->schedule(
        [&](float) {
            calls.push_back("first");
            // The callback goes on using its captures after this, so the scheduler must keep the
            // function alive until it returns.
            scene->unschedule("a");
            scene->schedule([&](float) { calls.push_back("second"); }, 0, 0, 0, "b");
        },
        0, "a");
    frames(1);
    EXPECT_EQ((std::vector<std::string>{"first"}), calls) << "the new timer starts on the next frame";
    frames(2);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameWhileOnStageAndNotPaused) {
    struct Counter : Node {
        int frames = 0;
        float time = 0;
        void update(float dt) override {
            ++frames;
            time += dt;
        }
    };
    auto scene = stage();
    auto c = std::make_shared<Counter>();
    // May be asked for before the node is on stage; the updates wait until it enters.
    c->scheduleUpdate();
    frames(2);
    EXPECT_EQ(0, c->frames) << "not on stage yet";
    scene->addChild(c);
    frames(3);
    EXPECT_EQ(3, c->frames);
    c->pause();
    frames(3);
    EXPECT_EQ(3, c->frames);
    // Resumed before unscheduling, so that the three silent frames that follow are due to
    // unscheduleUpdate and not to the pause.
    c->resume();
    c->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(3, c->frames);
}

TEST_F(SchedulerTest, PlainObjectsCanBeTargets) {
    Scheduler &s = director().getScheduler();
    // Its address is used purely as an identity. An int cannot clear its own timers, so they are
    // removed by hand at the end.
    int owner = 0;
    int calls = 0;
    s.schedule([&](float) { ++calls; }, &owner, 0, false, "tick");
    s.pauseTarget(&owner);
    frames(2);
    EXPECT_EQ(0, calls);
    EXPECT_TRUE(s.isTargetPaused(&owner));
    s.resumeTarget(&owner);
    frames(2);
    EXPECT_EQ(2, calls);
    s.unscheduleAllForTarget(&owner);
    frames(2);
    EXPECT_EQ(2, calls);
}

TEST_F(SchedulerTest, ADestroyedNodeLeavesNoTimerBehind) {
    auto scene = stage();
    int calls = 0;
    {
        auto n = Node::create();
        scene->addChild(n);
        n->schedule([&](float) { ++calls; }, 0, "t");
        frames(1);
        n->removeFromParent();
    }
    frames(3);
    EXPECT_EQ(1, calls);
}

TEST_F(SchedulerTest, ANodeMayDropItselfFromItsOwnTimerAndUpdate) {
    struct SelfRemoving : Node {
        // Points to a counter outside the node, because the node is gone by the time the count is
        // checked.
        int *updates = nullptr;
        void update(float) override {
            ++*updates;
            removeFromParent();
        }
    };
    auto scene = stage();
    int timerCalls = 0;
    int updates = 0;
    {
        auto byTimer = Node::create();
        scene->addChild(byTimer);
        // A raw pointer, because a shared one held by the node's own timer would keep the node
        // alive. The block ends before any frame runs, which leaves the scene as the only owner.
        Node *raw = byTimer.get();
        byTimer->schedule(
            [&timerCalls, raw](float) {
                ++timerCalls;
                raw->removeFromParent(); // the last owner goes: the node dies inside its own timer
            },
            0, "bye");
        auto byUpdate = std::make_shared<SelfRemoving>();
        byUpdate->updates = &updates;
        scene->addChild(byUpdate);
        byUpdate->scheduleUpdate();
    }
    frames(3);
    EXPECT_EQ(1, timerCalls);
    EXPECT_EQ(1, updates);
    EXPECT_EQ(0u, scene->getChildrenCount());
}
