// The lesson veil and its hole.
#include "Classes/guide/GuideMask.h"

#include "Classes/data/Lang.h"
#include "platform/scene/Actions.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/Director.h"
#include "platform/scene/DrawNode.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace guide_mask {

namespace {
// Above every screen's own popups, below nothing the player must still reach.
constexpr int MASK_Z = 20000;
} // namespace

// Builds the visible parts of a lesson tip: a dim veil with a hole over one spot, and the centred
// texts that go with it. Sizes are worked out from the window against a 960 by 1280 layout at the
// moment a piece is built, so a piece already on screen does not follow a later resize. create
// cuts its pulsing hole with an inverted stencil, while createAround leaves a still hole between
// plain bands. The veils are handed to their parent and also returned, so the caller can take them
// away again.
platform::Size window() { return platform::Director::getInstance()->getVisibleSize(); }

float unit() { return window().height / 1280.0f; }

float scaledFont() { return 34.0f * window().width / 960.0f; }

// Maps the whole content box to world space instead of using the node's position, which depends on
// the anchor point. Scale and the parents' transforms are included this way.
platform::Vec2 centreOf(const platform::Node *node) {
    const platform::Size s = node->getContentSize();
    const platform::Rect r = node->worldTransform().mapRect(platform::Rect{{0, 0}, s});
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

std::shared_ptr<platform::Node> create(platform::Node *target, platform::Node *scene, Hole hole) {
    if (!scene) return nullptr;
    const platform::Size w = window();
    auto stencil = platform::DrawNode::create();
    std::vector<platform::Vec2> vertices;
    if (hole == Hole::Circle) {
        const float hu = w.height / 1280.0f, wu = w.width / 960.0f;
        // The larger of the two ratios wins, so the hole never shrinks with the narrower side. A
        // 1920 by 1280 window gives 1 and 2, hence a radius of 60, which the pulse takes to 72.
        const float radius = 30.0f * (hu > wu ? hu : wu);
        for (int i = 0; i < 200; ++i) {
            // The step is a full turn divided by 200, so the points close one circle. They lie
            // around the origin, which lets the stencil scale from its centre.
            const double a = i * 0.03141593;
            vertices.push_back({static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a))});
        }
    } else {
        const float d = 5.0f * w.height / 1280.0f;
        vertices = {{0.9396926f * d, 0.34202015f * d},
                    {-0.9396927f * d, 0.34202f * d},
                    {-0.9396926f * d, -0.34202015f * d},
                    {0.93969256f * d, -0.34202036f * d}};
    }
    stencil->drawPolygon(vertices, {255, 0, 0, 1});
    stencil->setPosition(target ? centreOf(target) : platform::Vec2{w.width / 2, w.height / 2});
    auto clip = platform::ClippingNode::create(stencil);
    // Inverted, the clip draws its child outside the stencil's shape: the shape becomes the hole.
    clip->setInverted(true);
    clip->setName("guideMask");
    clip->addChild(platform::LayerColor::create({0, 0, 0, 150}));
    scene->addChild(clip, MASK_Z);
    // The stencil is not a child and runs no actions of its own: the veil's clock drives its pulse, up to 1.2
    // in 1 s and back in 1 s.
    platform::DrawNode *pulsing = stencil.get();
    // Shared, so that the time survives from call to call even if the callback is copied.
    auto elapsed = std::make_shared<float>(0.0f);
    clip->schedule(
        [pulsing, elapsed](float dt) {
            *elapsed = std::fmod(*elapsed + dt, 2.0f);
            // A triangle wave: at 0.5 s and again at 1.5 s t is 0.5 and the scale 1.1.
            const float t = *elapsed < 1.0f ? *elapsed : 2.0f - *elapsed;
            pulsing->setScale(1.0f + 0.2f * t);
        },
        0.0f, "holePulse");
    return clip;
}

std::shared_ptr<platform::Node> createAround(const platform::Rect &hole, platform::Node *parent, int z) {
    if (!parent) return nullptr;
    // Four dim bands around the hole: a square hole needs no stencil.
    auto veil = platform::Node::create();
    veil->setName("guideMask");
    const platform::Size w = window();
    // Clamping keeps the bands right for a hole that crosses the window's edge. With a 960 wide
    // window and a hole from x = -40 to 100, l is 0 and r is 100: the left band is empty and the
    // right one is 860 wide.
    const float l = std::max(0.0f, hole.minX()), r = std::min(w.width, hole.maxX());
    const float b = std::max(0.0f, hole.minY()), t = std::min(w.height, hole.maxY());
    const platform::Rect bands[] = {
        {{0, t}, {w.width, w.height - t}}, // above
        {{0, 0}, {w.width, b}},            // below
        {{0, b}, {l, t - b}},              // left
        {{r, b}, {w.width - r, t - b}},    // right
    };
    for (const platform::Rect &band : bands) {
        if (band.size.width <= 0 || band.size.height <= 0) continue;
        auto dim = platform::LayerColor::create({0, 0, 0, 150}, band.size);
        // The bands are computed in world coordinates. The veil stays at its parent's origin, so
        // the parent's space serves for its children too.
        dim->setPosition(parent->convertToNodeSpace(band.origin));
        veil->addChild(dim);
    }
    parent->addChild(veil, z);
    return veil;
}

std::shared_ptr<platform::ui::Text> addText(platform::Node *scene, const std::string &name, int textId,
                                            platform::Vec2 at) {
    auto text = platform::ui::Text::create(data::Lang::getInstance()->getWord(textId), "", scaledFont());
    text->setName(name);
    // A long lesson line keeps one line across the window, in smaller type when it must.
    text->setTextAreaSize({window().width - 60 * window().width / 960.0f, 0});
    text->setTextHorizontalAlignment(platform::ui::TextHAlign::Center);
    text->setShrinkToFit(true);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(at);
    // One above the veil, or the text would be dimmed with the rest. Without a scene the returned
    // pointer is the only owner.
    if (scene) scene->addChild(text, MASK_Z + 1);
    return text;
}

void blink(platform::Node *text) {
    text->runAction(platform::RepeatForever::create(
        platform::Sequence::create(platform::FadeTo::create(1.0f, 150), platform::FadeTo::create(1.0f, 255))));
}

} // namespace guide_mask
