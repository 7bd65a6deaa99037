// Scene switching (plain and faded), the window's visible size and the frame clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/Actions.h"
#include "platform/tasks/MainQueue.h"
#include "tests/platform/scene/SceneFixture.h"

using namespace platform;
using scene_test::Probe;

namespace {
// Steps the Director by hand and checks when a requested scene switch takes hold, with and without
// a fade, along with the frame size, the clocks and the installed canvas. Scenes carry a Probe
// child that writes its lifecycle and draws into the fixture's log, so the order of events can be
// compared as a list of strings. A switch is asked for first and applied by a later step, which is
// why the tests look at the running scene both before and after calling frames().
class DirectorTest : public scene_test::SceneTest {
  protected:
    // The scene itself logs nothing; its one Probe child stands for it, so "exit first" means that
    // the scene called "first" left the stage.
    std::shared_ptr<Scene> probeScene(const std::string &name) {
        auto scene = Scene::create();
        scene->addChild(Probe::make(&log, name));
        return scene;
    }
};
} // namespace

TEST_F(DirectorTest, ReplaceTakesEffectAtTheNextFrameAndTheOldSceneExitsFirst) {
    auto first = probeScene("first");
    director().runWithScene(first);
    EXPECT_EQ(first.get(), director().getRunningScene());
    // Drops the entries that first made on entering, so that the list below holds the switch
    // alone.
    log.clear();

    auto second = probeScene("second");
    director().replaceScene(second);
    EXPECT_EQ(first.get(), director().getRunningScene()) << "nothing changes inside the asking call";
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(second.get(), director().getRunningScene());
    EXPECT_EQ((std::vector<std::string>{"exit first", "enter second", "shown second"}), log);
}

TEST_F(DirectorTest, AReplaceAskedInsideACallbackWaitsForTheNextFrame) {
    auto first = stage();
    auto second = Scene::create();
    bool stillFirstInCallback = false;
    bool ranOnNext = false;
    // The action runs inside the step, so the request is made in the middle of a frame. The flag
    // is read right after asking, to show that the switch does not happen under a running
    // callback.
    first->runAction(CallFunc::create([&] {
        director().replaceScene(second);
        stillFirstInCallback = director().getRunningScene() == first.get();
    }));
    // A function posted for the main thread runs at the start of the next frame, before the switch is visible.
    frames(1);
    EXPECT_TRUE(stillFirstInCallback);
    EXPECT_EQ(second.get(), director().getRunningScene()) << "applied at the end of the frame that asked";
    MainQueue::post([&] { ranOnNext = director().getRunningScene() == second.get(); });
    frames(1);
    EXPECT_TRUE(ranOnNext);
}

TEST_F(DirectorTest, AFadeKeepsBothScenesOnStageAndTheOldOneExitsAfterIt) {
    auto first = probeScene("first");
    director().runWithScene(first);
    log.clear();
    auto second = probeScene("second");
    director().replaceScene(second, 0.5f);
    frames(1);
    // Neither "exit first" nor "shown second" is there yet: both wait for the end of the fade.
    EXPECT_EQ((std::vector<std::string>{"enter second"}), log);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(second.get(), director().getRunningScene());
    EXPECT_EQ(first.get(), director().getOutgoingScene());

    // Touches are ignored while the fade runs.
    int touches = 0;
    auto l = TouchListener::create();
    // The comma operator counts the call and then returns true, which claims the touch.
    l->onTouchBegan = [&](const Touch &) { return ++touches, true; };
    director().getEventDispatcher().addListener(l, 0);
    director().dispatchTouchBegan(0, {1, 1});
    director().dispatchTouchEnded(0, {1, 1});
    EXPECT_EQ(0, touches);

    // 0.5 s is 30 frames of 1/60 s. The frame that applied the switch does not count towards them,
    // so 29 leave the fade running and the next one ends it.
    frames(29);
    EXPECT_TRUE(director().isInTransition());
    frames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ((std::vector<std::string>{"enter second", "exit first", "shown second"}), log);
    EXPECT_FALSE(first->isRunning());
    director().dispatchTouchBegan(0, {1, 1});
    // The same listener now hears a touch, so the earlier silence came from the fade and not from
    // its registration.
    EXPECT_EQ(1, touches);
}

TEST_F(DirectorTest, AFadeDrawsTheOldSceneThenTheNewUnderAVeil) {
    struct Recording : NullCanvas {
        std::vector<int> veils;
        // Probes draw nothing on the canvas, so the rectangles recorded here are the veil, and the
        // last alpha is that of the latest frame.
        void fillRect(const Rect &, const Transform &, Color4B c) override { veils.push_back(c.a); }
    };
    std::vector<std::string> &drawn = log;
    auto first = Scene::create();
    first->addChild(Probe::make(&drawn, "first"));
    auto second = Scene::create();
    second->addChild(Probe::make(&drawn, "second"));
    director().runWithScene(first);
    director().replaceScene(second, 1.0f);
    frames(1);
    Recording canvas;
    director().setCanvas(&canvas);
    // 15 of 60 frames is a quarter of the fade. The veil is full at the middle, so it is half way
    // there: 255 × 0.5 is about 128.
    frames(15); // a quarter in
    EXPECT_EQ("first", drawn.back());
    EXPECT_NEAR(128, canvas.veils.back(), 1);
    // 45 of 60 frames: past the middle the new scene is drawn, and the veil is half way back to
    // clear.
    frames(30); // three quarters
    EXPECT_EQ("second", drawn.back());
    EXPECT_NEAR(128, canvas.veils.back(), 1);
    // The canvas is a local, so the Director has to let go of it before it is destroyed.
    director().setCanvas(nullptr);
}

