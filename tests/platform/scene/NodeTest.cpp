// The node tree: drawing order, lookups, lifecycle order, opacity, space conversions and hit tests.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Layer.h"
#include "tests/platform/scene/SceneFixture.h"

using namespace platform;
using scene_test::Probe;

namespace {
// Checks the Node tree: the order in which visit() draws, lookups and removal, the enter and exit
// hooks, and how opacity and transforms pass from parent to child. Most tests build a small tree
// off stage and question it directly, because drawing, conversions and hit tests need no running
// scene. The lifecycle test does run one, since the hooks fire when a node comes on stage or
// leaves it. Probe nodes record their labels in a list, which turns order into something that can
// be compared.
class NodeTest : public scene_test::SceneTest {};
} // namespace

TEST_F(NodeTest, DrawsChildrenByZThenInsertionWithNegativeZBehindTheParent) {
    std::vector<std::string> drawn;
    auto root = Probe::make(&drawn, "root");
    // The number in each label is the child's z. The children are added out of z order, so
    // insertion order alone could not give the expected list.
    root->addChild(Probe::make(&drawn, "a5"), 5);
    root->addChild(Probe::make(&drawn, "b-1"), -1);
    root->addChild(Probe::make(&drawn, "c0"), 0);
    root->addChild(Probe::make(&drawn, "d5"), 5);
    root->addChild(Probe::make(&drawn, "e-2"), -2);
    NullCanvas canvas;
    root->visit(canvas);
    EXPECT_EQ((std::vector<std::string>{"e-2", "b-1", "root", "c0", "a5", "d5"}), drawn);

    // Raising a node puts it after the others of its new z, as if it had just arrived there.
    drawn.clear();
    root->getChildByName("c0")->setLocalZOrder(5);
    root->visit(canvas);
    EXPECT_EQ((std::vector<std::string>{"e-2", "b-1", "root", "a5", "d5", "c0"}), drawn);
}

TEST_F(NodeTest, InvisibleSubtreesAreNotDrawn) {
    std::vector<std::string> drawn;
    auto root = Probe::make(&drawn, "root");
    auto hidden = Probe::make(&drawn, "hidden");
    // This node's own visible flag stays set; it is left out because the walk never goes below its
    // hidden parent.
    hidden->addChild(Probe::make(&drawn, "inside"));
    root->addChild(hidden);
    hidden->setVisible(false);
    NullCanvas canvas;
    root->visit(canvas);
    EXPECT_EQ((std::vector<std::string>{"root"}), drawn);
}

TEST_F(NodeTest, LooksUpChildrenByNameAndTag) {
    auto root = Node::create();
    auto panel = Node::create();
    auto button = Node::create();
    root->addChild(panel, 0, "panel");
    panel->addChild(button, 0, "button");
    // The third argument picks the overload: a string gives the child a name, an int gives it a
    // tag.
    root->addChild(Node::create(), 1, 100);

    EXPECT_EQ(panel.get(), root->getChildByName("panel"));
    EXPECT_EQ(nullptr, root->getChildByName("button")) << "getChildByName looks at direct children only";
    EXPECT_EQ(button.get(), root->findByName("button"));
    EXPECT_EQ(nullptr, root->findByName("missing"));
    ASSERT_NE(nullptr, root->getChildByTag(100));
    root->removeChildByTag(100);
    EXPECT_EQ(nullptr, root->getChildByTag(100));
    root->removeChildByName("panel");
    EXPECT_EQ(0u, root->getChildrenCount());
    // The local pointer keeps the panel alive after the root lets go of it, so its parent link and
    // its own child can still be looked at.
    EXPECT_EQ(nullptr, panel->getParent());
    EXPECT_EQ(panel.get(), button->getParent()) << "a removed subtree stays whole";
}

TEST_F(NodeTest, AChildWithAParentIsNotAddedTwice) {
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChild(child);
    // The second add leaves both parents as they were. To move a child it must first be removed
    // from its old parent.
    b->addChild(child);
    EXPECT_EQ(a.get(), child->getParent());
    EXPECT_EQ(0u, b->getChildrenCount());
}

TEST_F(NodeTest, EnterAndExitReachEveryNodeOnStage) {
    auto scene = Scene::create();
    auto layer = Probe::make(&log, "layer");
    layer->addChild(Probe::make(&log, "child"));
    scene->addChild(layer);
    EXPECT_TRUE(log.empty()) << "nothing enters before the scene runs";

    director().runWithScene(scene);
    // Probe logs after calling Node::onEnter, which has entered the children by then, so the child
    // comes before its layer. The whole tree enters before anything is told that it is shown.
    EXPECT_EQ((std::vector<std::string>{"enter child", "enter layer", "shown child", "shown layer"}), log);
    EXPECT_TRUE(layer->isRunning());

    log.clear();
    layer->addChild(Probe::make(&log, "late"));
    EXPECT_EQ((std::vector<std::string>{"enter late", "shown late"}), log) << "a node added on stage enters at once";

    log.clear();
    layer->removeFromParent();
    // Probe::onExit logs before calling the base, so here the order turns round: the layer first,
    // then its children in insertion order.
    EXPECT_EQ((std::vector<std::string>{"exit layer", "exit child", "exit late"}), log);
    EXPECT_FALSE(layer->isRunning());
}

