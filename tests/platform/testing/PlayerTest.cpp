// The player-like test driver and the demo scene: taps through the real touch routing, drags, long presses,
// the back key and the screen listing.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/testing/Player.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "tests/platform/testing/DemoScene.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using platform::testing::DemoScene;
using platform::testing::Player;

// Tests the driver that plays like a person: it finds nodes by name, sends gestures through the
// touch routing and prints what is on screen. Each test builds a small widget tree, puts it on
// show, performs gestures or asks for a dump, and then checks callbacks, texts or the number of
// frames that passed. Node positions are chosen so that the expected points can be worked out by
// hand. The frame driver is static state of Player, so the test that installs one has to take it
// out again.
class PlayerTest : public ui_test::UiFixture {};

TEST_F(PlayerTest, DemoSceneCountsTapsAndGrowsItsList) {
    ScenePtr scene = DemoScene::create();
    ASSERT_TRUE(scene);
    Director::getInstance()->runWithScene(scene);
    Player::stepFrames(1);
    // The lookup gives a plain pointer into the tree; the scene held above keeps the list alive
    // for the rest of the test.
    auto *list = seekByName<ListView>(scene.get(), "demoList");
    ASSERT_TRUE(list);
    EXPECT_EQ(static_cast<size_t>(DemoScene::kStartRows), list->getItems().size());
    EXPECT_EQ("点击次数：0", Player::textOf("tapCount"));
    EXPECT_EQ("星际庄园", Player::textOf("title"));
    ASSERT_TRUE(Player::tap("demoBtn"));
    ASSERT_TRUE(Player::tap("demoBtn"));
    Player::stepFrames(1);
    EXPECT_EQ("点击次数：2", Player::textOf("tapCount"));
    // Three starting rows plus one for each of the two taps make five. This has to stop the test
    // on failure, because item 4 is fetched next; indexes count from 0, so item 4 carries the text
    // for row 5.
    ASSERT_EQ(5u, list->getItems().size());
    EXPECT_EQ("第 5 行", Player::textOf(seekByName(list->getItem(4), "rowText")));
    EXPECT_FALSE(Player::tap("noSuchButton"));
}

TEST_F(PlayerTest, DemoSceneLaysOutForTheDesktopWindow) {
    // The frame size must be set before the scene is created, since the layout is placed during
    // creation and this scene is never run.
    Director::getInstance()->setFrameSize(500, 720);
    ScenePtr scene = DemoScene::create();
    ASSERT_TRUE(scene);
    Node *title = seekByName(scene.get(), "title");
    // At a design width of 960, a 500 by 720 frame is 960 * 720 / 500 = 1382.4 units high. The
    // title sits at 92 percent of that, about 1271.8.
    EXPECT_NEAR(1382.4f * 0.92f, title->getPositionY(), 0.01f);
}

TEST_F(PlayerTest, DumpListsVisibleNamedNodesIndentedWithTheirTexts) {
    auto root = Layout::create();
    root->setName("Panel");
    root->setContentSize({960, 1280});
    auto gold = Text::create("120");
    gold->setName("goldTxt");
    auto hidden = Text::create("secret");
    hidden->setName("hiddenTxt");
    hidden->setVisible(false);
    // A container without a name gets no line and adds no indent, so "inner" appears at the same
    // depth as "goldTxt" although it lies one level deeper in the tree.
    auto unnamed = Layout::create();
    auto inner = Text::create("两行\n文字");
    inner->setName("inner");
    unnamed->addChild(inner);
    root->addChild(gold);
    root->addChild(hidden);
    root->addChild(unnamed);
    show(root);
    // The line break inside the text is printed as a backslash and an n, which keeps the dump at
    // one line per node.
    EXPECT_EQ("Panel [layout]\n  goldTxt [text] \"120\"\n  inner [text] \"两行\\n文字\"\n", Player::dump());
}

