// Touches reach widgets as a finger would: phases, release outside, swallowing, clipping, hidden ancestors.
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// A touch-enabled panel at (x, y) of size w × h that records the phases it sees.
std::shared_ptr<Layout> area(const std::string &name, float x, float y, float w, float h, std::string *log) {
    auto l = Layout::create();
    l->setName(name);
    l->setPosition(x, y);
    // The position is the lower left corner: a panel at (50, 50) of size 50 × 50 has its centre at
    // (75, 75) in its parent.
    l->setContentSize({w, h});
    l->setTouchEnabled(true);
    // The listener keeps the name by value but the log by pointer, so the string must live as long
    // as touches can reach the panel.
    l->addTouchEventListener([log, name](Widget *, TouchPhase p) {
        // Indexed by the phase value, so the order must match TouchPhase.
        static const char *names[] = {"began", "moved", "ended", "cancelled"};
        *log += name + ":" + names[static_cast<int>(p)] + " ";
    });
    return l;
}

// Plays a list of steps as one finger: every step uses touch id 1, so a later move or end belongs
// to the touch that began before it. The points are in world coordinates, as the Director receives
// them.
void touch(std::initializer_list<std::pair<char, Vec2>> steps) {
    Director *d = Director::getInstance();
    for (auto [phase, p] : steps) {
        if (phase == 'b') d->dispatchTouchBegan(1, p);
        if (phase == 'm') d->dispatchTouchMoved(1, p);
        if (phase == 'e') d->dispatchTouchEnded(1, p);
        if (phase == 'c') d->dispatchTouchCancelled(1, p);
    }
}

} // namespace

class WidgetTouchTest : public ui_test::UiFixture {};

TEST_F(WidgetTouchTest, PhasesAndReleaseOutsideIsCancelled) {
    struct Case {
        const char *name;
        std::vector<std::pair<char, Vec2>> steps;
        const char *expected;
    };
    // The button covers (0, 0) to (100, 100). Where the finger is at release decides between ended
    // and cancelled; leaving and coming back in between costs nothing. In the last case the touch
    // begins outside, so the button never takes it, and a release at (50, 50) inside is not
    // reported.
    const Case cases[] = {
        {"tap", {{'b', {50, 50}}, {'e', {50, 50}}}, "btn:began btn:ended "},
        {"move inside", {{'b', {50, 50}}, {'m', {60, 60}}, {'e', {60, 60}}}, "btn:began btn:moved btn:ended "},
        {"release outside",
         {{'b', {50, 50}}, {'m', {300, 300}}, {'e', {300, 300}}},
         "btn:began btn:moved btn:cancelled "},
        {"back inside before release",
         {{'b', {50, 50}}, {'m', {300, 300}}, {'m', {40, 40}}, {'e', {40, 40}}},
         "btn:began btn:moved btn:moved btn:ended "},
        {"system cancel", {{'b', {50, 50}}, {'c', {50, 50}}}, "btn:began btn:cancelled "},
        {"miss", {{'b', {150, 150}}, {'e', {50, 50}}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        auto root = Layout::create();
        root->setContentSize({960, 1280});
        root->addChild(area("btn", 0, 0, 100, 100, &log));
        // A new scene replaces the one from the previous case before any touch is sent, so only
        // this case's panel writes to the log.
        show(root);
        Director *d = Director::getInstance();
        // The steps come from a vector in the table, which touch() does not accept, since it takes
        // an initializer list.
        for (auto [phase, p] : c.steps) {
            if (phase == 'b') d->dispatchTouchBegan(1, p);
            if (phase == 'm') d->dispatchTouchMoved(1, p);
            if (phase == 'e') d->dispatchTouchEnded(1, p);
            if (phase == 'c') d->dispatchTouchCancelled(1, p);
        }
        EXPECT_EQ(c.expected, log);
    }
}

TEST_F(WidgetTouchTest, ButtonShowsPressedOnlyWhileFingerInside) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    auto b = Button::create("btn_normal.png", "btn_pressed.png");
    b->setPosition(200, 200);
    root->addChild(b);
    show(root);
    // The button's centre is converted from its own space, so the touch hits whatever the image
    // size and anchor are.
    Vec2 c = b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2});
    touch({{'b', c}});
    EXPECT_TRUE(b->isHighlighted());
    touch({{'m', {900, 1200}}});
    EXPECT_FALSE(b->isHighlighted());
    // The release outside must not bring the highlight back.
    touch({{'e', {900, 1200}}});
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(WidgetTouchTest, FrontWidgetSwallowsUnlessToldNotTo) {
    struct Case {
        bool swallow;
        const char *expected;
    };
    // The touch at (100, 100) lies in both panels, and the front one, with the higher order of 2,
    // is asked first. When it swallows, the back panel sees nothing of the touch. Otherwise each
    // phase goes to both, front before back.
    const Case cases[] = {{true, "front:began front:ended "},
                          {false, "front:began back:began front:ended back:ended "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.swallow);
        std::string log;
        auto root = Layout::create();
        root->setContentSize({960, 1280});
        root->addChild(area("back", 0, 0, 200, 200, &log), 1);
        auto front = area("front", 50, 50, 100, 100, &log);
        front->setSwallowTouches(c.swallow);
        root->addChild(front, 2);
        show(root);
        touch({{'b', {100, 100}}, {'e', {100, 100}}});
        EXPECT_EQ(c.expected, log);
    }
}

