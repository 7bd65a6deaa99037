// Panels: background, clipping.
#include "platform/ui/Layout.h"

#include <algorithm>

#include "platform/scene/Canvas.h"

namespace platform::ui {

Layout::Layout() { setAnchorPoint({0, 0}); }

void Layout::draw(Canvas &canvas, const Transform &world) {
    Rect box(0, 0, getContentSize().width, getContentSize().height);
    std::uint8_t shown = getDisplayedOpacity();
    if (bgColor_) {
        auto a = static_cast<std::uint8_t>(bgOpacity_ * shown / 255);
        if (a > 0) canvas.fillRect(box, world, Color4B(*bgColor_, a));
    }
    if (bgImage_.valid()) {
        Color4B tint(getColor(), shown);
        if (bgScale9_)
            bgImage_.drawNineSlice(canvas, world, box, bgInsets_, tint);
        else
            bgImage_.draw(canvas, world, box, tint);
    }
}

Rect worldBounds(const Node &node, const Transform &world) {
    const Size s = node.getContentSize();
    Vec2 corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({0, s.height}),
                       world.apply({s.width, s.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2 &c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Layout::visit(Canvas &canvas, const Transform &parentWorld) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(canvas, parentWorld);
        return;
    }
    canvas.pushClip(worldBounds(*this, parentWorld * nodeToParentTransform()));
    Widget::visit(canvas, parentWorld);
    canvas.popClip();
}

void Layout::copySpecialProperties(const Widget &from) {
    const auto &l = static_cast<const Layout &>(from);
    bgColor_ = l.bgColor_;
    bgOpacity_ = l.bgOpacity_;
    bgImage_ = l.bgImage_;
    bgScale9_ = l.bgScale9_;
    bgInsets_ = l.bgInsets_;
    clipping_ = l.clipping_;
}

} // namespace platform::ui
