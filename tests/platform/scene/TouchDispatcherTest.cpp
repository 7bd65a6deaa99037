// Touch routing: priorities, front-most first, swallowing, claims, visibility, and changes during a dispatch.
#include <gtest/gtest.h>

#include "tests/platform/scene/SceneFixture.h"

using namespace platform;

namespace {
// Sends fingers and the back key through the Director into its dispatcher and compares the calls
// that reach the listeners with an expected list. The logging listeners append their name and
// phase to the log inherited from SceneTest, so one comparison checks who heard a touch, in what
// order and how often. A listener is registered either with a fixed number or with a node, and the
// tests mix both kinds. No frames are stepped here: results come straight from the dispatch calls.
// The shared reset leaves the log alone, so tests that loop over cases clear it themselves.
class TouchTest : public scene_test::SceneTest {
  protected:
    // A single-touch listener that logs its phases under `name` and claims when `claim` says so.
    std::shared_ptr<TouchListener> logger(const std::string &name, bool claim, bool swallow) {
        auto l = TouchListener::create();
        l->swallow = swallow;
        // The callbacks run after this method has returned, so name and claim are captured by
        // value. The returned claim decides whether the later phases are called for that finger:
        // with claim false the listener logs its began line and nothing more.
        l->onTouchBegan = [this, name, claim](const Touch &) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](const Touch &) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](const Touch &) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](const Touch &) { log.push_back(name + " cancelled"); };
        return l;
    }
    std::shared_ptr<MultiTouchListener> multiLogger(const std::string &name) {
        auto m = MultiTouchListener::create();
        // These callbacks return nothing, so this kind of listener has no claim to make; it logs
        // the end of a touch without one. Moves are not logged.
        m->onTouchesBegan = [this, name](const std::vector<Touch> &) { log.push_back(name + " began"); };
        m->onTouchesEnded = [this, name](const std::vector<Touch> &) { log.push_back(name + " ended"); };
        return m;
    }
    void tap(Vec2 p = {10, 10}) {
        // The same finger id must be used for both calls, since the end is matched to the touch
        // that began under that id. The nodes in these tests have no size set and the callbacks
        // check no position, so the default point does not matter.
        director().dispatchTouchBegan(0, p);
        director().dispatchTouchEnded(0, p);
    }
    TouchDispatcher &input() { return director().getEventDispatcher(); }
};
} // namespace

// Registration order is deliberately unlike the expected order: "late fixed" is added first and
// heard last. Negative numbers come before the nodes and positive ones after them, so -1 leads,
// then the node with z 10, then the one with z 1, then 5. Nobody claims, so the up half of the tap
// logs nothing.
TEST_F(TouchTest, FixedBeforeFrontMostNodesBeforeLaterFixed) {
    auto scene = stage();
    auto back = Node::create();
    auto front = Node::create();
    scene->addChild(front, 10);
    scene->addChild(back, 1);
    input().addListener(logger("late fixed", false, false), 5);
    input().addListener(logger("back", false, false), back.get());
    input().addListener(logger("front", false, false), front.get());
    input().addListener(logger("swipe", false, false), -1);
    tap();
    EXPECT_EQ((std::vector<std::string>{"swipe began", "front began", "back began", "late fixed began"}), log);
}

// With z values 1 and -1 around the parent, the touch order is the reverse of the drawing order:
// the child at 1, the parent itself, then the child at -1. The scene's own child order plays no
// part, as it has just one child.
TEST_F(TouchTest, AChildIsInFrontOfItsParentUnlessItsZIsNegative) {
    auto scene = stage();
    auto parent = Node::create();
    auto above = Node::create();
    auto below = Node::create();
    scene->addChild(parent);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    input().addListener(logger("parent", false, false), parent.get());
    input().addListener(logger("below", false, false), below.get());
    input().addListener(logger("above", false, false), above.get());
    tap();
    EXPECT_EQ((std::vector<std::string>{"above began", "parent began", "below began"}), log);
}

