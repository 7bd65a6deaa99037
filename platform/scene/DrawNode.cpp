// Filled shapes: drawn with the node's cascaded opacity; as a stencil each shape counts whatever its colour.
#include "platform/scene/DrawNode.h"

#include "platform/scene/Canvas.h"

namespace platform {

// Keeps filled polygons in the node's own coordinates, replaying them on each draw or mapping them
// to world space as stencil outlines; shapes pile up until cleared, and runs under three vertices
// are dropped.
void DrawNode::drawPolygon(std::vector<Vec2> vertices, Color4B fill) {
    if (vertices.size() < 3) return;
    polygons_.push_back({std::move(vertices), fill});
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4B fill) {
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, fill);
}

void DrawNode::draw(Canvas &canvas, const Transform &world) {
    float opacity = getDisplayedOpacity() / 255.0f;
    for (const Polygon &p : polygons_) {
        Color4B c = p.fill;
        // Adding 0.5 rounds to nearest: alpha 255 at opacity 128 gives 128, while alpha 1 at
        // opacity 100 gives 0 and is skipped.
        c.a = static_cast<std::uint8_t>(c.a * opacity + 0.5f);
        if (c.a) canvas.fillPolygon(p.vertices, world, c);
    }
}

void DrawNode::collectStencil(std::vector<std::vector<Vec2>> &out, const Transform &parentWorld) const {
    if (!isVisible()) return;
    Transform world = parentWorld * nodeToParentTransform();
    for (const Polygon &p : polygons_) {
        std::vector<Vec2> mapped;
        mapped.reserve(p.vertices.size());
        for (Vec2 v : p.vertices)
            mapped.push_back(world.apply(v));
        out.push_back(std::move(mapped));
    }
    // The base call applies this node's own transform itself, so passing `world` would place the
    // children twice.
    Node::collectStencil(out, parentWorld);
}

} // namespace platform
