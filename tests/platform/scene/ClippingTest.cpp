// Clipping by stencil polygons (the tutorial's mask) and by rectangle (lists), and filled shapes.
#include <gtest/gtest.h>

#include "platform/scene/ClippingNode.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/LayerColor.h"
#include "tests/platform/scene/SceneFixture.h"

using namespace platform;

namespace {
// Checks how a ClippingNode limits its children, either to the polygons of a stencil node, which
// can be inverted, or to its own rectangle. Trees are built by hand and visited directly with a
// recording canvas, so no scene has to run. The canvas notes the shapes it is handed and the fills
// made while a clip is open, and the inherited depth counters must be back at zero after the
// visit. The last test leaves clipping aside and checks the alpha that reaches the canvas under a
// faded parent.
class ClippingTest : public scene_test::SceneTest {};

// Both push overrides call NullCanvas first because the depth counters are inherited from it, and
// fillRect reads them to tell whether a clip is open.
struct StencilCanvas : NullCanvas {
    std::vector<std::vector<Vec2>> polygons;
    bool inverted = false;
    std::vector<Rect> clips;
    int drawnInside = 0;
    void pushStencil(const std::vector<std::vector<Vec2>> &p, bool inv) override {
        NullCanvas::pushStencil(p, inv);
        polygons = p;
        inverted = inv;
    }
    void pushClip(const Rect &r) override {
        NullCanvas::pushClip(r);
        clips.push_back(r);
    }
    // Does not call the base, so a rectangle changes drawnInside and leaves the inherited draws
    // count alone.
    void fillRect(const Rect &, const Transform &, Color4B) override {
        if (stencilDepth > 0 || clipDepth > 0) ++drawnInside;
    }
};
} // namespace

TEST_F(ClippingTest, StencilHoleShowsOrHidesPoints) {
    struct Case {
        const char *name;
        bool inverted;
        Vec2 point;
        bool shown;
    };
    // A 100 × 100 hole at (200, 200) inside a clipper placed at (100, 0).
    const Case cases[] = {
        {"inside the hole", false, {350, 250}, true},
        {"outside the hole", false, {50, 50}, false},
        {"inverted: inside the hole", true, {350, 250}, false},
        {"inverted: outside the hole", true, {50, 50}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto hole = DrawNode::create();
        hole->drawSolidRect({200, 200}, {300, 300}, {255, 255, 255, 255});
        auto clip = ClippingNode::create(hole);
        // Shifts the hole too: world (350, 250) is (250, 250) inside the clipper, within 200 to
        // 300 on both axes, while (50, 50) becomes (-50, 50) and misses.
        clip->setPosition(100, 0);
        clip->setInverted(c.inverted);
        EXPECT_EQ(c.shown, clip->showsWorldPoint(c.point));
    }
}

TEST_F(ClippingTest, StencilPolygonsReachTheCanvasInWorldSpace) {
    auto hole = DrawNode::create();
    hole->drawPolygon({{0, 0}, {10, 0}, {10, 10}}, {0, 0, 0, 255});
    hole->setPosition(5, 5);
    auto clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setPosition(100, 100);
    clip->addChild(LayerColor::create({0, 0, 0, 200}, {50, 50}));
    StencilCanvas canvas;
    clip->visit(canvas);
    ASSERT_EQ(1u, canvas.polygons.size());
    // Both offsets add up: 0 + 5 + 100 = 105 for the first corner, 10 + 5 + 100 = 115 for the
    // third.
    EXPECT_EQ((Vec2{105, 105}), canvas.polygons[0][0]);
    EXPECT_EQ((Vec2{115, 115}), canvas.polygons[0][2]);
    EXPECT_TRUE(canvas.inverted);
    EXPECT_EQ(1, canvas.drawnInside) << "the dark layer is drawn under the stencil";
    EXPECT_EQ(0, canvas.stencilDepth);
    EXPECT_EQ(0, canvas.draws) << "the stencil itself is not drawn";
}

TEST_F(ClippingTest, RectangleClippingUsesTheNodesBoxInWorldSpace) {
    auto parent = Node::create();
    parent->setPosition(10, 20);
    auto list = ClippingNode::create();
    list->setRectClipping(true);
    list->setContentSize({200, 300});
    list->setPosition(40, 50);
    parent->addChild(list);
    list->addChild(LayerColor::create({255, 0, 0, 255}, {10, 10}));
    StencilCanvas canvas;
    parent->visit(canvas);
    ASSERT_EQ(1u, canvas.clips.size());
    // The origin is the parent's position plus the list's own: 10 + 40 = 50 and 20 + 50 = 70.
    EXPECT_EQ((Rect{50, 70, 200, 300}), canvas.clips[0]);
    EXPECT_EQ(1, canvas.drawnInside);
    EXPECT_EQ(0, canvas.clipDepth);
    EXPECT_TRUE(list->showsWorldPoint({60, 80}));
    // 45 lies left of the box's edge at 50, but would count as inside if the parent's offset of 10
    // were forgotten.
    EXPECT_FALSE(list->showsWorldPoint({45, 80}));
}

TEST_F(ClippingTest, ShapesAndColourLayersFadeWithTheirParents) {
    struct Seen : NullCanvas {
        std::vector<int> alphas;
        void fillRect(const Rect &, const Transform &, Color4B c) override { alphas.push_back(c.a); }
        void fillPolygon(const std::vector<Vec2> &, const Transform &, Color4B c) override { alphas.push_back(c.a); }
    };
    auto parent = Node::create();
    parent->setOpacity(128);
    parent->addChild(LayerColor::create({0, 0, 0, 255}, {10, 10}));
    auto shape = DrawNode::create();
    shape->drawSolidRect({0, 0}, {5, 5}, {255, 255, 255, 100});
    parent->addChild(shape);
    Seen canvas;
    parent->visit(canvas);
    // The layer gives 255 × 128 / 255 = 128 and the shape 100 × 128 / 255 = 50.2, cut to 50; equal
    // z keeps them in insertion order.
    EXPECT_EQ((std::vector<int>{128, 50}), canvas.alphas);
}