TEST_F(TouchTest, SwallowingStopsTheTouchForEveryoneBehind) {
    struct Case {
        const char *name;
        bool claim;
        bool swallow;
        std::vector<std::string> expected;
    };
    // Swallowing takes effect only together with a claim. In the third case the mask has swallow
    // set but returns false, so widget and map still hear the touch and the mask misses the end.
    // In the first case even the map, which needs no claim, hears nothing.
    const Case cases[] = {
        {"claims and swallows", true, true, {"mask began", "mask ended"}},
        {"claims without swallowing",
         true,
         false,
         {"mask began", "widget began", "map began", "mask ended", "widget ended", "map ended"}},
        {"does not claim", false, true, {"mask began", "widget began", "map began", "widget ended", "map ended"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own Director, or listeners of the case before would log as well. The
        // log is cleared after the reset, so it starts empty whatever the teardown of the old
        // scene did.
        resetAll();
        log.clear();
        auto scene = stage();
        auto widget = Node::create();
        auto mask = Node::create();
        scene->addChild(widget, 1);
        scene->addChild(mask, 2);
        input().addListener(logger("widget", true, false), widget.get());
        input().addListener(logger("mask", c.claim, c.swallow), mask.get());
        // Fixed number 0 is heard after the node listeners, which is why "map" comes last in the
        // expected lists and can be cut off by the mask.
        input().addListener(multiLogger("map"), 0);
        tap();
        EXPECT_EQ(c.expected, log);
    }
}

// Both listeners hear the finger go down, but only the one that returned true is kept for the move
// and the cancel. A cancel finishes the touch just as an end does, so no active touch may be left
// over.
TEST_F(TouchTest, OnlyClaimingListenersHearTheLaterPhases) {
    auto scene = stage();
    input().addListener(logger("claims", true, false), 1);
    input().addListener(logger("passes", false, false), 2);
    director().dispatchTouchBegan(0, {0, 0});
    director().dispatchTouchMoved(0, {5, 0});
    director().dispatchTouchCancelled(0, {5, 0});
    EXPECT_EQ((std::vector<std::string>{"claims began", "passes began", "claims moved", "claims cancelled"}), log);
    EXPECT_EQ(0u, input().activeTouches());
}

TEST_F(TouchTest, TouchCarriesStartAndPreviousLocations) {
    stage();
    std::vector<Touch> seen;
    auto l = TouchListener::create();
    // Touches are copied into the vector because the reference is only the callback's argument.
    // Returning true is essential: without the claim the move and the end would not arrive and
    // only one entry would be recorded.
    l->onTouchBegan = [&](const Touch &t) {
        seen.push_back(t);
        return true;
    };
    l->onTouchMoved = [&](const Touch &t) { seen.push_back(t); };
    l->onTouchEnded = [&](const Touch &t) { seen.push_back(t); };
    input().addListener(l, 0);
    director().dispatchTouchBegan(3, {100, 100});
    director().dispatchTouchMoved(3, {130, 100});
    director().dispatchTouchEnded(3, {150, 90});
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(3, seen[2].id);
    EXPECT_EQ((Vec2{150, 90}), seen[2].location);
    // The previous location is that of the last event, not of the start: for the end at (150, 90)
    // it is the move to (130, 100), while the start stays at (100, 100).
    EXPECT_EQ((Vec2{130, 100}), seen[2].previousLocation);
    EXPECT_EQ((Vec2{100, 100}), seen[2].startLocation);
}

TEST_F(TouchTest, NodeListenersHearOnlyWhileTheirNodeCanBeSeenOnStage) {
    struct Case {
        const char *name;
        bool hideParent;
        bool onStage;
        bool heard;
    };
    // The second case hides the parent and not the listening node, so visibility must be checked
    // up the whole chain of ancestors. In the third case the local pointers keep both nodes alive,
    // so silence there comes from being off stage and not from the node's destruction.
    const Case cases[] = {
        {"visible on stage", false, true, true},
        {"invisible ancestor", true, true, false},
        {"not in the running scene", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetAll();
        log.clear();
        auto scene = stage();
        auto parent = Node::create();
        auto node = Node::create();
        parent->addChild(node);
        if (c.onStage) scene->addChild(parent);
        parent->setVisible(!c.hideParent);
        input().addListener(logger("node", true, true), node.get());
        tap();
        EXPECT_EQ(c.heard, !log.empty());
    }
}

TEST_F(TouchTest, DisabledListenersAreSkipped) {
    stage();
    auto l = logger("off", true, true);
    // The disabled listener has the lower number and would claim and swallow if it ran. Hearing
    // "on" therefore shows that a disabled listener blocks nothing either.
    l->enabled = false;
    input().addListener(l, 0);
    input().addListener(logger("on", true, true), 1);
    tap();
    EXPECT_EQ((std::vector<std::string>{"on began", "on ended"}), log);
}

TEST_F(TouchTest, AListenerRemovedDuringADispatchIsNotCalledAgain) {
    stage();
    auto second = logger("second", true, false);
    auto first = TouchListener::create();
    // The reference capture matters for first: a copy of its own shared pointer inside its
    // callback would keep the listener alive in a cycle. The local pointer keeps it alive when it
    // removes itself below.
    first->onTouchBegan = [&](const Touch &) {
        log.push_back("first began");
        input().removeListener(second);
        input().addListener(logger("added", true, false), 5);
        return true;
    };
    first->onTouchEnded = [&](const Touch &) {
        log.push_back("first ended");
        input().removeListener(first); // itself, mid-dispatch
    };
    input().addListener(first, 0);
    input().addListener(second, 1);
    tap();
    EXPECT_EQ((std::vector<std::string>{"first began", "first ended"}), log)
        << "the removed one is skipped and the added one waits for the next touch";
    log.clear();
    // The second tap finds only the listener added during the first one: "second" was removed
    // while the finger went down and "first" while it came up.
    tap();
    EXPECT_EQ((std::vector<std::string>{"added began", "added ended"}), log);
}

TEST_F(TouchTest, ANodesListenersGoAwayWithIt) {
    auto scene = stage();
    auto l = logger("gone", true, true);
    {
        auto node = Node::create();
        scene->addChild(node);
        input().addListener(l, node.get());
        EXPECT_TRUE(l->isRegistered());
        // This drops the scene's reference and the end of the block drops the local one, so the
        // node is gone before the check. The test's own pointer to the listener keeps that object
        // valid for asking whether it is still registered.
        node->removeFromParent();
    }
    EXPECT_FALSE(l->isRegistered());
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, ANodeDestroyedMidTouchIsNotCalledForTheRest) {
    auto scene = stage();
    auto node = Node::create();
    scene->addChild(node);
    auto l = logger("node", true, true);
    input().addListener(l, node.get());
    director().dispatchTouchBegan(0, {1, 1});
    // The node has already claimed the finger. Both references are dropped before the end is sent,
    // and the listener then gets neither an ended nor a cancelled call.
    node->removeFromParent();
    node.reset();
    director().dispatchTouchEnded(0, {1, 1});
    EXPECT_EQ((std::vector<std::string>{"node began"}), log);
}

TEST_F(TouchTest, GivingUpAClaimCancelsTheTouchForThatListener) {
    stage();
    auto button = logger("button", true, false);
    input().addListener(button, 0);
    director().dispatchTouchBegan(0, {1, 1});
    // The cancelled call comes from giving up the claim, while the finger is still down. The end
    // that follows finds no claim by the button, so it is not logged a second time.
    input().cancelClaim(button, 0);
    director().dispatchTouchEnded(0, {1, 1});
    EXPECT_EQ((std::vector<std::string>{"button began", "button cancelled"}), log);
}

TEST_F(TouchTest, BackKeyReachesEveryListenerOnStage) {
    auto scene = stage();
    auto offStage = Node::create();
    int heard = 0;
    auto fixed = KeyListener::create();
    fixed->onBackReleased = [&] { ++heard; };
    auto bound = KeyListener::create();
    bound->onBackReleased = [&] { ++heard; };
    auto away = KeyListener::create();
    // The 100 keeps the sources apart: a total of 2 needs both on-stage listeners once each, while
    // a call to the off-stage one would push it to 102.
    away->onBackReleased = [&] { heard += 100; };
    input().addListener(fixed, 0);
    input().addListener(bound, scene.get());
    input().addListener(away, offStage.get());
    director().dispatchBackKey();
    EXPECT_EQ(2, heard);
}

TEST_F(TouchTest, AllAtOnceListenersSeeEveryFingerDownWhenOneMoves) {
    stage();
    std::vector<std::size_t> moved;
    std::vector<int> ended;
    auto map = MultiTouchListener::create();
    map->onTouchesMoved = [&](const std::vector<Touch> &t) { moved.push_back(t.size()); };
    map->onTouchesEnded = [&](const std::vector<Touch> &t) { ended.push_back(t.front().id); };
    input().addListener(map, 0);
    director().dispatchTouchBegan(1, {100, 100});
    director().dispatchTouchMoved(1, {110, 100});
    director().dispatchTouchBegan(2, {300, 100});
    director().dispatchTouchMoved(2, {320, 100});
    director().dispatchTouchEnded(1, {110, 100});
    director().dispatchTouchMoved(2, {330, 100});
    // One entry per move: finger 1 alone gives 1, finger 2 moving while finger 1 rests gives 2,
    // and after finger 1 is lifted finger 2 gives 1. The single end reports the lifted finger
    // first.
    EXPECT_EQ((std::vector<std::size_t>{1, 2, 1}), moved);
    EXPECT_EQ((std::vector<int>{1}), ended);

    // Turned off mid-touch (the tutorial does this), it hears nothing more.
    map->enabled = false;
    director().dispatchTouchMoved(2, {340, 100});
    director().dispatchTouchEnded(2, {340, 100});
    EXPECT_EQ(3u, moved.size());
    EXPECT_EQ(1u, ended.size());
}

TEST_F(TouchTest, AHoldKeepsNewTouchesFromEveryoneUntilEveryHolderLetsGo) {
    auto scene = stage();
    input().addListener(logger("fixed", true, false), 1);
    input().addListener(multiLogger("pinch"), 2);
    // Only the addresses of these variables are used, as the identities of the two holders; their
    // values are not read by the test.
    int popup = 0, other = 0;
    director().dispatchTouchBegan(1, {0, 0}); // a finger already down when the hold begins goes on
    input().holdTouches(&popup);
    input().holdTouches(&popup);
    input().holdTouches(&other);
    director().dispatchTouchBegan(2, {5, 5});
    // One release is enough although popup asked twice, so holds are kept per holder and not
    // counted. The other holder still keeps touches back while finger 2 moves and lifts.
    input().releaseTouches(&popup);
    director().dispatchTouchMoved(2, {6, 6});
    director().dispatchTouchEnded(2, {6, 6}); // began while held: its end is nobody's either
    EXPECT_TRUE(input().holdsTouches());
    input().releaseTouches(&other);
    EXPECT_FALSE(input().holdsTouches());
    director().dispatchTouchEnded(1, {0, 0});
    tap();
    // The first four entries belong to finger 1, whose end is sent after the hold is over, and the
    // last four to the tap. Finger 2 leaves no entry and no active touch.
    EXPECT_EQ((std::vector<std::string>{"fixed began", "pinch began", "fixed ended", "pinch ended", "fixed began",
                                        "pinch began", "fixed ended", "pinch ended"}),
              log);
    EXPECT_EQ(0u, input().activeTouches());
}
