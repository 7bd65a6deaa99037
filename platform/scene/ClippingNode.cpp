// Clipping: wraps the children's drawing in the canvas's clip rectangle or stencil.
#include "platform/scene/ClippingNode.h"

#include <algorithm>

#include "platform/scene/Canvas.h"

namespace platform {

namespace {
// Even-odd rule, so a point on the far side of any edge count is outside.
bool insidePolygon(const std::vector<Vec2> &poly, Vec2 p) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too. An empty
    // polygon never enters the loop and counts as outside.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 &a = poly[i];
        const Vec2 &b = poly[j];
        // Only edges with ends on different sides of p.y pass the first test, so level edges are
        // skipped and the division never has a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

} // namespace

std::vector<std::vector<Vec2>> ClippingNode::stencilPolygons(const Transform &world) const {
    std::vector<std::vector<Vec2>> polys;
    if (stencil_) stencil_->collectStencil(polys, world);
    return polys;
}

bool ClippingNode::showsWorldPoint(Vec2 world) const {
    // Rectangle clipping wins over a stencil, in the same order as visit, so touch and drawing
    // agree.
    if (rectClipping_) return hitTest(world);
    if (!stencil_) return true;
    bool inside = false;
    for (auto &poly : stencilPolygons(worldTransform()))
        if (insidePolygon(poly, world)) inside = true;
    // Inverting flips the answer; an inverted stencil without polygons shows every point.
    return inside != inverted_;
}

void ClippingNode::visit(Canvas &canvas, const Transform &parentWorld) {
    if (!isVisible()) return;
    Transform world = parentWorld * nodeToParentTransform();
    if (rectClipping_) {
        canvas.pushClip(world.mapRect(Rect{0, 0, getContentSize().width, getContentSize().height}));
        visitBody(canvas, world);
        canvas.popClip();
    } else if (stencil_) {
        canvas.pushStencil(stencilPolygons(world), inverted_);
        visitBody(canvas, world);
        canvas.popStencil();
    } else {
        visitBody(canvas, world);
    }
}

} // namespace platform
