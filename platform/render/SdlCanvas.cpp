// Drawing through SDL2: plain rectangles and unrotated sprites take the renderer's copy calls; rotated,
// skewed and stencilled shapes become triangle fans, cut by the stencil polygons on the CPU so the result is
// the same on every renderer, the software one included.
#include "platform/render/SdlCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "platform/base/Log.h"
#include "platform/tasks/Texture.h"
#include "platform/ui/Font.h"

namespace platform {

// A part of a picture as one draw shows it: which pixels, at what size, how strongly.
struct TextureLook {
    SDL_Rect source;
    int width, height;
    Uint8 alpha;
    bool operator==(const TextureLook &o) const {
        return source.x == o.source.x && source.y == o.source.y && source.w == o.source.w && source.h == o.source.h &&
               width == o.width && height == o.height && alpha == o.alpha;
    }
};

// A texture uploaded to one renderer; it is freed only while that renderer lives (the renderer frees its
// textures itself when it goes). On the software renderer it also keeps ready-made copies of parts of the
// picture as they keep being drawn: stretched to their drawn size (a backdrop planet, the middle of a frame)
// and with a steady see-through strength already applied, since doing either on the CPU every frame costs
// many times the plain blended copy.
struct TextureHandle {
    using Look = TextureLook;
    struct Prepared {
        Look look;
        SDL_Texture *texture;
        long lastFrame;
    };
    struct Ask {
        Look look;
        long frame;
    };
    SDL_Texture *texture = nullptr;
    std::shared_ptr<bool> rendererAlive;
    // Every pixel fully covers what is under it, so drawing it at full strength needs no blending.
    bool opaque = false;
    std::vector<Prepared> prepared;
    std::vector<Ask> asks;
    // Refilled at each draw whose strength keeps changing (a fade, a pulsing light).
    SDL_Texture *fading = nullptr;
    ~TextureHandle() {
        if (!*rendererAlive) return;
        if (texture) SDL_DestroyTexture(texture);
        if (fading) SDL_DestroyTexture(fading);
        for (const Prepared &p : prepared)
            SDL_DestroyTexture(p.texture);
    }
};

namespace {

std::atomic<int> gNextRendererId{1};

constexpr std::size_t kPreparedPerTexture = 8;
constexpr std::size_t kAsksPerTexture = 16;
// Beyond this many pixels a ready-made copy costs more memory than it saves time.
constexpr long kMostPreparedPixels = 4096L * 4096L;

// Fills `to` with the part `source` of `from` at `to`'s size, its alpha scaled by `alpha`/255 as the blit's own
// alpha modulation would.
bool preparePixels(SDL_Surface *from, SDL_Rect source, SDL_Surface *to, Uint8 alpha) {
    int done = 0;
    if (to->w == source.w && to->h == source.h) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(from, &mode);
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        done = SDL_BlitSurface(from, &source, to, nullptr);
        SDL_SetSurfaceBlendMode(from, mode);
    } else {
        // The renderer's own stretch for a blended copy: the same linear filter into a picture of the same format.
        done = SDL_SoftStretchLinear(from, &source, to, nullptr);
    }
    if (done != 0) return false;
    if (alpha != 255) {
        const int shift = to->format->Ashift / 8;
        for (int y = 0; y < to->h; ++y) {
            Uint8 *row = static_cast<Uint8 *>(to->pixels) + static_cast<std::ptrdiff_t>(y) * to->pitch + shift;
            for (int x = 0; x < to->w; ++x)
                row[4 * x] = static_cast<Uint8>(row[4 * x] * alpha / 255);
        }
    }
    return true;
}

bool everyPixelOpaque(const SDL_Surface *surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < surface->h; ++y) {
        const Uint8 *row =
            static_cast<const Uint8 *>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            if (row[4 * x + 3] != 255) return false;
    }
    return true;
}

using Polygon = SdlCanvas::Polygon;
using Vertex = SdlCanvas::Vertex;

