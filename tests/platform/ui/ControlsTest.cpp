// Sliders, check boxes, loading bars, progress rings, images and cloning of widget templates.
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ProgressTimer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;

// Builds widgets in code, feeds them touches through the Director or calls their setters, then
// reads their state back. The input tests add the widget to a 960 by 1280 root, pass that root to
// show and then dispatch began, moved and ended with a touch id, since listeners run during those
// calls. The remaining tests need no touches for what they check: percent clamping, the polygon a
// progress ring shows, deep cloning and lookup by name. Listeners write to locals captured by
// reference, so those locals must outlive the dispatch calls.
class ControlsTest : public ui_test::UiFixture {};

TEST_F(ControlsTest, SliderFollowsTheFingerAndReports) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    auto s = Slider::create();
    s->setAnchorPoint({0, 0});
    s->setContentSize({400, 40});
    s->setPosition(100, 100);
    // The reported percents and the final "up" go into one string, so a single comparison checks
    // values, order and the absence of extra events.
    std::string events;
    s->addEventListener([&events](Slider *sl, SliderEvent e) {
        if (e == SliderEvent::PercentChanged) events += std::to_string(sl->getPercent()) + " ";
        if (e == SliderEvent::SlideBallUp) events += "up";
    });
    root->addChild(s);
    show(root);
    Director *d = Director::getInstance();
    // The slider spans x 100 to 500, so x 200 gives (200 - 100) / 400 = 25 percent, reported on
    // touch down before any move.
    d->dispatchTouchBegan(1, {200, 120});
    d->dispatchTouchMoved(1, {300, 120});
    d->dispatchTouchMoved(1, {900, 120}); // past the end: 100
    // x 500 is exactly the right end, so the percent stays 100. The expected string holds "100"
    // once, which shows that an unchanged value is not reported again.
    d->dispatchTouchMoved(1, {500, 120}); // the finger left the slider but it keeps the drag
    d->dispatchTouchEnded(1, {500, 120});
    EXPECT_EQ("25 50 100 up", events);
    EXPECT_EQ(100, s->getPercent());
    // A value set from code is clamped at the low end too, just as the drag was at the high end.
    s->setPercent(-5);
    EXPECT_EQ(0, s->getPercent());
}

TEST_F(ControlsTest, CheckBoxTogglesOnTapButNotWhenSet) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    auto cb = CheckBox::create("check_off.png", "check_on.png");
    cb->setPosition(200, 200);
    int selected = 0, unselected = 0;
    cb->addEventListener(
        [&](CheckBox *, CheckBoxEvent e) { ++(e == CheckBoxEvent::Selected ? selected : unselected); });
    root->addChild(cb);
    show(root);
    // Selecting from code changes the state without an event. It also leaves the box on, so the
    // tap that follows must turn it off and raise Unselected.
    cb->setSelected(true);
    EXPECT_EQ(0, selected + unselected);
    Director::getInstance()->dispatchTouchBegan(1, {200, 200});
    Director::getInstance()->dispatchTouchEnded(1, {200, 200});
    EXPECT_FALSE(cb->isSelected());
    EXPECT_EQ(1, unselected);
    // The box is off at this point, so a wrong toggle would show up both as a selected state and
    // as a count in selected.
    Director::getInstance()->dispatchTouchBegan(2, {200, 200});
    Director::getInstance()->dispatchTouchEnded(2, {900, 900}); // released outside: no toggle
    EXPECT_FALSE(cb->isSelected());
    EXPECT_EQ(0, selected);
}

