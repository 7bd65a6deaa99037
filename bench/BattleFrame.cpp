// One frame of a battle, painted by the software renderer: a full party of six against the strongest monster,
// eleven seconds in, with floating numbers, attack flights, bursts and cool-down rings on screen; against the
// same pictures at the same places drawn with plain SDL2 calls (recorded from our frame once, then replayed:
// copies, rotated copies, filled rectangles and polygons; the rings' masks are left out, so the reference
// paints their whole picture).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <map>
#include <vector>

#include "bench/support/BattleBench.h"

#include "platform/render/SdlCanvas.h"
#include "platform/scene/Canvas.h"
#include "platform/tasks/Texture.h"

namespace {

// Times the drawing of one fixed battle frame in two ways, through the engine's canvas and through
// bare SDL calls. midFight brings both benchmarks to the same point of the fight. BattleFrame then
// has the director draw the scene again and again into a surface in memory. BattleFrame_Reference
// draws it once into a RecordingCanvas, which flattens each call into a Recorded with its
// transform already applied, uploads the textures, and times only the replay of that list. The gap
// between the two times is what scene traversal and the canvas add to the raw painting.
struct Recorded {
    enum Kind { Copy, Fill, Polygon } kind = Copy;
    // Only the address is kept, so the texture must outlive the recording. It is also the key
    // under which the replay finds its upload.
    const platform::Texture *texture = nullptr;
    SDL_Rect source{};
    SDL_FRect dest{};
    // In degrees, clockwise on screen, as SDL_RenderCopyExF takes it.
    double angle = 0;
    platform::Color4B color{};
    std::vector<SDL_Vertex> vertices;
};

// Writes down what a frame draws, in pixels of a picture as high as the visible design.
class RecordingCanvas : public platform::Canvas {
  public:
    explicit RecordingCanvas(float height) : height(height) {}
    // Starting a frame empties the list, so draws holds the latest frame only.
    void beginFrame(platform::Color4B) override { draws.clear(); }
    void endFrame() override {}
    void drawTexture(const platform::Texture &texture, const platform::Rect &source, const platform::Rect &dest,
                     const platform::Transform &world, platform::Color4B color) override {
        // A fully transparent picture would paint nothing, so it is kept out of the replay and of
        // its draw count.
        if (color.a == 0) return;
        const SDL_FPoint tl = pixel(world, dest.minX(), dest.maxY()), tr = pixel(world, dest.maxX(), dest.maxY()),
                         bl = pixel(world, dest.minX(), dest.minY());
        const float w = std::hypot(tr.x - tl.x, tr.y - tl.y), h = std::hypot(bl.x - tl.x, bl.y - tl.y);
        const float cx = (tr.x + bl.x) / 2, cy = (tr.y + bl.y) / 2;
        Recorded r;
        r.texture = &texture;
        r.source = {static_cast<int>(source.minX()), static_cast<int>(source.minY()),
                    static_cast<int>(source.size.width), static_cast<int>(source.size.height)};
        // SDL wants the unrotated rectangle and turns it about its centre, so size and centre come
        // from the transformed corners. With tl (10,10), tr (10,30) and bl (0,10), the width is
        // 20, the height 10 and the centre (5,20); dest becomes (-5,15) with size 20 by 10, and
        // the angle is 90.
        r.dest = {cx - w / 2, cy - h / 2, w, h};
        r.angle = std::atan2(tr.y - tl.y, tr.x - tl.x) * 180.0 / M_PI;
        r.color = color;
        draws.push_back(r);
    }
    void fillRect(const platform::Rect &local, const platform::Transform &world, platform::Color4B color) override {
        const SDL_FPoint a = pixel(world, local.minX(), local.maxY()), b = pixel(world, local.maxX(), local.minY());
        Recorded r;
        r.kind = Recorded::Fill;
        // The smaller coordinate and the absolute difference keep the size positive even if the
        // transform swaps the corners. Two corners describe the rectangle only while the transform
        // does not rotate it.
        r.dest = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        r.color = color;
        draws.push_back(r);
    }
    void fillPolygon(const std::vector<platform::Vec2> &local, const platform::Transform &world,
                     platform::Color4B color) override {
        Recorded r;
        r.kind = Recorded::Polygon;
        r.color = color;
        // Splits the outline into a fan of triangles around its first point, which suits convex
        // shapes: 5 points give 3 triangles and 9 vertices. Writing i + 1 < size() instead of i <
        // size() - 1 keeps an empty outline from wrapping the unsigned size.
        for (std::size_t i = 1; i + 1 < local.size(); ++i)
            for (const platform::Vec2 &p : {local[0], local[i], local[i + 1]})
                r.vertices.push_back({pixel(world, p.x, p.y), {color.r, color.g, color.b, color.a}, {0, 0}});
        draws.push_back(r);
    }
    // Clips are dropped as the masks are, so what they would cut off is replayed in full.
    void pushClip(const platform::Rect &) override {}
    void popClip() override {}
    void pushStencil(const std::vector<std::vector<platform::Vec2>> &, bool) override {}
    void popStencil() override {}

