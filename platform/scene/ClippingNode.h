// Shows its children only inside a shape: the stencil node's polygons (or outside them when inverted), or its own
// content rectangle when rectangle clipping is on (scrolling lists).
#pragma once

#include "platform/scene/Node.h"

namespace platform {

class ClippingNode : public Node {
  public:
    ClippingNode() = default;
    explicit ClippingNode(NodePtr stencil) : stencil_(std::move(stencil)) {}
    static std::shared_ptr<ClippingNode> create(NodePtr stencil = nullptr) {
        return std::make_shared<ClippingNode>(std::move(stencil));
    }

    // The stencil is placed in this node's space but is not a child: it is never drawn itself.
    void setStencil(NodePtr stencil) { stencil_ = std::move(stencil); }
    const NodePtr &getStencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    void setRectClipping(bool on) { rectClipping_ = on; }
    bool isRectClipping() const { return rectClipping_; }

    // True when a world point is where the children can be seen (and so touched).
    bool showsWorldPoint(Vec2 world) const;

    using Node::visit;
    void visit(Canvas &canvas, const Transform &parentWorld) override;

  private:
    std::vector<std::vector<Vec2>> stencilPolygons(const Transform &world) const;

    NodePtr stencil_;
    bool inverted_ = false;
    bool rectClipping_ = false;
};

} // namespace platform