float cross(Vec2 a, Vec2 b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

// Twice the signed area; its sign tells the winding.
float signedArea(const std::vector<Vec2> &poly) {
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 &p = poly[i];
        const Vec2 &q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}

// The part of `shape` on one side of the line a→b: the side where side·cross ≥ 0.
Polygon clipHalfPlane(const Polygon &shape, Vec2 a, Vec2 b, float side) {
    Polygon out;
    if (shape.empty()) return out;
    for (size_t i = 0; i < shape.size(); ++i) {
        const Vertex &p = shape[i];
        const Vertex &q = shape[(i + 1) % shape.size()];
        float dp = side * cross(a, b, p.x, p.y);
        float dq = side * cross(a, b, q.x, q.y);
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            // Measured from the same end whichever way the edge runs, so two pieces cut along one edge get the
            // very same point and no crack opens between them.
            bool flip = q.x < p.x || (q.x == p.x && q.y < p.y);
            const Vertex &from = flip ? q : p;
            const Vertex &to = flip ? p : q;
            float t = flip ? dq / (dq - dp) : dp / (dp - dq);
            out.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.u + (to.u - from.u) * t,
                           from.v + (to.v - from.v) * t});
        }
    }
    if (out.size() < 3) out.clear();
    return out;
}

// Edges land on whole pixels, so pieces that share an edge (nine slices, tiles) leave no seam between them.
SDL_FRect snapped(Vec2 a, Vec2 b) {
    float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
    float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

bool usable(const std::vector<Vec2> &poly) { return poly.size() >= 3 && std::fabs(signedArea(poly)) > 1e-6f; }

std::vector<Vec2> positions(const Polygon &shape) {
    std::vector<Vec2> out;
    for (const Vertex &v : shape)
        out.push_back({v.x, v.y});
    return out;
}

// Picture coordinates at a point of a shape whose picture coordinates are an affine function of the position
// (a mapped rectangle, or a cut piece of one).
void assignPictureCoordinates(Polygon &cut, const Polygon &shape) {
    const Vertex &a = shape[0];
    size_t bi = 1, ci = 2;
    float best = 0;
    for (size_t i = 1; i < shape.size(); ++i)
        for (size_t j = i + 1; j < shape.size(); ++j) {
            float area = std::fabs(cross({a.x, a.y}, {shape[i].x, shape[i].y}, shape[j].x, shape[j].y));
            if (area > best) best = area, bi = i, ci = j;
        }
    const Vertex &b = shape[bi];
    const Vertex &c = shape[ci];
    float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    float det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1e-12f) return;
    for (Vertex &v : cut) {
        float px = v.x - a.x, py = v.y - a.y;
        float s = (px * e2y - e2x * py) / det;
        float t = (e1x * py - px * e1y) / det;
        v.u = a.u + s * (b.u - a.u) + t * (c.u - a.u);
        v.v = a.v + s * (b.v - a.v) + t * (c.v - a.v);
    }
}

// The part of a convex window inside a convex shape. The window is the one that gets cut, so its own corners
// stay exact and windows that share an edge (the sweep of a radial timer) meet without a crack.
Polygon insideOf(const Polygon &shape, const std::vector<Vec2> &window) {
    Polygon cut;
    for (Vec2 p : window)
        cut.push_back({p.x, p.y, 0, 0});
    std::vector<Vec2> outline = positions(shape);
    float side = signedArea(outline) > 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < outline.size() && !cut.empty(); ++i)
        cut = clipHalfPlane(cut, outline[i], outline[(i + 1) % outline.size()], side);
    if (!cut.empty()) assignPictureCoordinates(cut, shape);
    return cut;
}

// The part of `shape` above (side -1) or below (side +1) the line y = `row` of output pixels. The corners it
// makes lie exactly on that line, and the part on the other side gets the very same ones: the renderer snaps
// corners to its own grid, and a corner a hair off the line can land a row away from its neighbour's.
Polygon clipRow(const Polygon &shape, float row, float side) {
    Polygon out;
    for (size_t i = 0; i < shape.size(); ++i) {
        const Vertex &p = shape[i];
        const Vertex &q = shape[(i + 1) % shape.size()];
        const float dp = side * (p.y - row), dq = side * (q.y - row);
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            const bool flip = q.x < p.x || (q.x == p.x && q.y < p.y);
            const Vertex &from = flip ? q : p;
            const Vertex &to = flip ? p : q;
            const float t = (row - from.y) / (to.y - from.y);
            out.push_back(
                {from.x + (to.x - from.x) * t, row, from.u + (to.u - from.u) * t, from.v + (to.v - from.v) * t});
        }
    }
    if (out.size() < 3) out.clear();
    return out;
}