TEST_F(WidgetTouchTest, HiddenClippedOrDisabledWidgetsAreNotHitButTransparentOnesAre) {
    struct Case {
        const char *name;
        // Changes the holder or the target after both are built and before they are shown, so the
        // touch meets the final state.
        std::function<void(Layout &holder, Layout &target)> setup;
        bool hit;
    };
    // Visibility and touch area are separate: opacity 0 on the target or its parent leaves it
    // touchable, while setVisible(false) on either takes it out.
    const Case cases[] = {
        {"plain", [](Layout &, Layout &) {}, true},
        {"opacity 0 is still a touch area", [](Layout &, Layout &t) { t.setOpacity(0); }, true},
        {"parent opacity 0", [](Layout &h, Layout &) { h.setOpacity(0); }, true},
        {"invisible ancestor", [](Layout &h, Layout &) { h.setVisible(false); }, false},
        {"invisible itself", [](Layout &, Layout &t) { t.setVisible(false); }, false},
        {"clipped away",
         [](Layout &h, Layout &) {
             // Both lines are needed: at its usual 200 × 200 the holder's clip would still contain
             // the target's centre, as the next case shows.
             h.setClippingEnabled(true);
             h.setContentSize({50, 50}); // the target's centre (75, 75) lies outside the clip
         },
         false},
        {"inside the clip", [](Layout &h, Layout &) { h.setClippingEnabled(true); }, true},
        {"disabled", [](Layout &, Layout &t) { t.setEnabled(false); }, false},
        {"touch off", [](Layout &, Layout &t) { t.setTouchEnabled(false); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        auto root = Layout::create();
        root->setContentSize({960, 1280});
        auto holder = Layout::create();
        holder->setContentSize({200, 200});
        holder->setPosition(100, 100);
        auto target = area("t", 50, 50, 50, 50, &log);
        holder->addChild(target);
        root->addChild(holder);
        c.setup(*holder, *target);
        show(root);
        // Holder at 100, target at 50 within it and half its size of 50 add up to 175: the centre
        // of the target on both axes.
        touch({{'b', {175, 175}}, {'e', {175, 175}}});
        // Any logged phase counts as a hit; the log is printed when the outcome differs.
        EXPECT_EQ(c.hit, !log.empty()) << log;
    }
}

TEST_F(WidgetTouchTest, RemovedFromStageDuringItsOwnCallbackIsSafe) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    std::string log;
    auto t = area("t", 0, 0, 100, 100, &log);
    // The widget takes itself out of the tree while the Director is still delivering its touch.
    t->addTouchEventListener([](Widget *w, TouchPhase p) {
        if (p == TouchPhase::Began) w->removeFromParent();
    });
    root->addChild(t);
    show(root);
    // Drops the test's own reference, so the tree no longer shares the widget with this function.
    // The removal in the callback may then release it, and dispatch has to keep it alive until the
    // callback returns.
    t.reset();
    // The move and the end come after the removal and must cope with a target that has left the
    // stage.
    touch({{'b', {50, 50}}, {'m', {60, 60}}, {'e', {60, 60}}});
    EXPECT_EQ(0u, root->getChildrenCount());
}
