// Timelines: key interpolation, end-of-play callbacks once or every round, named animations.
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/Widget.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Builds a node tree and a timeline from one text, runs the timeline as an action on the root, and
// steps the Director frame by frame to see what it does to the button. The tracks find their node
// by the path "Panel/btn" below that root. Playback starts with a call to gotoFrameAndPlay or
// play, after which each Director step moves the timeline on. The last test parses bad timeline
// text without any nodes.
const char *kFile = R"({
  "kind": "layout", "name": "root", "size": [960, 1280],
  "children": [{"kind": "layout", "name": "Panel", "children": [{"kind": "image", "name": "btn"}]}],
  "timeline": {
    "fps": 60, "duration": 60,
    "animations": {"startanimation": [0, 60], "shutanimation": [30, 60]},
    "tracks": [
      {"node": "Panel/btn", "opacity": [[0, 0], [60, 240]], "pos": [[0, [0, 0]], [30, [300, 0]]],
       "visible": [[0, false], [30, true]]}
    ]
  }
})";

} // namespace

// Holds the tree and its timeline for each test. The button is a raw pointer into the tree, valid
// as long as root keeps it.
class TimelineTest : public ui_test::UiFixture {
  protected:
    NodePtr root;
    std::shared_ptr<ActionTimeline> tl;
    Node *btn = nullptr;
    // The base setup comes first, since it resets the Director that show() needs. The root is on
    // stage before the timeline is attached, so the steps reach the action.
    void SetUp() override {
        UiFixture::SetUp();
        root = LayoutReader::createNodeFromText(kFile, "anim.json", Size(960, 1280));
        tl = LayoutReader::createTimelineFromText(kFile, "anim.json");
        ASSERT_TRUE(root && tl);
        btn = seekByName(root.get(), "btn");
        show(root);
        root->runAction(tl);
    }
    // At 60 fps a step of 1/60 s is one timeline frame, so n steps advance n frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            Director::getInstance()->step(1.0f / 60);
    }
};

TEST_F(TimelineTest, InterpolatesKeysAndHoldsVisibility) {
    tl->gotoFrameAndPlay(0, false);
    EXPECT_EQ(0, btn->getOpacity());
    EXPECT_FALSE(btn->isVisible());
    // Frame 15 is halfway to the position key at 30, giving 300 × 15 / 30 = 150, and a quarter of
    // the way to the opacity key at 60, giving 240 × 15 / 60 = 60. Visibility is not blended: it
    // keeps the value of key 0 until frame 30.
    frames(15);
    EXPECT_EQ(15, tl->getCurrentFrame());
    EXPECT_FLOAT_EQ(150, btn->getPositionX());
    EXPECT_EQ(60, btn->getOpacity());
    EXPECT_FALSE(btn->isVisible());
    frames(15);
    EXPECT_TRUE(btn->isVisible());
    EXPECT_FLOAT_EQ(300, btn->getPositionX());
    frames(15);
    EXPECT_FLOAT_EQ(300, btn->getPositionX()); // held after the last key
}

TEST_F(TimelineTest, PlayOnceCallsBackOnceAtTheLastFrame) {
    int calls = 0;
    tl->setLastFrameCallFunc([&calls] { ++calls; });
    tl->gotoFrameAndPlay(0, false);
    // One frame short of the end, so a callback that came early would show.
    frames(59);
    EXPECT_EQ(0, calls);
    EXPECT_TRUE(tl->isPlaying());
    frames(1);
    EXPECT_EQ(1, calls);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(60, tl->getCurrentFrame());
    EXPECT_EQ(240, btn->getOpacity());
    frames(120);
    EXPECT_EQ(1, calls);
}

TEST_F(TimelineTest, LoopingCallsBackEveryRoundAndKeepsPlaying) {
    int calls = 0;
    tl->setLastFrameCallFunc([&calls] { ++calls; });
    tl->gotoFrameAndPlay(0, true);
    // Three rounds of 60 frames; the next 30 then land on frame 30, which shows that no frame is
    // lost when the timeline wraps.
    frames(180);
    EXPECT_EQ(3, calls);
    EXPECT_TRUE(tl->isPlaying());
    frames(30);
    EXPECT_EQ(30, tl->getCurrentFrame());
}

TEST_F(TimelineTest, NamedAnimationPlaysItsRange) {
    // An unknown name is reported by the return value and starts nothing.
    EXPECT_FALSE(tl->play("nothing", false));
    EXPECT_FALSE(tl->isPlaying());
    ASSERT_TRUE(tl->play("shutanimation", false));
    // Starting a range applies its first frame at once: the button is visible with no step taken,
    // because its visibility key sits at frame 30.
    EXPECT_EQ(30, tl->getCurrentFrame());
    EXPECT_TRUE(btn->isVisible());
    int calls = 0;
    tl->setLastFrameCallFunc([&calls] { ++calls; });
    frames(30);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(60, tl->getCurrentFrame());
}

TEST_F(TimelineTest, CallbackMayReplaceItselfAndRestart) {
    int rounds = 0;
    // Runs inside the timeline's own end-of-play handling. The first call starts frames 30 to 60
    // again, and this must not be overwritten by the stop that follows a finished play. The second
    // call clears the function that is being executed.
    tl->setLastFrameCallFunc([this, &rounds] {
        if (++rounds == 1)
            tl->gotoFrameAndPlay(30, 60, false);
        else
            tl->clearLastFrameCallFunc();
    });
    tl->gotoFrameAndPlay(0, false);
    frames(60);
    EXPECT_EQ(1, rounds);
    EXPECT_TRUE(tl->isPlaying());
    // The restarted range is 30 frames long, so this reaches its end and the second call.
    frames(30);
    EXPECT_EQ(2, rounds);
    EXPECT_FALSE(tl->isPlaying());
}

TEST(TimelineData, MalformedTimelineIsRefusedWithItsFileName) {
    struct Case {
        const char *text;
        const char *mentions;
    };
    // Refused here are a negative fps, a range that ends before it starts (5 to 1), keys at frame
    // 10 then 5, and a number where visibility needs a boolean.
    const Case cases[] = {
        {R"({"timeline": 5})", "\"timeline\""},
        {R"({"timeline": {"fps": -1}})", "\"fps\""},
        {R"({"timeline": {"animations": {"a": [5, 1]}}})", "animation \"a\""},
        {R"({"timeline": {"tracks": [{"node": "x", "pos": [[10, [1, 1]], [5, [0, 0]]]}]}})", "frame order"},
        {R"({"timeline": {"tracks": [{"node": "x", "visible": [[0, 1]]}]}})", "wrong type"},
        {"{", "not JSON"},
    };
    std::vector<std::string> logs;
    // There is no fixture here, so the test captures the log itself, at all levels rather than
    // from warnings up.
    platform::setLogSink([&logs](platform::LogLevel, const std::string &l) { logs.push_back(l); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        logs.clear();
        EXPECT_FALSE(TimelineData::parse(c.text, "tl.json"));
        ASSERT_EQ(1u, logs.size());
        EXPECT_NE(std::string::npos, logs[0].find("tl.json"));
        EXPECT_NE(std::string::npos, logs[0].find(c.mentions)) << logs[0];
    }
    platform::setLogSink(nullptr);
    // No timeline at all is an empty one, not an error.
    auto empty = TimelineData::parse(R"({"kind": "layout"})", "plain.json");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->tracks.empty());
}