// The hole's outline from its topmost corner down to its lowest, one way round or the other: `step` +1 follows
// the corners' order, -1 goes against it.
struct Chain {
    const std::vector<Vec2> &poly;
    size_t at, bottom;
    int step;
    size_t next(size_t i) const { return (i + poly.size() + step) % poly.size(); }
    // Walks down to the edge that crosses the row y = `row` and returns it in the corners' own order.
    std::pair<Vec2, Vec2> edgeAcross(float row) {
        while (at != bottom && poly[next(at)].y <= row && next(at) != bottom)
            at = next(at);
        Vec2 a = poly[at], b = poly[next(at)];
        return step > 0 ? std::pair{a, b} : std::pair{b, a};
    }
};

// The pieces of `shape` outside a convex polygon, each convex and none overlapping another. The shape is cut
// into rows at the hole's corners: above and below the hole a row is whole, beside it a row keeps what lies
// beyond the hole's left edge and what lies beyond its right one. Neighbouring rows are cut from one another
// along the very same line, so they share their corners exactly and the renderer leaves no seam between them,
// however many corners a round hole has.
void appendOutsideOf(const Polygon &shape, const std::vector<Vec2> &poly, std::vector<Polygon> &out) {
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < poly.size(); ++i) {
        if (poly[i].y < poly[top].y) top = i;
        if (poly[i].y > poly[bottom].y) bottom = i;
    }
    // Rows run down the screen: a smaller y is higher.
    const Extent hole = extentOf(poly), whole = extentOf(shape);
    if (hole.minY >= whole.maxY || hole.maxY <= whole.minY || hole.minX >= whole.maxX || hole.maxX <= whole.minX) {
        out.push_back(shape);
        return;
    }
    // The corners' rows, top to bottom, each once.
    std::vector<float> rows;
    rows.reserve(poly.size());
    for (Vec2 p : poly)
        rows.push_back(p.y);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    const float side = signedArea(poly) > 0 ? 1.0f : -1.0f;
    Chain one{poly, top, bottom, 1}, other{poly, top, bottom, -1};
    auto keep = [&out](Polygon piece) {
        if (!piece.empty()) out.push_back(std::move(piece));
    };
    Polygon rest = shape;
    if (hole.minY > whole.minY) {
        keep(clipRow(rest, hole.minY, -1));
        rest = clipRow(rest, hole.minY, 1);
    }
    for (size_t r = 1; r < rows.size() && !rest.empty(); ++r) {
        if (rows[r] <= whole.minY) continue;
        Polygon band = clipRow(rest, rows[r], -1);
        rest = clipRow(rest, rows[r], 1);
        if (band.empty()) continue;
        // Within the band the hole lies between one edge from each side of its outline.
        const float middle = (rows[r - 1] + rows[r]) / 2;
        auto [a, b] = one.edgeAcross(middle);
        auto [c, d] = other.edgeAcross(middle);
        keep(clipHalfPlane(band, a, b, -side));
        keep(clipHalfPlane(band, c, d, -side));
    }
    keep(std::move(rest));
}

// The software renderer fills a triangle as if each corner stood on the whole pixel it falls in, but it takes
// two triangles that make an upright rectangle for a rectangle fill, which cuts the size instead and grows a
// rectangle thinner than a pixel to a whole one: the thin pieces beside a round hole would dim one row of
// pixels several times. Such a piece is put on whole pixels here, so either way it covers the pixels its
// triangles would; false when that leaves nothing to draw.
bool onWholePixels(Polygon &piece) {
    if (piece.size() < 3) return false;
    const Extent e = extentOf(piece);
    for (const Vertex &v : piece)
        if ((v.x != e.minX && v.x != e.maxX) || (v.y != e.minY && v.y != e.maxY)) return true;
    if (std::floor(e.minX) == std::floor(e.maxX) || std::floor(e.minY) == std::floor(e.maxY)) return false;
    // The corners keep their picture coordinates: the picture moves by less than a pixel, and stays within
    // its own edges (the renderer takes a rectangle's picture coordinates for a part of the picture to copy).
    for (Vertex &v : piece) {
        v.x = std::floor(v.x);
        v.y = std::floor(v.y);
    }
    return true;
}

} // namespace

std::vector<Polygon> SdlCanvas::applyStencils(const Polygon &shape, const std::vector<StencilLevel> &stencils) {
    std::vector<Polygon> pieces{shape};
    for (const StencilLevel &level : stencils) {
        std::vector<Polygon> next;
        if (level.inverted) {
            next = pieces;
            for (const auto &hole : level.polygons) {
                if (!usable(hole)) continue;
                std::vector<Polygon> cut;
                for (const Polygon &piece : next)
                    appendOutsideOf(piece, hole, cut);
                next = std::move(cut);
            }
        } else {
            for (const Polygon &piece : pieces)
                for (const auto &window : level.polygons)
                    if (usable(window))
                        if (Polygon in = insideOf(piece, window); !in.empty()) next.push_back(std::move(in));
        }
        pieces = std::move(next);
        if (pieces.empty()) break;
    }
    return pieces;
}

