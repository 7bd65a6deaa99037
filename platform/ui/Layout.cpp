// Panels: background, clipping.
#include "platform/ui/Layout.h"

#include <algorithm>

#include "platform/scene/Canvas.h"

namespace platform::ui {

// Draws a panel's colour, then its picture over it, and can clip everything its visit draws to a
// world-space box. The anchor starts at the lower left corner.
Layout::Layout() { setAnchorPoint({0, 0}); }

void Layout::draw(Canvas &canvas, const Transform &world) {
    Rect box(0, 0, getContentSize().width, getContentSize().height);
    std::uint8_t shown = getDisplayedOpacity();
    if (bgColor_) {
        // Scales the colour's own opacity by the displayed one, in int arithmetic: 128 and 128
        // give 16384 / 255 = 64.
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

Rect mappedBounds(const Transform &t, const Rect &r) {
    Rect out(t.apply(r.origin), Size());
    // All four corners are mapped since rotation can make any of them the extreme: a 40x10 box
    // turned a quarter becomes 10x40.
    for (Vec2 c : {Vec2(r.maxX(), r.minY()), Vec2(r.minX(), r.maxY()), Vec2(r.maxX(), r.maxY())})
        out = out.unite(Rect(t.apply(c), Size()));
    return out;
}

Rect worldBounds(const Node &node, const Transform &world) {
    return mappedBounds(world, Rect(Vec2(), node.getContentSize()));
}

void Layout::visit(Canvas &canvas, const Transform &parentWorld) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(canvas, parentWorld);
        return;
    }
    // The clip must be popped after the visit, or it would also cut whatever is drawn next.
    canvas.pushClip(worldBounds(*this, parentWorld * nodeToParentTransform()));
    Widget::visit(canvas, parentWorld);
    canvas.popClip();
}

void Layout::copySpecialProperties(const Widget &from) {
    // Unchecked cast: `from` must be a Layout.
    const auto &l = static_cast<const Layout &>(from);
    bgColor_ = l.bgColor_;
    bgOpacity_ = l.bgOpacity_;
    bgImage_ = l.bgImage_;
    bgScale9_ = l.bgScale9_;
    bgInsets_ = l.bgInsets_;
    clipping_ = l.clipping_;
}

} // namespace platform::ui
