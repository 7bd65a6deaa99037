// Action timing as the game relies on it, with frames of 1/60 s.
#include <gtest/gtest.h>

#include "platform/scene/Actions.h"
#include "tests/platform/scene/SceneFixture.h"

using namespace platform;

namespace {
// Steps the Director frame by frame and checks when actions start, finish and call back, and what
// state they leave on their nodes. Each test puts a scene on stage, gives actions to it or to a
// node, advances a known number of frames and reads the result. The frame counts rest on one rule:
// the frame that starts an action adds no time, so an action of 0.5 s at 60 fps needs 1 + 30 = 31
// frames. Time also stands still for a node that is paused or off stage.
class ActionTest : public scene_test::SceneTest {};

// Records every t it is given.
class Recorder : public ActionInterval {
  public:
    // The vector is borrowed, so it must live as long as the action can still be updated.
    Recorder(float d, std::vector<float> *ts) : ActionInterval(d), ts_(ts) {}
    void update(float t) override { ts_->push_back(t); }

  private:
    std::vector<float> *ts_;
};

// The frame (1-based) on which `fired` first became true, or 0.
int frameWhen(const bool &fired, int maxFrames, const std::function<void()> &stepOne) {
    for (int f = 1; f <= maxFrames; ++f) {
        stepOne();
        if (fired) return f;
    }
    return 0;
}
} // namespace

// With 0.05 s and frames of 0.02 s the values are 0, 0.4, 0.8 and then 1.2, cut to 1. The action
// is then removed, so the other six frames add nothing.
TEST_F(ActionTest, IntervalActionStartsAtExactlyZeroAndEndsAtOne) {
    auto scene = stage();
    std::vector<float> ts;
    scene->runAction(std::make_shared<Recorder>(0.05f, &ts));
    frames(10, 0.02f);
    ASSERT_EQ(4u, ts.size());
    EXPECT_EQ(0.0f, ts[0]) << "the first frame's time is not counted";
    EXPECT_NEAR(0.4f, ts[1], 1e-5);
    EXPECT_NEAR(0.8f, ts[2], 1e-5);
    EXPECT_EQ(1.0f, ts[3]);
    EXPECT_EQ(0u, scene->getNumberOfRunningActions());
}

// A delay that is no whole number of frames ends on the next one: 0.7 s at 64 fps is 44.8 frames,
// so 45 after the starting frame, which is frame 46. With no delay the call comes in the starting
// frame itself.
TEST_F(ActionTest, DelayThenCallFiresOnTheFrameTheDelayHasPassed) {
    struct Case {
        const char *name;
        float delay;
        float dt;
        int frame;
    };
    // Frame 1 starts the action; after it, each frame adds dt.
    const Case cases[] = {
        {"one second at 60 fps", 1.0f, scene_test::kFrame, 61},
        {"half a second at 60 fps", 0.5f, scene_test::kFrame, 31},
        {"0.7 s at 64 fps", 0.7f, 1.0f / 64, 46},
        {"no delay", 0.0f, scene_test::kFrame, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        auto scene = stage();
        bool fired = false;
        scene->runAction(Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { fired = true; })));
        EXPECT_EQ(c.frame, frameWhen(fired, 200, [&] { director().step(c.dt); }));
    }
}

TEST_F(ActionTest, SpawnRunsSideBySideAndRepeatRunsInTurn) {
    auto scene = stage();
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Spawn::create(MoveBy::create(1, {100, 0}), FadeTo::create(0.5f, 0)));
    frames(31);
    EXPECT_NEAR(50, node->getPositionX(), 1e-3);
    EXPECT_EQ(0, node->getOpacity()) << "the shorter part has finished";
    frames(30);
    EXPECT_NEAR(100, node->getPositionX(), 1e-3);
    EXPECT_EQ(0u, node->getNumberOfRunningActions());

    std::vector<int> at;
    int frame = 0;
    // The callback reads the loop counter through its reference. Only the first round pays for a
    // starting frame; if each did, the calls would come at 31, 62 and 93.
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { at.push_back(frame); })), 3));
    for (frame = 1; frame <= 200; ++frame)
        director().step(scene_test::kFrame);
    EXPECT_EQ((std::vector<int>{31, 61, 91}), at);
}

// Time left over at the end of a round must pass into the next, or the angle would fall behind.
// 150 counted frames are 2.5 rounds, 2.5 * 360 = 900 degrees, and the angle is not wrapped at 360.
TEST_F(ActionTest, RepeatForeverKeepsTimeAcrossRounds) {
    auto scene = stage();
    scene->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    frames(151); // 2.5 s after the first frame
    EXPECT_NEAR(900, scene->getRotation(), 1e-2);
    EXPECT_EQ(1u, scene->getNumberOfRunningActions());
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto scene = stage();
    bool fired = false;
    auto pulse = RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 127), FadeTo::create(0.5f, 255)));
    pulse->setTag(12);
    auto later = Sequence::create(DelayTime::create(1), CallFunc::create([&] { fired = true; }));
    later->setTag(100);
    scene->runAction(pulse);
    scene->runAction(later);
    EXPECT_EQ(2u, scene->getNumberOfRunningActions());
    EXPECT_EQ(pulse, scene->getActionByTag(12));
    EXPECT_EQ(nullptr, scene->getActionByTag(99));

    scene->stopActionByTag(100);
    EXPECT_EQ(1u, scene->getNumberOfRunningActions());
    // Two seconds, well past the one second delay, so a sequence that was still alive would have
    // fired.
    frames(120);
    EXPECT_FALSE(fired);
    scene->stopAction(pulse);
    EXPECT_EQ(0u, scene->getNumberOfRunningActions());
}

