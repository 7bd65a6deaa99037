// The drawing surface a frame is painted on. The window and the picture-taking backends implement it;
// nodes call it from draw() with their world transform (design coordinates, y up).
// Mapping design space to pixels is the backend's business.
#pragma once

#include <vector>

#include "platform/scene/Geometry.h"

namespace platform {

class Texture;

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;

    // Paints the pixel rectangle `source` of the texture (pixel rows top-down, origin top-left) onto the
    // local rectangle `dest` (y up: the source's top row lands on dest's top edge), mapped by `world`.
    // `color` multiplies the pixels: rgb is the tint, a the opacity.
    virtual void drawTexture(const Texture &texture, const Rect &source, const Rect &dest, const Transform &world,
                             Color4B color) = 0;
    virtual void fillRect(const Rect &local, const Transform &world, Color4B color) = 0;
    // A convex polygon in local coordinates.
    virtual void fillPolygon(const std::vector<Vec2> &local, const Transform &world, Color4B color) = 0;

    // Axis-aligned clip in design (world) coordinates; nested clips intersect.
    virtual void pushClip(const Rect &world) = 0;
    virtual void popClip() = 0;

    // Until popStencil, draw only inside the union of the polygons (world coordinates), or only outside
    // when `inverted`.
    virtual void pushStencil(const std::vector<std::vector<Vec2>> &worldPolygons, bool inverted) = 0;
    virtual void popStencil() = 0;
};

// Draws nothing; used headless and by benchmarks. Counts calls so tests can see that something was drawn.
class NullCanvas : public Canvas {
  public:
    void beginFrame(Color4B) override { ++frames; }
    void endFrame() override {}
    void drawTexture(const Texture &, const Rect &, const Rect &, const Transform &, Color4B) override { ++draws; }
    void fillRect(const Rect &, const Transform &, Color4B) override { ++draws; }
    void fillPolygon(const std::vector<Vec2> &, const Transform &, Color4B) override { ++draws; }
    void pushClip(const Rect &) override { ++clipDepth; }
    void popClip() override { --clipDepth; }
    void pushStencil(const std::vector<std::vector<Vec2>> &, bool) override { ++stencilDepth; }
    void popStencil() override { --stencilDepth; }

    int frames = 0;
    int draws = 0;
    int clipDepth = 0;
    int stencilDepth = 0;
};

} // namespace platform