TEST_F(NodeTest, OpacityCascadesAsAProduct) {
    struct Case {
        const char *name;
        int parent;
        int child;
        int displayed;
    };
    const Case cases[] = {
        {"both opaque", 255, 255, 255},
        {"parent half", 127, 255, 127},
        {"both half", 128, 128, 64},
        {"parent clear", 0, 255, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        auto child = Node::create();
        parent->addChild(child);
        parent->setOpacity(static_cast<std::uint8_t>(c.parent));
        child->setOpacity(static_cast<std::uint8_t>(c.child));
        // The product is scaled back to 255 and cut to a whole number: 128 × 128 / 255 = 64.25
        // gives 64.
        EXPECT_EQ(c.displayed, child->getDisplayedOpacity());
        EXPECT_EQ(c.child, child->getOpacity()) << "the child's own value is untouched";
    }
}

TEST_F(NodeTest, ConvertsBetweenLocalAndWorldSpace) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(50, 0);
    parent->addChild(child);

    // The anchor puts local (5, 5) on the child's position (50, 0). The parent then doubles that
    // and moves it: 50 × 2 + 100 = 200 and 0 × 2 + 200 = 200.
    Vec2 w = child->convertToWorldSpace({5, 5}); // the child's centre
    EXPECT_FLOAT_EQ(200, w.x);
    EXPECT_FLOAT_EQ(200, w.y);
    // The world position is that of the anchor point, not of the lower left corner, which would be
    // at 190.
    EXPECT_FLOAT_EQ(200, child->getWorldPosition().x);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(5, back.x, 1e-4);
    EXPECT_NEAR(5, back.y, 1e-4);
}

TEST_F(NodeTest, RotationIsClockwiseOnScreen) {
    auto n = Node::create();
    n->setRotation(90);
    Vec2 p = n->convertToWorldSpace({10, 0});
    // With y up, a clockwise quarter turn takes the +x axis to -y.
    EXPECT_NEAR(0, p.x, 1e-4);
    EXPECT_NEAR(-10, p.y, 1e-4);
}

TEST_F(NodeTest, BoundingBoxIsInParentSpace) {
    struct Case {
        const char *name;
        float rotation;
        float scaleX, scaleY;
        Rect expected;
    };
    // A 100 × 50 node at (200, 300), anchored at its centre.
    const Case cases[] = {
        {"plain", 0, 1, 1, {150, 275, 100, 50}},
        {"scaled", 0, 2, 0.5f, {100, 287.5f, 200, 25}},
        {"mirrored", 0, 1, -1, {150, 275, 100, 50}},
        {"quarter turn", 90, 1, 1, {175, 250, 50, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        n->setContentSize({100, 50});
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(200, 300);
        n->setRotation(c.rotation);
        n->setScale(c.scaleX, c.scaleY);
        // Worked from the centre (200, 300): the plain box starts at 200 - 50 = 150 and 300 - 25 =
        // 275. Scaled to 200 × 25 it starts at 100 and 287.5. A quarter turn swaps the sides, so
        // it starts at 175 and 250. Mirroring must not make the height negative.
        Rect b = n->boundingBox();
        EXPECT_NEAR(c.expected.origin.x, b.origin.x, 1e-3);
        EXPECT_NEAR(c.expected.origin.y, b.origin.y, 1e-3);
        EXPECT_NEAR(c.expected.size.width, b.size.width, 1e-3);
        EXPECT_NEAR(c.expected.size.height, b.size.height, 1e-3);
    }
}

TEST_F(NodeTest, HitTestFollowsRotationAndScale) {
    struct Case {
        const char *name;
        float rotation;
        float scaleX, scaleY;
        Vec2 point;
        bool hit;
    };
    // A 100 × 20 bar centred at (500, 500) inside a parent moved by (100, 0).
    const Case cases[] = {
        {"centre", 0, 1, 1, {500, 500}, true},
        {"right end", 0, 1, 1, {549, 500}, true},
        {"past the right end", 0, 1, 1, {551, 500}, false},
        {"above a flat bar", 0, 1, 1, {500, 530}, false},
        {"above, bar turned upright", 90, 1, 1, {500, 540}, true},
        {"right end, bar turned upright", 90, 1, 1, {549, 500}, false},
        {"doubled width reaches further", 0, 2, 1, {590, 500}, true},
        {"mirrored still covers its area", 0, -1, 1, {460, 505}, true},
        {"turned 45 degrees: along the diagonal", 45, 1, 1, {530, 470}, true},
        {"turned 45 degrees: off the diagonal", 45, 1, 1, {530, 530}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        parent->setPosition(100, 0);
        auto bar = Node::create();
        bar->setContentSize({100, 20});
        bar->setAnchorPoint({0.5f, 0.5f});
        // 400 plus the parent's 100 gives the world centre at x = 500, so a test that ignored the
        // parent would miss.
        bar->setPosition(400, 500);
        bar->setRotation(c.rotation);
        bar->setScale(c.scaleX, c.scaleY);
        parent->addChild(bar);
        // The point is judged in the bar's own space, where it reaches 50 along and 10 across. 549
        // is 49 from the centre and hits, 551 misses. At 45 degrees clockwise the bar points down
        // to the right: (530, 470) is 42.4 along it and hits, while (530, 530) is 42.4 across it
        // and misses.
        EXPECT_EQ(c.hit, bar->hitTest(c.point));
    }
}

TEST_F(NodeTest, ScenesAndLayersTakeTheVisibleSize) {
    // Has to come before the create calls, because the nodes take their size when they are made.
    // 960 × 720 / 500 = 1382.4.
    director().setFrameSize(500, 720);
    EXPECT_FLOAT_EQ(1382.4f, Layer::create()->getContentSize().height);
    EXPECT_FLOAT_EQ(960, Scene::create()->getContentSize().width);
}