// The boxes are where things are drawn: a text's glyphs, not its area, so a text out of its box shows.
TEST_F(PlayerTest, DumpBoxesGivesWhereEachNodeDraws) {
    auto root = Layout::create();
    root->setName("Panel");
    root->setContentSize({960, 1280});
    auto label = Text::create("一二三四", "", 20);
    label->setName("name");
    // The area is made larger than the text on purpose: only then does the box of the glyphs
    // differ from the box of the node.
    label->setTextAreaSize({300, 100});
    label->setTextHorizontalAlignment(TextHAlign::Center);
    label->setTextVerticalAlignment(TextVAlign::Center);
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 200);
    root->addChild(label);
    show(root);
    // The glyph size depends on the font, so the expected line is built from the measured size.
    // Centring leaves half the spare room on each side: glyphs of 80 by 20 would start at 100 +
    // (300 - 80) / 2 = 210 and 200 + (100 - 20) / 2 = 240.
    const Size glyphs = label->getAutoRenderSize();
    char expected[160];
    std::snprintf(expected, sizeof expected, "Panel [layout] @0,0 960x1280\n  name [text] \"一二三四\" @%.0f,%.0f %.0fx%.0f\n",
                  100 + (300 - glyphs.width) / 2, 200 + (100 - glyphs.height) / 2, glyphs.width, glyphs.height);
    EXPECT_EQ(expected, Player::dumpBoxes());
    EXPECT_EQ("Panel [layout]\n  name [text] \"一二三四\"\n", Player::dump());
}

TEST_F(PlayerTest, DragAndLongPressGoThroughTheTouchRouting) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    auto pad = Layout::create();
    pad->setName("pad");
    pad->setContentSize({200, 200});
    pad->setPosition(100, 100);
    pad->setTouchEnabled(true);
    std::vector<std::string> seen;
    pad->addTouchEventListener([&seen](Widget *w, TouchPhase p) {
        // The phase is used as an index, so the names must stay in the order of the TouchPhase
        // values.
        static const char *names[] = {"began", "moved", "ended", "cancelled"};
        seen.push_back(names[static_cast<int>(p)]);
        (void)w;
    });
    root->addChild(pad);
    show(root);
    ASSERT_TRUE(Player::drag("pad", 50, 0, 5));
    // The drag is split into five steps, each giving one move between the down and the up.
    EXPECT_EQ((std::vector<std::string>{"began", "moved", "moved", "moved", "moved", "moved", "ended"}), seen);
    // The drag starts at the middle of the pad, 100 + 200 / 2 = 200 on both axes, and ends 50
    // further right at (250, 200).
    EXPECT_EQ(Vec2(250, 200), pad->getTouchEndPosition());
    seen.clear();
    unsigned long long before = Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(Player::longPress("pad", 1.0f));
    // One second takes 64 frames here, so without a frame driver a gesture steps time in units of
    // 1/64 s. Holding still produces no moved call.
    EXPECT_EQ(64u, Director::getInstance()->getTotalFrames() - before);
    EXPECT_EQ((std::vector<std::string>{"began", "ended"}), seen);
}

TEST_F(PlayerTest, BackKeyReachesItsListener) {
    show(Layout::create());
    int backs = 0;
    auto l = KeyListener::create();
    l->onBackReleased = [&backs] { ++backs; };
    Director::getInstance()->getEventDispatcher().addListener(l, 1);
    Player::pressBack();
    EXPECT_EQ(1, backs);
}

namespace {

// A touch-taking pad of that name, size and place that counts its taps.
std::shared_ptr<Layout> countingPad(const std::string &name, Size size, Vec2 at, int &taps) {
    auto pad = Layout::create();
    pad->setName(name);
    pad->setContentSize(size);
    // With the anchor in the corner, the position is the lower left corner of the pad, so its box
    // runs from there to position plus size.
    pad->setAnchorPoint({0, 0});
    pad->setPosition(at);
    pad->setTouchEnabled(true);
    // The counter is captured by reference and must outlive the touches sent to the pad. Only an
    // ended phase counts, so a cancelled press is not a tap.
    pad->addTouchEventListener([&taps](Widget *, TouchPhase p) {
        if (p == TouchPhase::Ended) ++taps;
    });
    return pad;
}

} // namespace

