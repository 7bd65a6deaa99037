// The desktop loop on SDL's dummy display: it launches the game, draws frames into the window and stops when
// the game asks to end; a launch that fails ends the loop at once with a failure code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/sdl/DesktopRunner.h"
#include "platform/render/sdl/WindowPlace.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "tests/support/TempDir.h"

namespace {

// Ends the game after a few drawn frames, as the back key's double press does.
class EndAfterFrames : public platform::Node {
  public:
    int drawn = 0;
    std::vector<float> frameLengths;
    void draw(platform::Canvas &canvas, const platform::Transform &world) override {
        frameLengths.push_back(platform::Director::getInstance()->getDeltaTime());
        canvas.fillRect(platform::Rect(0, 0, 10, 10), world, {255, 0, 0, 255});
        if (++drawn == 3) platform::Director::getInstance()->end();
    }
};

struct ScriptedApp : platform::Application {
    bool launches = true;
    std::shared_ptr<EndAfterFrames> counter = std::make_shared<EndAfterFrames>();
    bool applicationDidFinishLaunching() override {
        if (!launches) return false;
        auto scene = platform::Scene::create();
        scene->addChild(counter);
        platform::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class DesktopRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::Director::reset();
    }
    void TearDown() override { platform::Director::reset(); }
};

TEST_F(DesktopRunner, DrawsFramesUntilTheGameEnds) {
    ScriptedApp app;
    EXPECT_EQ(0, platform::runDesktop(app, "星际庄园"));
    EXPECT_EQ(3, app.counter->drawn);
    EXPECT_EQ(nullptr, platform::Director::getInstance()->getCanvas()) << "the window's canvas is gone";
}

// A recording names frames; a replay can step them again only when each lasted as long as the one it names.
TEST_F(DesktopRunner, EveryFrameLastsTheFrameLengthItTellsTheRecording) {
    ScriptedApp app;
    std::vector<float> told;
    platform::Director::getInstance()->setInputObserver([&told](platform::Director::Input kind, int, platform::Vec2 p) {
        if (kind == platform::Director::Input::FrameLength) told.push_back(p.x);
    });
    EXPECT_EQ(0, platform::runDesktop(app, "星际庄园"));
    platform::Director::getInstance()->setInputObserver(nullptr);
    ASSERT_EQ(1u, told.size());
    EXPECT_FLOAT_EQ(1.0f / 60, told[0]);
    for (float dt : app.counter->frameLengths)
        EXPECT_EQ(told[0], dt);
}

TEST_F(DesktopRunner, AFailedLaunchEndsWithAFailureCode) {
    ScriptedApp app;
    app.launches = false;
    EXPECT_EQ(1, platform::runDesktop(app, "星际庄园"));
    EXPECT_EQ(0, app.counter->drawn);
}

} // namespace

namespace {

TEST_F(DesktopRunner, RemembersTheWindowBetweenRunsAndFitsTheFirstOneToTheDisplay) {
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "window.txt").string();
    platform::DesktopOptions options;
    options.placeFile = file;
    {
        ScriptedApp app;
        // Taller than the dummy display (1024 x 768): the first window shrinks to fit, keeping its shape.
        ASSERT_EQ(0, platform::runDesktop(app, "星际庄园", 500, 2000, options));
    }
    auto first = platform::readWindowPlace(file);
    ASSERT_TRUE(first);
    EXPECT_LE(first->height, 768);
    EXPECT_NEAR(500.0 / 2000.0, static_cast<double>(first->width) / first->height, 0.01);

    ASSERT_TRUE(platform::writeWindowPlace(file, {40, 30, 420, 610, false}));
    {
        ScriptedApp app;
        ASSERT_EQ(0, platform::runDesktop(app, "星际庄园", 500, 720, options));
    }
    auto second = platform::readWindowPlace(file);
    ASSERT_TRUE(second);
    EXPECT_EQ(420, second->width) << "opened at the remembered size and wrote it back";
    EXPECT_EQ(610, second->height);
}

} // namespace