    std::vector<Recorded> draws;

  private:
    SDL_FPoint pixel(const platform::Transform &world, float x, float y) const {
        const platform::Vec2 p = world.apply({x, y});
        // The scene's y axis points up and SDL's points down: at a height of 640, y = 600 lands on
        // row 40.
        return {p.x, height - p.y};
    }
    float height;
};

// The battle eleven seconds in; the returned layer keeps it alive.
std::shared_ptr<BattleLayer> midFight() {
    // Seeded before the battle opens, so both benchmarks start the shared generator from the same
    // state.
    platform::Random::shared().seed(17);
    auto layer =
        bench_support::BattleBench::open(bench_support::BattleBench::monster(bench_support::BattleBench::STRONGEST));
    // 660 fixed steps of 1/60 second make the eleven seconds, however fast the machine is. A
    // failed open is left for the callers, which test the returned layer.
    for (int frame = 0; frame < 60 * 11; ++frame)
        platform::Director::getInstance()->step(1.0f / 60);
    return layer;
}

// One pixel per unit of the visible design, so recorded coordinates fit without scaling. The
// caller frees the surface.
SDL_Surface *frameSurface() {
    const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
    return SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(visible.width), static_cast<int>(visible.height), 32,
                                          SDL_PIXELFORMAT_RGBA32);
}

void BattleFrame(benchmark::State &state) {
    bench_support::BattleBench bench;
    std::shared_ptr<BattleLayer> layer = midFight();
    if (!layer) {
        state.SkipWithError("the battle did not open");
        return;
    }
    platform::Director *director = platform::Director::getInstance();
    SDL_Surface *surface = frameSurface();
    {
        // The inner block ends the canvas before the surface that its renderer paints into is
        // freed.
        platform::SdlCanvas canvas(SDL_CreateSoftwareRenderer(surface));
        canvas.setView(director->getVisibleSize());
        director->drawScene(canvas); // uploads the pictures once
        for (auto _ : state) {
            director->drawScene(canvas);
            benchmark::DoNotOptimize(surface->pixels);
        }
        state.counters["draws"] = canvas.lastFrameDraws();
    }
    SDL_FreeSurface(surface);
}

void BattleFrame_Reference(benchmark::State &state) {
    bench_support::BattleBench bench;
    std::shared_ptr<BattleLayer> layer = midFight();
    if (!layer) {
        state.SkipWithError("the battle did not open");
        return;
    }
    platform::Director *director = platform::Director::getInstance();
    RecordingCanvas recorder(director->getVisibleSize().height);
    director->drawScene(recorder);

    SDL_Surface *surface = frameSurface();
    SDL_Renderer *renderer = SDL_CreateSoftwareRenderer(surface);
    std::map<const platform::Texture *, SDL_Texture *> uploaded;
    for (const Recorded &r : recorder.draws) {
        // A texture drawn many times is uploaded once, and all uploads happen before the timed
        // loop.
        if (r.kind != Recorded::Copy || uploaded.count(r.texture)) continue;
        SDL_Texture *t = SDL_CreateTextureFromSurface(renderer, r.texture->surface());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        uploaded[r.texture] = t;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Recorded &r : recorder.draws) {
            switch (r.kind) {
            case Recorded::Copy: {
                SDL_Texture *t = uploaded[r.texture];
                // Colour and alpha belong to the SDL texture, not to the draw, so they are set
                // before each copy; otherwise a picture would keep the tint of its previous use.
                SDL_SetTextureColorMod(t, r.color.r, r.color.g, r.color.b);
                SDL_SetTextureAlphaMod(t, r.color.a);
                // Nearly upright pictures take the plain copy, so rounding noise from atan2 does
                // not send them down the rotating path.
                if (std::fabs(r.angle) < 0.01)
                    SDL_RenderCopyF(renderer, t, &r.source, &r.dest);
                else
                    SDL_RenderCopyExF(renderer, t, &r.source, &r.dest, r.angle, nullptr, SDL_FLIP_NONE);
                break;
            }
            case Recorded::Fill:
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, r.color.r, r.color.g, r.color.b, r.color.a);
                SDL_RenderFillRectF(renderer, &r.dest);
                break;
            case Recorded::Polygon:
                SDL_RenderGeometry(renderer, nullptr, r.vertices.data(), static_cast<int>(r.vertices.size()), nullptr,
                                   0);
                break;
            }
        }
        // Carries out any draws SDL still has queued, so their painting counts in this iteration.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["draws"] = static_cast<double>(recorder.draws.size());
    // Textures belong to the renderer and the renderer paints into the surface, so they are
    // released in that order.
    for (auto &[_, t] : uploaded)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

BENCHMARK(BattleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BattleFrame_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