TEST_F(PlayerTest, TapsOnlyWhatAFingerCanReachAndSaysWhyNot) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    int onScreen = 0, offScreen = 0, under = 0, over = 0;
    // A strip like the manor's: one panel on screen, one a window's width to the left.
    root->addChild(countingPad("okBtn", {200, 100}, {100, 100}, onScreen));
    root->addChild(countingPad("farBtn", {200, 100}, {-800, 100}, offScreen));
    // This pad spans 500 to 700 by 500 to 600, wholly inside the popup's 400 to 800 square. The
    // popup is added later and so lies in front.
    root->addChild(countingPad("underBtn", {200, 100}, {500, 500}, under));
    root->addChild(countingPad("popup", {400, 400}, {400, 400}, over));
    show(root);
    std::string why;
    EXPECT_TRUE(Player::tap("okBtn", &why)) << why;
    EXPECT_FALSE(Player::tap("farBtn", &why));
    EXPECT_NE(std::string::npos, why.find("farBtn is outside the visible window")) << why;
    EXPECT_FALSE(Player::tap("underBtn", &why));
    EXPECT_NE(std::string::npos, why.find("underBtn is covered by popup")) << why;
    EXPECT_FALSE(Player::tap("noSuchBtn", &why));
    EXPECT_EQ("no visible node of that name on the screen", why);
    EXPECT_EQ(1, onScreen);
    EXPECT_EQ(0, offScreen);
    EXPECT_EQ(0, under);
    // The popup's counter stays at zero as well: a refused tap sends no touch at all, instead of
    // letting whatever lies in front receive it.
    EXPECT_EQ(0, over);
    // A partly visible node is tapped in the middle of its visible part.
    auto edge = countingPad("edgeBtn", {200, 100}, {-100, 900}, onScreen);
    root->addChild(edge);
    // A step of length zero brings the newly added pad into the running scene's state without
    // letting time pass.
    Director::getInstance()->step(0);
    // The pad spans x from -100 to 100, of which 0 to 100 is visible, so the point is x 50; in y
    // it is whole, 900 to 1000, giving 950.
    EXPECT_EQ(Vec2(50, 950), Player::tapPoint(edge.get()));
    EXPECT_TRUE(Player::tap("edgeBtn", &why)) << why;
    // The edge pad shares its counter with "okBtn", so this is the second tap on that counter.
    EXPECT_EQ(2, onScreen);
}

TEST_F(PlayerTest, ATapGoesToTheFirstReachableNodeOfThatName) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    int far = 0, near = 0;
    // The unreachable pad is added first, at x -900 to -800. A search that stopped at the first
    // match by name would fail here instead of going on to the pad at 60.
    root->addChild(countingPad("backBtn", {100, 100}, {-900, 50}, far));
    root->addChild(countingPad("backBtn", {100, 100}, {60, 50}, near));
    show(root);
    ASSERT_TRUE(Player::tap("backBtn"));
    EXPECT_EQ(0, far);
    EXPECT_EQ(1, near);
}

TEST_F(PlayerTest, ANodeScrolledOutOfAClippingPanelCannotBeTapped) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    auto window = Layout::create();
    window->setName("window");
    window->setAnchorPoint({0, 0});
    window->setContentSize({400, 200});
    window->setClippingEnabled(true);
    int taps = 0;
    // The row spans y 300 to 350, above the panel's top edge at 200 but well within the screen.
    // Only the clipping can therefore make it unreachable.
    window->addChild(countingPad("rowBtn", {100, 50}, {50, 300}, taps));
    root->addChild(window);
    show(root);
    std::string why;
    EXPECT_FALSE(Player::tap("rowBtn", &why));
    EXPECT_NE(std::string::npos, why.find("clipped away by window")) << why;
    EXPECT_EQ(std::string::npos, Player::dump().find("rowBtn"));
}