TEST_F(ActionTest, PausingANodeFreezesOnlyItself) {
    auto scene = stage();
    auto parent = Node::create();
    auto child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    parent->runAction(MoveBy::create(1, {60, 0}));
    child->runAction(MoveBy::create(1, {60, 0}));
    frames(1);
    parent->pause();
    frames(30);
    // The child moves on while its parent is paused. After resuming, the parent is at 30 and not
    // 60, so the paused time is not made up.
    EXPECT_FLOAT_EQ(0, parent->getPositionX());
    EXPECT_NEAR(30, child->getPositionX(), 1e-3);
    parent->resume();
    frames(30);
    EXPECT_NEAR(30, parent->getPositionX(), 1e-3);
}

TEST_F(ActionTest, RemovalWithoutCleanupKeepsAPendingCallForWhenTheNodeIsBack) {
    auto first = stage();
    auto tips = Node::create();
    first->addChild(tips);
    int calls = 0;
    tips->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
    // One starting frame and nine counted ones use 0.15 s of the delay, leaving 0.35 s, or 21
    // frames.
    frames(10);

    tips->removeFromParent(false);
    EXPECT_EQ(1u, tips->getNumberOfRunningActions());
    frames(100);
    EXPECT_EQ(0, calls) << "off stage the action waits";

    auto second = Scene::create();
    second->addChild(tips);
    director().replaceScene(second);
    frames(1);
    EXPECT_TRUE(tips->isRunning());
    // A delay begun afresh would need 30 counted frames and could not have ended by now.
    frames(21);
    EXPECT_EQ(1, calls) << "back on stage it goes on from where it stopped";

    // With cleanup the action is gone for good.
    tips->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    tips->removeFromParent(true);
    second->addChild(tips);
    frames(30);
    EXPECT_EQ(1, calls);
}

// The 60 frames off stage would have finished the move if they counted. The node needs its full 31
// frames after it is added.
TEST_F(ActionTest, ActionsOfANodeNotYetOnStageWaitForIt) {
    stage();
    auto node = Node::create();
    node->runAction(MoveBy::create(0.5f, {10, 0}));
    frames(60);
    EXPECT_FLOAT_EQ(0, node->getPositionX());
    director().getRunningScene()->addChild(node);
    frames(31);
    EXPECT_NEAR(10, node->getPositionX(), 1e-4);
}

TEST_F(ActionTest, MoveFadeRemoveTakesTheNodeAwaySafely) {
    auto scene = stage();
    std::weak_ptr<Node> watch;
    {
        auto tip = Node::create();
        watch = tip;
        scene->addChild(tip);
        tip->runAction(
            Sequence::create(Spawn::create(MoveBy::create(3, {0, -300}), FadeOut::create(3)), RemoveSelf::create()));
    }
    // One starting frame and 179 counted ones, just short of 3 s. In the next frame the spawn ends
    // and RemoveSelf runs at once, releasing the node from within its own action.
    frames(180);
    EXPECT_FALSE(watch.expired());
    frames(1);
    EXPECT_TRUE(watch.expired()) << "removed and released after 3 s";
    EXPECT_EQ(0u, scene->getChildrenCount());
}

TEST_F(ActionTest, EachKindReachesItsEndState) {
    auto scene = stage();
    auto n = Node::create();
    scene->addChild(n);
    n->setPosition(10, 10);
    n->setScale(2);
    n->setRotation(30);
    n->runAction(Spawn::create(MoveTo::create(0.5f, {100, 50}), ScaleBy::create(0.5f, 1.5f), RotateTo::create(0.5f, 90),
                               TintTo::create(0.5f, {10, 20, 30}), EaseOut::create(ScaleTo::create(0.5f, 4, 5), 2.0f)));
    // Both scales write the same property each frame. ScaleBy alone would end at 2 * 1.5 = 3, but
    // ScaleTo comes later in the list and leaves 4 and 5.
    frames(31);
    EXPECT_EQ((Vec2{100, 50}), n->getPosition());
    EXPECT_FLOAT_EQ(4, n->getScaleX()) << "the later scale in the spawn wins";
    EXPECT_FLOAT_EQ(5, n->getScaleY());
    EXPECT_FLOAT_EQ(90, n->getRotation());
    EXPECT_EQ((Color3B{10, 20, 30}), n->getColor());

    n->setOpacity(0);
    n->runAction(Sequence::create(FadeIn::create(0.25f), Hide::create()));
    // 15 counted frames complete the 0.25 s fade, and Hide follows in that same frame.
    frames(16);
    EXPECT_EQ(255, n->getOpacity());
    EXPECT_FALSE(n->isVisible());
}

// Without easing the node would be at 25 after a quarter of the time; the square root puts it at
// 50.
TEST_F(ActionTest, EaseOutMovesFasterEarly) {
    auto scene = stage();
    scene->runAction(EaseOut::create(MoveBy::create(1, {100, 0}), 2));
    frames(16); // t = 0.25 → sqrt(0.25) = 0.5
    EXPECT_NEAR(50, scene->getPositionX(), 1e-3);
}