SdlCanvas::SdlCanvas(SDL_Renderer *renderer)
    : renderer_(renderer), id_(gNextRendererId++), alive_(std::make_shared<bool>(true)) {
    SDL_RendererInfo info;
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlCanvas::~SdlCanvas() {
    *alive_ = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

SdlCanvas::Mapping SdlCanvas::mapping() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    Mapping m;
    m.viewHeight = view_.height;
    if (view_.width <= 0 || view_.height <= 0 || w <= 0 || h <= 0) return m;
    m.scale = std::min(w / view_.width, h / view_.height);
    m.offsetX = (w - view_.width * m.scale) / 2;
    m.offsetY = (h - view_.height * m.scale) / 2;
    return m;
}

Vec2 SdlCanvas::toPixel(Vec2 d) const { return mapping().apply(d); }

Vec2 SdlCanvas::toDesign(Vec2 p) const {
    Mapping m = mapping();
    return {(p.x - m.offsetX) / m.scale, m.viewHeight - (p.y - m.offsetY) / m.scale};
}

void SdlCanvas::setStats(bool visible, float framesPerSecond) {
    statsVisible_ = visible;
    fps_ = framesPerSecond;
}

void SdlCanvas::beginFrame(Color4B clear) {
    frame_ = mapping();
    ++frameNumber_;
    draws_ = 0;
    clips_.clear();
    stencils_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int x0 = static_cast<int>(std::lround(frame_.offsetX));
    int y0 = static_cast<int>(std::lround(frame_.offsetY));
    int x1 = static_cast<int>(std::lround(frame_.offsetX + view_.width * frame_.scale));
    int y1 = static_cast<int>(std::lround(frame_.offsetY + view_.height * frame_.scale));
    bool bars = x0 > 0 || y0 > 0 || x1 < w || y1 < h;
    // Black bars around the design area, which nothing is drawn into; one clear when there are none.
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    clips_.push_back({x0, y0, x1 - x0, y1 - y0});
    applyClip();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (bars) {
        SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRect(renderer_, &area);
    } else {
        SDL_RenderClear(renderer_);
    }
}

void SdlCanvas::endFrame() {
    lastDraws_ = draws_;
    stencils_.clear();
    clips_.resize(std::min<size_t>(clips_.size(), 1));
    applyClip();
    if (statsVisible_) drawStats();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A screenshot reads the surface right after the frame, so queued drawing must be done by then.
    SDL_RenderFlush(renderer_);
}

TextureHandle *SdlCanvas::upload(const Texture &texture) {
    if (auto handle = texture.backendHandle(id_)) return static_cast<TextureHandle *>(handle.get());
    if (!texture.surface()) return nullptr;
    SDL_Texture *uploaded = SDL_CreateTextureFromSurface(renderer_, texture.surface());
    if (!uploaded) {
        log(LogLevel::Warn, "render: cannot upload texture %s: %s", texture.name().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    auto handle = std::make_shared<TextureHandle>();
    handle->texture = uploaded;
    handle->rendererAlive = alive_;
    handle->opaque = software_ && everyPixelOpaque(texture.surface());
    // The slot is a cache of the pixels, not part of the picture, so filling it is fine on a const texture.
    const_cast<Texture &>(texture).setBackendHandle(id_, handle);
    return handle.get();
}

SDL_Texture *SdlCanvas::prepared(const Texture &texture, TextureHandle &handle, const SDL_Rect &source, int width,
                                 int height, unsigned char alpha) {
    const TextureHandle::Look look{source, width, height, alpha};
    for (TextureHandle::Prepared &p : handle.prepared)
        if (p.look == look) {
            p.lastFrame = frameNumber_;
            return p.texture;
        }
    // Made once, a copy is only worth keeping when a later frame asks for the same look again.
    auto ask = std::find_if(handle.asks.begin(), handle.asks.end(),
                            [&](const TextureHandle::Ask &a) { return a.look == look; });
    const bool keep = ask != handle.asks.end() && ask->frame != frameNumber_;
    if (keep) {
        handle.asks.erase(ask);
    } else if (ask == handle.asks.end()) {
        if (handle.asks.size() >= kAsksPerTexture) handle.asks.erase(handle.asks.begin());
        handle.asks.push_back({look, frameNumber_});
    }
    // A one-off stretch at full strength costs the renderer no more than making a copy would.
    if (!keep && alpha == 255) return nullptr;
    SDL_Surface *from = texture.surface();
    if (!from || source.x < 0 || source.y < 0 || source.w <= 0 || source.h <= 0 || source.x + source.w > from->w ||
        source.y + source.h > from->h || static_cast<long>(width) * height > kMostPreparedPixels)
        return nullptr;
    if (!keep) return fading(handle, from, look);
    SDL_Surface *pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, from->format->format);
    SDL_Texture *made = nullptr;
    if (pixels && preparePixels(from, source, pixels, alpha)) made = SDL_CreateTextureFromSurface(renderer_, pixels);
    SDL_FreeSurface(pixels);
    if (!made) return nullptr;
    if (handle.prepared.size() >= kPreparedPerTexture) {
        auto oldest = std::min_element(handle.prepared.begin(), handle.prepared.end(),
                                       [](const TextureHandle::Prepared &a, const TextureHandle::Prepared &b) {
                                           return a.lastFrame < b.lastFrame;
                                       });
        SDL_DestroyTexture(oldest->texture);
        handle.prepared.erase(oldest);
    }
    handle.prepared.push_back({look, made, frameNumber_});
    return made;
}

SDL_Texture *SdlCanvas::fading(TextureHandle &handle, SDL_Surface *from, const TextureLook &look) {
    int w = 0, h = 0;
    if (handle.fading) SDL_QueryTexture(handle.fading, nullptr, nullptr, &w, &h);
    if (!handle.fading || w != look.width || h != look.height) {
        if (handle.fading) SDL_DestroyTexture(handle.fading);
        handle.fading =
            SDL_CreateTexture(renderer_, from->format->format, SDL_TEXTUREACCESS_STREAMING, look.width, look.height);
        if (!handle.fading) return nullptr;
        SDL_SetTextureBlendMode(handle.fading, SDL_BLENDMODE_BLEND);
    }
    void *pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(handle.fading, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface *to =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, look.width, look.height, 32, pitch, from->format->format);
    const bool ok = to && preparePixels(from, look.source, to, look.alpha);
    SDL_FreeSurface(to);
    SDL_UnlockTexture(handle.fading);
    return ok ? handle.fading : nullptr;
}

bool SdlCanvas::clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

void SdlCanvas::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const ClipRect &c = clips_.back();
    SDL_Rect rect{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlCanvas::drawTexture(const Texture &texture, const Rect &source, const Rect &dest, const Transform &world,
                            Color4B color) {
    if (color.a == 0 || clippedAway()) return;
    TextureHandle *handle = upload(texture);
    if (!handle) return;
    SDL_Texture *tex = handle->texture;
    auto pixel = [&](float x, float y) {
        Vec2 d = world.apply({x, y});
        return frame_.apply(d);
    };
    Vec2 tl = pixel(dest.minX(), dest.maxY());
    Vec2 br = pixel(dest.maxX(), dest.minY());
    ++draws_;
    if (stencils_.empty() && world.b == 0 && world.c == 0) {
        int flip = SDL_FLIP_NONE;
        if (br.x < tl.x) flip |= SDL_FLIP_HORIZONTAL;
        if (br.y < tl.y) flip |= SDL_FLIP_VERTICAL;
        SDL_FRect dst = snapped(tl, br);
        SDL_Rect src{static_cast<int>(std::lround(source.minX())), static_cast<int>(std::lround(source.minY())),
                     static_cast<int>(std::lround(source.size.width)),
                     static_cast<int>(std::lround(source.size.height))};
        const int width = static_cast<int>(dst.w), height = static_cast<int>(dst.h);
        Uint8 alpha = color.a;
        if (software_ && (width != src.w || height != src.h || alpha != 255) && width > 0 && height > 0)
            if (SDL_Texture *ready = prepared(texture, *handle, src, width, height, alpha)) {
                tex = ready;
                src = {0, 0, width, height};
                alpha = 255;
            }
        SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(tex, alpha);
        SDL_SetTextureBlendMode(tex, handle->opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    float u0 = source.minX() / tw, u1 = source.maxX() / tw, v0 = source.minY() / th, v1 = source.maxY() / th;
    Vec2 tr = pixel(dest.maxX(), dest.maxY());
    Vec2 bl = pixel(dest.minX(), dest.minY());
    Polygon quad{{tl.x, tl.y, u0, v0}, {tr.x, tr.y, u1, v0}, {br.x, br.y, u1, v1}, {bl.x, bl.y, u0, v1}};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    drawPolygon(quad, tex, color);
}

void SdlCanvas::fillRect(const Rect &local, const Transform &world, Color4B color) {
    if (color.a == 0) return;
    if (stencils_.empty() && world.b == 0 && world.c == 0) {
        if (clippedAway()) return;
        Vec2 a = world.apply({local.minX(), local.maxY()});
        Vec2 b = world.apply({local.maxX(), local.minY()});
        SDL_FRect dst = snapped(frame_.apply(a), frame_.apply(b));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++draws_;
        return;
    }
    fillPolygon({{local.minX(), local.minY()},
                 {local.maxX(), local.minY()},
                 {local.maxX(), local.maxY()},
                 {local.minX(), local.maxY()}},
                world, color);
}

void SdlCanvas::fillPolygon(const std::vector<Vec2> &local, const Transform &world, Color4B color) {
    if (color.a == 0 || local.size() < 3) return;
    Polygon shape;
    shape.reserve(local.size());
    for (Vec2 p : local) {
        Vec2 pixel = frame_.apply(world.apply(p));
        shape.push_back({pixel.x, pixel.y, 0, 0});
    }
    ++draws_;
    drawPolygon(shape, nullptr, color);
}

void SdlCanvas::drawPolygon(const Polygon &shape, SDL_Texture *texture, Color4B color) {
    if (clippedAway()) return;
    std::vector<Polygon> pieces = stencils_.empty() ? std::vector<Polygon>{shape} : applyStencils(shape, stencils_);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Color c{color.r, color.g, color.b, color.a};
    for (Polygon &piece : pieces) {
        if (!onWholePixels(piece)) continue;
        int first = static_cast<int>(vertices.size());
        for (const Vertex &v : piece)
            vertices.push_back({{v.x, v.y}, c, {v.u, v.v}});
        for (size_t i = 1; i + 1 < piece.size(); ++i) {
            indices.push_back(first);
            indices.push_back(first + static_cast<int>(i));
            indices.push_back(first + static_cast<int>(i) + 1);
        }
    }
    if (indices.empty()) return;
    // Shapes without a picture blend by the renderer's own mode, which a frame starts with blending off: a
    // see-through veil would otherwise replace what is under it instead of dimming it.
    if (!texture) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlCanvas::pushClip(const Rect &world) {
    Vec2 a = frame_.apply({world.minX(), world.maxY()});
    Vec2 b = frame_.apply({world.maxX(), world.minY()});
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    if (!clips_.empty()) {
        const ClipRect &top = clips_.back();
        x0 = std::max(x0, top.x);
        y0 = std::max(y0, top.y);
        x1 = std::min(x1, top.x + top.w);
        y1 = std::min(y1, top.y + top.h);
    }
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlCanvas::popClip() {
    // The frame's own clip (the design area) stays.
    if (clips_.size() > 1) clips_.pop_back();
    applyClip();
}

void SdlCanvas::pushStencil(const std::vector<std::vector<Vec2>> &worldPolygons, bool inverted) {
    StencilLevel level;
    level.inverted = inverted;
    for (const auto &poly : worldPolygons) {
        std::vector<Vec2> pixels;
        for (Vec2 d : poly)
            pixels.push_back(frame_.apply(d));
        level.polygons.push_back(std::move(pixels));
    }
    stencils_.push_back(std::move(level));
}

void SdlCanvas::popStencil() {
    if (!stencils_.empty()) stencils_.pop_back();
}

void SdlCanvas::drawStats() {
    char text[64];
    std::snprintf(text, sizeof text, "FPS %.1f  draws %d", fps_, lastDraws_);
    ui::TextStyle style;
    style.size = 28;
    // Held until the next frame so an unchanged text is not uploaded again.
    statsLabel_ = ui::Font::render(text, style, Color3B::WHITE);
    const Texture *label = statsLabel_.get();
    if (!label) return;
    float w = static_cast<float>(label->width()), h = static_cast<float>(label->height());
    float top = view_.height;
    fillRect(Rect(0, top - h - 16, w + 16, h + 16), Transform::identity(), Color4B(0, 0, 0, 160));
    drawTexture(*label, Rect(0, 0, w, h), Rect(8, top - h - 8, w, h), Transform::identity(),
                Color4B(255, 255, 255, 255));
}

} // namespace platform