TEST_F(PlayerTest, DumpLeavesOutWhatIsOffScreenOrCovered) {
    auto root = Layout::create();
    root->setName("Panel");
    root->setContentSize({960, 1280});
    auto strip = Node::create();
    strip->setName("strip");
    auto left = Text::create("左边");
    left->setName("leftTxt");
    left->setPosition(-480, 600);
    auto here = Text::create("这里");
    here->setName("hereTxt");
    here->setPosition(480, 600);
    strip->addChild(left);
    strip->addChild(here);
    root->addChild(strip);
    auto hidden = Text::create("下面");
    hidden->setName("underTxt");
    hidden->setPosition(480, 200);
    root->addChild(hidden);
    int taps = 0;
    // A solid panel hides what is behind it; a dimming mask does not.
    auto mask = countingPad("mask", {960, 400}, {0, 0}, taps);
    // Being opaque and added after the text at (480, 200), this pad covers it and takes "underTxt"
    // out of the dump.
    mask->setBackGroundColor({0, 0, 0});
    root->addChild(mask);
    auto dim = countingPad("dim", {960, 300}, {0, 900}, taps);
    dim->setBackGroundColor({0, 0, 0});
    // Half opacity lets the text behind show, so "dimmedTxt" stays listed. The pad still takes
    // touches, which is why the tap further down is refused: what can be seen and what can be
    // tapped are separate questions.
    dim->setBackGroundColorOpacity(128);
    auto dimmed = Text::create("暗处");
    dimmed->setName("dimmedTxt");
    dimmed->setPosition(480, 1000);
    root->addChild(dimmed);
    root->addChild(dim);
    show(root);
    EXPECT_EQ(
        "Panel [layout]\n  strip [node]\n    hereTxt [text] \"这里\"\n  mask [layout]\n  dimmedTxt [text] \"暗处\"\n  "
        "dim "
        "[layout]\n",
        Player::dump());
    std::string why;
    EXPECT_FALSE(Player::tap("dimmedTxt", &why)) << "the mask takes the finger";
    EXPECT_NE(std::string::npos, why.find("covered by dim")) << why;
    // Slid a window's width to the right, the strip shows the other text; a container is listed for what
    // is on screen below it.
    strip->setPositionX(960);
    // The strip's shift moves the left text from -480 to 480, onto the screen, and the other from
    // 480 to 1440, past the right edge at 960. No frame is stepped in between, so the dump goes by
    // the current positions.
    EXPECT_EQ(
        "Panel [layout]\n  strip [node]\n    leftTxt [text] \"左边\"\n  mask [layout]\n  dimmedTxt [text] \"暗处\"\n  "
        "dim "
        "[layout]\n",
        Player::dump());
}

TEST_F(PlayerTest, PinchGivesMultiTouchListenersBothFingers) {
    show(Layout::create());
    std::vector<std::size_t> began, moved, ended;
    float lastGap = 0;
    auto l = MultiTouchListener::create();
    l->onTouchesBegan = [&](const std::vector<Touch> &t) { began.push_back(t.size()); };
    l->onTouchesMoved = [&](const std::vector<Touch> &t) {
        moved.push_back(t.size());
        // The second finger may only be read when two are down, so the size is checked first.
        if (t.size() == 2) lastGap = std::abs(t[1].location.x - t[0].location.x);
    };
    l->onTouchesEnded = [&](const std::vector<Touch> &t) { ended.push_back(t.size()); };
    Director::getInstance()->getEventDispatcher().addListener(l, 1);
    const unsigned long long before = Director::getInstance()->getTotalFrames();
    Player::pinchAt({480, 640}, 2.0f, 0.5f, 100);
    // Half a second at 64 frames per second is 32 frames. Each frame moves both fingers in
    // separate events, which gives the 64 moved calls below, each listing both fingers.
    EXPECT_EQ(32u, Director::getInstance()->getTotalFrames() - before);
    EXPECT_EQ((std::vector<std::size_t>{1, 1}), began);
    ASSERT_EQ(64u, moved.size());
    for (std::size_t n : moved)
        EXPECT_EQ(2u, n);
    // The last gap is the distance of 100 on either side of the centre, 200 in all, times the
    // scale of 2.0.
    EXPECT_NEAR(400, lastGap, 0.01f);
    EXPECT_EQ((std::vector<std::size_t>{1, 1}), ended);
    EXPECT_EQ(0u, Director::getInstance()->getEventDispatcher().activeTouches());
}

TEST_F(PlayerTest, GesturesStepTimeThroughTheFrameDriver) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    int taps = 0;
    root->addChild(countingPad("pad", {200, 200}, {100, 100}, taps));
    show(root);
    int driven = 0;
    // This driver only adds up the frames it is asked for and does not step the Director, so the
    // counts come from the frame length given here: 60 for one second, then 30 more for the
    // half-second drag.
    Player::setFrameDriver(1.0f / 60, [&driven](int n) { driven += n; });
    ASSERT_TRUE(Player::longPress("pad", 1.0f));
    EXPECT_EQ(60, driven);
    Player::dragBetween({150, 150}, {250, 150}, 0.5f);
    EXPECT_EQ(90, driven);
    // Player would otherwise keep a callback that refers to a local variable of this test. With it
    // taken out, the same press goes back to stepping the Director, 64 frames for a second.
    Player::setFrameDriver(0, nullptr);
    const unsigned long long before = Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(Player::longPress("pad", 1.0f));
    EXPECT_EQ(64u, Director::getInstance()->getTotalFrames() - before);
}
