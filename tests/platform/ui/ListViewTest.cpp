// List views: stacking with margins, insert/remove/lookup, scrolling by drag, and a row's drag taken over.
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Fills list views with fixed-height rows and checks where they end up, through the API and
// through dispatched touches. Rows live in an inner container whose y offset does the scrolling:
// it is the view height minus the content height at the top, and 0 at the bottom. The touch tests
// show the list first, convert a point on a row to world space and then drag from it. A row's
// propagate flag decides whether such a drag stays with the row or is taken over by the list.
std::shared_ptr<Layout> row(const std::string &name, float h) {
    auto l = Layout::create();
    l->setName(name);
    l->setContentSize({300, h});
    return l;
}

// The top edge of an item in the list's own space.
float topInList(ListView &list, Widget *item) {
    // The item's y is its lower edge inside the container, so adding the container's offset and
    // the item's height gives the top. With offset -110, y 260 and height 50 this is 200.
    return list.getInnerContainerPosition().y + item->getPositionY() + item->getContentSize().height;
}

} // namespace

class ListViewTest : public ui_test::UiFixture {
  protected:
    // Created together with the fixture object, so it already exists when SetUp configures it.
    // Each test gets a fresh one.
    std::shared_ptr<ListView> list = ListView::create();
    void SetUp() override {
        // The base fixture is set up before the list is touched.
        UiFixture::SetUp();
        list->setContentSize({300, 200});
        list->setItemsMargin(10);
    }
};

TEST_F(ListViewTest, StacksItemsFromTheTopWithMargins) {
    list->pushBackCustomItem(row("a", 50));
    list->pushBackCustomItem(row("b", 80));
    list->pushBackCustomItem(row("c", 50));
    EXPECT_FLOAT_EQ(200, list->getInnerContainerSize().height); // 50+10+80+10+50 = 200
    EXPECT_FLOAT_EQ(200, topInList(*list, list->getItem(0)));
    // The second row starts below the first and one margin: 200 - 50 - 10 = 140. The third follows
    // at 140 - 80 - 10 = 50.
    EXPECT_FLOAT_EQ(140, topInList(*list, list->getItem(1)));
    EXPECT_FLOAT_EQ(50, topInList(*list, list->getItem(2)));
    list->pushBackCustomItem(row("d", 100));
    // The fourth row adds its own height and one margin: 200 + 10 + 100 = 310. The container's
    // offset must then become 200 - 310 = -110 to hold the first row in place.
    EXPECT_FLOAT_EQ(310, list->getInnerContainerSize().height);
    // Growing the list keeps the top row where the player sees it.
    EXPECT_FLOAT_EQ(200, topInList(*list, list->getItem(0)));
}

