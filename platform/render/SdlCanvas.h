// Paints frames with an SDL2 renderer: the window's (accelerated where there is one) or a software renderer
// over a surface for screenshots. The visible design area (960 wide, y up) is fitted into the output at its
// own shape, centred, with black bars where the output's shape differs.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Canvas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace platform {

struct TextureHandle;
struct TextureLook;

class SdlCanvas : public Canvas {
  public:
    // Takes ownership of the renderer.
    explicit SdlCanvas(SDL_Renderer *renderer);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas &) = delete;
    SdlCanvas &operator=(const SdlCanvas &) = delete;

    SDL_Renderer *renderer() const { return renderer_; }
    // The design area that fills the output (the Director's visible size).
    void setView(Size visibleDesign) { view_ = visibleDesign; }
    Size view() const { return view_; }
    // Output pixels to design coordinates and back, through the letterbox mapping of the current output size.
    Vec2 toDesign(Vec2 pixel) const;
    Vec2 toPixel(Vec2 design) const;

    // Shows frames per second and the draws of the last frame in a corner, drawn by endFrame().
    void setStats(bool visible, float framesPerSecond);
    // Draw calls of the last finished frame (textures, rectangles, polygons).
    int lastFrameDraws() const { return lastDraws_; }

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTexture(const Texture &texture, const Rect &source, const Rect &dest, const Transform &world,
                     Color4B color) override;
    void fillRect(const Rect &local, const Transform &world, Color4B color) override;
    void fillPolygon(const std::vector<Vec2> &local, const Transform &world, Color4B color) override;
    void pushClip(const Rect &world) override;
    void popClip() override;
    // Stencil polygons are taken as convex (rectangles, circles, the tutorial's cut-outs).
    void pushStencil(const std::vector<std::vector<Vec2>> &worldPolygons, bool inverted) override;
    void popStencil() override;

    struct Vertex {
        float x, y, u, v;
    };
    using Polygon = std::vector<Vertex>;
    struct StencilLevel {
        std::vector<std::vector<Vec2>> polygons; // output pixels
        bool inverted = false;
    };
    // The convex pieces of `shape` (output pixels) that the stencils let through.
    static std::vector<Polygon> applyStencils(const Polygon &shape, const std::vector<StencilLevel> &stencils);

  private:
    struct Mapping {
        float scale = 1, offsetX = 0, offsetY = 0, viewHeight = 0;
        Vec2 apply(Vec2 d) const { return {offsetX + d.x * scale, offsetY + (viewHeight - d.y) * scale}; }
    };
    struct ClipRect {
        int x, y, w, h;
    };
    Mapping mapping() const;
    TextureHandle *upload(const Texture &texture);
    // A copy of `source` already at width × height with its alpha scaled by `alpha`: kept once a later frame
    // asks for the same again, or refilled for this draw when only the strength keeps changing; null when the
    // renderer is to stretch the picture as it draws it.
    SDL_Texture *prepared(const Texture &texture, TextureHandle &handle, const SDL_Rect &source, int width, int height,
                          unsigned char alpha);
    SDL_Texture *fading(TextureHandle &handle, SDL_Surface *from, const TextureLook &look);
    void applyClip();
    // The current clip leaves nothing to draw into.
    bool clippedAway() const;
    void drawPolygon(const Polygon &shape, SDL_Texture *texture, Color4B color);
    void drawStats();

    SDL_Renderer *renderer_;
    int id_;
    bool software_ = false;
    long frameNumber_ = 0;
    std::shared_ptr<bool> alive_;
    Size view_{960, 1280};
    Mapping frame_;
    std::vector<ClipRect> clips_;
    std::vector<StencilLevel> stencils_;
    int draws_ = 0;
    int lastDraws_ = 0;
    bool statsVisible_ = false;
    float fps_ = 0;
    std::shared_ptr<Texture> statsLabel_;
};

} // namespace platform
