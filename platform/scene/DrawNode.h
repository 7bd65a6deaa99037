// Filled shapes (convex polygons and rectangles) with no border; also serves as a clipping stencil.
#pragma once

#include <vector>

#include "platform/scene/Node.h"

namespace platform {

class DrawNode : public Node {
  public:
    struct Polygon {
        std::vector<Vec2> vertices;
        Color4B fill;
    };

    static std::shared_ptr<DrawNode> create() { return std::make_shared<DrawNode>(); }

    void drawPolygon(std::vector<Vec2> vertices, Color4B fill);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4B fill);
    void clear() { polygons_.clear(); }
    const std::vector<Polygon> &getPolygons() const { return polygons_; }

    void draw(Canvas &canvas, const Transform &world) override;
    void collectStencil(std::vector<std::vector<Vec2>> &out, const Transform &parentWorld) const override;

  private:
    std::vector<Polygon> polygons_;
};

} // namespace platform