TEST_F(ListViewTest, InsertRemoveAndLookUp) {
    // The test keeps its own shared pointer, so the row stays alive when the list lets go of it.
    auto header = row("header", 40);
    list->pushBackCustomItem(header);
    list->pushBackCustomItem(row("x", 40));
    // Inserting at 1 pushes "x" to index 2, giving header, y, x.
    list->insertCustomItem(row("y", 40), 1);
    ASSERT_EQ(3u, list->getItems().size());
    EXPECT_EQ("y", list->getItem(1)->getName());
    EXPECT_EQ(2, list->getIndex(list->getItem(2)));
    // A widget that is not in the list gives -1. The temporary row lives until the end of this
    // statement, so the raw pointer is valid during the call.
    EXPECT_EQ(-1, list->getIndex(row("stranger", 1).get()));
    EXPECT_EQ(nullptr, list->getItem(3));
    EXPECT_EQ(nullptr, list->getItem(-1));
    // The remaining rows move down one index, so "y" becomes item 0.
    list->removeItem(0);
    EXPECT_EQ("y", list->getItem(0)->getName());
    list->removeItem(9); // out of range: nothing
    EXPECT_EQ(2u, list->getItems().size());
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(0u, list->getChildrenCount());
    // A template kept by the screen survives the list's removal and can be added again.
    EXPECT_EQ(nullptr, header->getParent());
    list->pushBackCustomItem(header);
    EXPECT_EQ(0, list->getIndex(header.get()));
    // Emptying through the scroll view's children empties the items too.
    list->removeAllChildren();
    // The item list must follow the children, or it would keep rows that are no longer attached.
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(ListViewTest, ScrollsToBottomTopAndItem) {
    for (int i = 0; i < 6; ++i)
        list->pushBackCustomItem(row("r" + std::to_string(i), 50)); // 350 tall
    // Six rows and five margins make 6 * 50 + 5 * 10 = 350, so at the top the offset is 200 - 350
    // = -150.
    EXPECT_FLOAT_EQ(-150, list->getInnerContainerPosition().y);
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(0, list->getInnerContainerPosition().y);
    // This starts a half-second animation. Nothing has moved yet: the list must be in a running
    // scene and the Director must be stepped.
    list->scrollToTop(0.5f, true);
    Director::getInstance()->runWithScene(Scene::create());
    Director::getInstance()->getRunningScene()->addChild(list);
    // 32 steps of 1/64 second make exactly 0.5 seconds, and 1/64 has an exact float value, so no
    // rounding leaves the animation short.
    for (int i = 0; i < 32; ++i)
        Director::getInstance()->step(1.0f / 64);
    EXPECT_FLOAT_EQ(-150, list->getInnerContainerPosition().y);
    // Item 2 has its top at 350 - 2 * 60 = 230 in the container, so the offset becomes 200 - 230 =
    // -30. That is within -150 to 0, and no step is needed.
    list->scrollToItem(2);
    EXPECT_FLOAT_EQ(200, topInList(*list, list->getItem(2)));
    list->setInnerContainerPosition({0, 500}); // beyond the end: clamped
    EXPECT_FLOAT_EQ(0, list->getInnerContainerPosition().y);
}

TEST_F(ListViewTest, RowThatPassesItsTouchOnIsCancelledAndTheListScrolls) {
    struct Case {
        const char *name;
        bool propagate;
        std::vector<float> moves; // finger offsets upwards, one move each
        const char *rowSees;
        float scrolled;
    };
    // In the drag case the row sees one move and is then cancelled, yet the list scrolls the full
    // 60, counted from the touch-down point. When the row keeps its touch the list stays still.
    // That row still ends with "cancelled" because the finger lifts 60 above its middle, outside
    // its height of 50.
    const Case cases[] = {
        {"tap", true, {}, "began ended ", 0},
        {"small wobble", true, {2, 4, 5}, "began moved moved moved ended ", 0},
        {"drag", true, {15, 30, 45, 60}, "began moved cancelled ", 60},
        {"row keeps its touch", false, {15, 30, 45, 60}, "began moved moved moved moved cancelled ", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset Director, so the scene and touches of the one before do
        // not carry over.
        Director::reset();
        auto lv = ListView::create();
        lv->setContentSize({300, 200});
        lv->setPosition(100, 100);
        std::string seen;
        for (int i = 0; i < 6; ++i) {
            auto r = row("r" + std::to_string(i), 50);
            r->setTouchEnabled(true);
            r->setPropagateTouchEvents(c.propagate);
            if (i == 1)
                r->addTouchEventListener([&seen](Widget *, TouchPhase p) {
                    // The table is indexed by the numeric value of the phase, so its order must
                    // match the order of TouchPhase.
                    static const char *names[] = {"began", "moved", "ended", "cancelled"};
                    seen += names[static_cast<int>(p)] + std::string(" ");
                });
            lv->pushBackCustomItem(r);
        }
        show(lv);
        float before = lv->getInnerContainerPosition().y;
        // (150, 25) is the middle of a 300 by 50 row.
        Vec2 at = lv->getItem(1)->convertToWorldSpace({150, 25});
        Director *d = Director::getInstance();
        d->dispatchTouchBegan(1, at);
        // Remembers the last finger position so the touch ends where it stopped. In the tap case
        // there are no moves and it ends where it began.
        Vec2 last = at;
        for (float dy : c.moves)
            d->dispatchTouchMoved(1, last = at + Vec2(0, dy));
        d->dispatchTouchEnded(1, last);
        EXPECT_EQ(c.rowSees, seen);
        // The list starts at -150 and a drag of 60 takes it to -90, short of the end at 0, so
        // clamping does not affect the result.
        EXPECT_FLOAT_EQ(c.scrolled, lv->getInnerContainerPosition().y - before);
    }
}

TEST_F(ListViewTest, RowThatStartsPassingMidTouchLetsTheListScroll) {
    auto lv = ListView::create();
    lv->setContentSize({300, 200});
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        auto r = row("r" + std::to_string(i), 50);
        r->setTouchEnabled(true);
        r->setPropagateTouchEvents(false);
        // Like the shop rows: once the finger is 20 px away, let the list have the drag.
        r->addTouchEventListener([&seen, i](Widget *w, TouchPhase p) {
            if (i == 1 && p == TouchPhase::Cancelled) seen += "cancelled ";
            // The finger moves in steps of 10. Distances 10 and 20 are not above 20, so the flag
            // is first set at 30.
            if (p == TouchPhase::Moved && w->getTouchMovePosition().distance(w->getTouchBeganPosition()) > 20)
                w->setPropagateTouchEvents(true);
            // Restores the flag so that the next touch on this row starts out as its own again. It
            // runs while the drag is still going on, which must not take the drag back from the
            // list.
            if (p == TouchPhase::Cancelled) w->setPropagateTouchEvents(false);
        });
        lv->pushBackCustomItem(r);
    }
    show(lv);
    float before = lv->getInnerContainerPosition().y;
    Vec2 at = lv->getItem(1)->convertToWorldSpace({150, 25});
    Director *d = Director::getInstance();
    d->dispatchTouchBegan(1, at);
    for (int dy = 10; dy <= 60; dy += 10)
        d->dispatchTouchMoved(1, at + Vec2(0, static_cast<float>(dy)));
    d->dispatchTouchEnded(1, at + Vec2(0, 60));
    // Row 1 gets exactly one cancel, at the takeover. Lifting the finger later must not send it a
    // second one.
    EXPECT_EQ("cancelled ", seen);
    // The drag counts from where the finger went down, and keeps going after the row stopped passing it on.
    EXPECT_FLOAT_EQ(60, lv->getInnerContainerPosition().y - before);
}

TEST_F(ListViewTest, CloneCopiesItemsButNotCallbacks) {
    bool called = false;
    auto r = row("r", 50);
    r->setTouchEnabled(true);
    r->setSwallowTouches(false);
    r->addTouchEventListener([&called](Widget *, TouchPhase) { called = true; });
    list->pushBackCustomItem(r);
    list->setName("list");
    auto copy = list->cloneAs<ListView>();
    ASSERT_TRUE(copy);
    EXPECT_EQ("list", copy->getName());
    // The row must arrive as an item of the copied list, which getItem and getIndex work on, and
    // not just as a child.
    ASSERT_EQ(1u, copy->getItems().size());
    Widget *item = copy->getItem(0);
    EXPECT_EQ("r", item->getName());
    EXPECT_TRUE(item->isTouchEnabled());
    EXPECT_FALSE(item->isSwallowTouches());
    EXPECT_FLOAT_EQ(10, copy->getItemsMargin());
    show(copy);
    // The point is taken from the copy's own row, so the tap goes to the clone and would set
    // called if the listener had been copied.
    Vec2 at = item->convertToWorldSpace({10, 10});
    Director::getInstance()->dispatchTouchBegan(1, at);
    Director::getInstance()->dispatchTouchEnded(1, at);
    EXPECT_FALSE(called);
}

TEST_F(ListViewTest, ScrollViewChildrenLiveInTheInnerContainer) {
    auto sv = ScrollView::create();
    sv->setContentSize({300, 200});
    sv->setInnerContainerSize({100, 50}); // never smaller than the view
    EXPECT_EQ(Size(300, 200), sv->getInnerContainerSize());
    sv->setInnerContainerSize({300, 600});
    sv->jumpToTop();
    // The top of a 600 high container in a 200 high view is at 200 - 600 = -400.
    EXPECT_FLOAT_EQ(-400, sv->getInnerContainerPosition().y);
    auto layer = row("layer", 50);
    sv->addChild(layer, 0, 1);
    // addChild on the view attaches the node to the inner container, so getParent does not return
    // the view. Lookups by tag and the child count on the view are answered from that container.
    EXPECT_EQ(sv->getInnerContainer(), layer->getParent());
    EXPECT_EQ(layer.get(), sv->getChildByTag(1));
    EXPECT_EQ(1u, sv->getChildrenCount());
    // Found by name from the view like any descendant.
    EXPECT_EQ(layer.get(), seekByName(sv.get(), "layer"));
    sv->removeAllChildren();
    EXPECT_EQ(0u, sv->getChildrenCount());
    EXPECT_TRUE(sv->getInnerContainer()); // the container itself stays
    // Growing the container keeps what the player sees at the top.
    sv->setInnerContainerSize({300, 800});
    // The container grows by 200, so its offset drops by 200 as well: 200 - 800 = -600.
    EXPECT_FLOAT_EQ(-600, sv->getInnerContainerPosition().y);
}