TEST_F(DirectorTest, VisibleSizeKeepsTheDesignWidth) {
    struct Case {
        const char *name;
        float w, h;
        float visibleHeight;
    };
    const Case cases[] = {
        {"design shape", 960, 1280, 1280},
        {"the desktop window", 500, 720, 1382.4f},
        {"taller phone", 480, 700, 1400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        director().setFrameSize(c.w, c.h);
        EXPECT_FLOAT_EQ(960, director().getVisibleSize().width);
        // The height follows the window's shape: 960 × 720 / 500 = 1382.4 and 960 × 700 / 480 =
        // 1400.
        EXPECT_NEAR(c.visibleHeight, director().getVisibleSize().height, 1e-3);
    }
}

TEST_F(DirectorTest, TheFirstFrameAfterResumingHasNoTime) {
    auto scene = stage();
    frames(1);
    EXPECT_FLOAT_EQ(scene_test::kFrame, director().getDeltaTime());
    int updates = 0;
    scene->schedule([&](float) { ++updates; }, 0, "u");
    director().stopAnimation();
    frames(5);
    EXPECT_EQ(0, updates) << "no frames while stopped";
    director().startAnimation();
    frames(1);
    EXPECT_EQ(0.0f, director().getDeltaTime());
    frames(1);
    EXPECT_FLOAT_EQ(scene_test::kFrame, director().getDeltaTime());
    // The frame without time still runs the per-frame timer, so both frames since the resume are
    // counted.
    EXPECT_EQ(2, updates);
}

TEST_F(DirectorTest, EndIsRecordedAndStatsToggle) {
    EXPECT_FALSE(director().isEndRequested());
    director().end();
    EXPECT_TRUE(director().isEndRequested());
    director().setStatsVisible(true);
    EXPECT_TRUE(director().isStatsVisible());
    Director::reset();
    // director() fetches the instance on each call, so these lines read the state after the reset
    // and hold no old reference.
    EXPECT_FALSE(director().isEndRequested());
    EXPECT_FALSE(director().isStatsVisible());
}

TEST_F(DirectorTest, SimulatedFramesMoveTheGameClocks) {
    Clock::setNow(1'700'000'000);
    std::int64_t cpu = Clock::cpuMicros();
    stage();
    // 2 s in steps of 1/64 s is 128 frames. 1/64 is exact in binary, so the sum does not drift.
    director().advance(2.0f, 1.0f / 64);
    EXPECT_EQ(1'700'000'002, Clock::now());
    EXPECT_NEAR(2'000'000, Clock::cpuMicros() - cpu, 1);
    EXPECT_EQ(128u, director().getTotalFrames());
}

TEST_F(DirectorTest, DrawsTheRunningSceneIntoTheInstalledCanvasOnly) {
    std::vector<std::string> &drawn = log;
    auto scene = Scene::create();
    scene->addChild(Probe::make(&drawn, "a"));
    director().runWithScene(scene);
    frames(1);
    // Counts entries equal to "a", so "enter a" and "shown a" in the same log are left out.
    auto draws = [&] { return std::count(drawn.begin(), drawn.end(), "a"); };
    EXPECT_EQ(0, draws()) << "headless without a canvas draws nothing";
    NullCanvas canvas;
    director().setCanvas(&canvas);
    frames(2);
    EXPECT_EQ(2, draws());
    EXPECT_EQ(2, canvas.frames);
    director().setCanvas(nullptr);
}

TEST_F(DirectorTest, ASwitchDuringAFadeEndsTheFadeFirst) {
    director().runWithScene(probeScene("first"));
    director().replaceScene(probeScene("second"), 1.0f);
    frames(10);
    log.clear();
    auto third = probeScene("third");
    director().replaceScene(third);
    frames(1);
    // The fade is only 10 of its 60 frames in, yet it is completed first: first exits and second
    // is shown. Then the plain switch runs from second to third, so each scene gets its hooks in
    // the usual order.
    EXPECT_EQ((std::vector<std::string>{"exit first", "shown second", "exit second", "enter third", "shown third"}),
              log);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(third.get(), director().getRunningScene());
}

TEST_F(DirectorTest, RunWithSceneWhileOneRunsIsAReplace) {
    auto first = stage();
    auto second = Scene::create();
    // With a scene already running the call is put off like replaceScene, so first stays until the
    // next frame.
    director().runWithScene(second);
    EXPECT_EQ(first.get(), director().getRunningScene());
    frames(1);
    EXPECT_EQ(second.get(), director().getRunningScene());
}