TEST_F(ControlsTest, BarsClampTheirPercent) {
    struct Case {
        float set, got;
    };
    // The pairs cover a value in range, one below 0, one above 100 and a fraction, which must come
    // back unrounded.
    const Case cases[] = {{50, 50}, {-1, 0}, {130, 100}, {0.5f, 0.5f}};
    auto bar = LoadingBar::create("bar_green.png");
    auto ring = ProgressTimer::create("difangcd.png");
    ASSERT_TRUE(ring);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        bar->setPercent(c.set);
        ring->setPercentage(c.set);
        EXPECT_FLOAT_EQ(c.got, bar->getPercent());
        EXPECT_FLOAT_EQ(c.got, ring->getPercentage());
    }
    ring->setPercentage(0);
    // At zero percent there is nothing to draw, so the polygon has no points at all rather than a
    // degenerate one.
    EXPECT_TRUE(ring->shownPolygon().empty());
    ring->setPercentage(25);
    std::vector<Vec2> quarter = ring->shownPolygon();
    // This stops the test before front() and back() are called, which must not happen on an empty
    // vector.
    ASSERT_GE(quarter.size(), 3u);
    // Clockwise from twelve o'clock: a quarter ends pointing right of the centre.
    EXPECT_GT(quarter.back().x, quarter.front().x);
    // Reversing keeps the 25 percent but sweeps the other way, so the last point now lies left of
    // the x where the clockwise quarter began.
    ring->setReverseDirection(true);
    EXPECT_LT(ring->shownPolygon().back().x, quarter.front().x);
}

TEST_F(ControlsTest, CloneKeepsNamesSizesFlagsAndTextButNoCallbacks) {
    auto templ = Layout::create();
    templ->setName("item");
    templ->setContentSize({300, 60});
    templ->setBackGroundColor({10, 20, 30});
    templ->setTouchEnabled(true);
    templ->setPropagateTouchEvents(false);
    templ->setOpacity(140);
    templ->layoutRules().percentX = 0.5f;
    auto label = Text::create("名字", "", 28);
    label->setName("name");
    label->setTextColor({112, 114, 127, 255});
    // The z order 3 is given at addChild and not on the label itself. The clone has to carry it
    // over as well, which is checked through getLocalZOrder below.
    templ->addChild(label, 3);
    auto img = ImageView::create("star_off.png");
    img->setName("star1");
    img->setVisible(false);
    templ->addChild(img);
    int calls = 0;
    // The listener is added to the template alone. The last check expects calls to be zero after a
    // tap with the copy, not the template, under the root.
    templ->addTouchEventListener([&calls](Widget *, TouchPhase) { ++calls; });

    auto copy = templ->cloneAs<Layout>();
    ASSERT_TRUE(copy);
    EXPECT_EQ("item", copy->getName());
    EXPECT_EQ(Size(300, 60), copy->getContentSize());
    EXPECT_EQ(140, copy->getOpacity());
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_FALSE(copy->isPropagateTouchEvents());
    // The rule is optional, so value_or(-1) turns a rule lost in cloning into a plain mismatch.
    EXPECT_EQ(0.5f, copy->layoutRules().percentX.value_or(-1));
    ASSERT_TRUE(copy->getBackGroundColor());
    auto *name = seekByName<Text>(copy.get(), "name");
    ASSERT_TRUE(name);
    // The child must be a new object. A shared one would let a change to the copy alter the
    // template.
    EXPECT_NE(label.get(), name);
    EXPECT_EQ("名字", name->getString());
    EXPECT_EQ(3, name->getLocalZOrder());
    EXPECT_EQ(Color4B(112, 114, 127, 255), name->getTextColor());
    auto *star = seekByName<ImageView>(copy.get(), "star1");
    ASSERT_TRUE(star);
    EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(img->getContentSize(), star->getContentSize());

    auto root = Layout::create();
    root->setContentSize({960, 1280});
    copy->setPosition(0, 0);
    root->addChild(copy);
    show(root);
    Director::getInstance()->dispatchTouchBegan(1, {10, 10});
    Director::getInstance()->dispatchTouchEnded(1, {10, 10});
    EXPECT_EQ(0, calls);
}

TEST_F(ControlsTest, SeekFindsTheNodeItselfFirstThenDepthFirst) {
    auto root = Layout::create();
    root->setName("x");
    auto a = Layout::create();
    auto deep = Layout::create();
    deep->setName("y");
    a->addChild(deep);
    auto later = Layout::create();
    later->setName("y");
    root->addChild(a);
    root->addChild(later);
    EXPECT_EQ(root.get(), seekByName(root.get(), "x"));
    // Both nodes are named "y". The one inside a wins although the other sits nearer the root,
    // because a's whole subtree is searched before its next sibling.
    EXPECT_EQ(deep.get(), seekByName(root.get(), "y"));
    // A null root is allowed and gives null, so the result of one lookup can be passed into the
    // next.
    EXPECT_EQ(nullptr, seekByName(nullptr, "y"));
}
