// One frame of the expedition map on the largest stage (60 × 60 cells: background, fields, fog partly lifted,
// flags, the party's marker and the header) painted by the software renderer at 960 × 1280, against the same
// frame's pictures drawn at the same places with plain SDL2 copy calls (the places are taken from one frame
// of the map, texts rendered by it beforehand).
#include "bench/support/ManorScreenBench.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/data/User.h"
#include "platform/scene/Canvas.h"
#include "platform/tasks/Texture.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <map>
#include <vector>

namespace {

using bench_support::ManorScreenBench;

// Both benchmarks build the same map screen first, outside the timed loop. One then runs whole
// frames through the bench, while the other draws the scene once into a recording canvas and
// replays the recorded rectangles and pictures with SDL alone. The replay therefore has no scene
// graph to walk and no positions to work out, and the gap between the two figures is what the
// game's side of a frame costs over the bare drawing.
constexpr int kLargest = 111101;

// Every picture a frame paints, where it lands on the window (pixels, y down) and with which tint.
class RecordingCanvas : public platform::Canvas {
  public:
    // The texture is borrowed, not owned, so a recording is usable only while the scene that drew
    // it is alive.
    struct Copy {
        const platform::Texture *texture;
        SDL_Rect source;
        SDL_FRect dest;
        platform::Color4B color;
    };
    struct Fill {
        SDL_FRect rect;
        platform::Color4B color;
    };
    // Polygons, clips and stencils are dropped, so the replay draws recorded pictures in full,
    // even where the map would cut them.
    void beginFrame(platform::Color4B) override {}
    void endFrame() override {}
    void drawTexture(const platform::Texture &texture, const platform::Rect &source, const platform::Rect &dest,
                     const platform::Transform &world, platform::Color4B color) override {
        const platform::Rect r = world.mapRect(dest);
        // The scene's y runs up and SDL's runs down, so the top edge is the window height less the
        // origin and the picture's height: at 1280 high, a picture 50 tall at y 100 lands at 1280
        // - 100 - 50 = 1130. Only an upright rectangle is kept, with no rotation.
        copies.push_back(
            {&texture,
             {static_cast<int>(source.origin.x), static_cast<int>(source.origin.y), static_cast<int>(source.size.width),
              static_cast<int>(source.size.height)},
             {r.origin.x, ManorScreenBench::HEIGHT - r.origin.y - r.size.height, r.size.width, r.size.height},
             color});
    }
    void fillRect(const platform::Rect &local, const platform::Transform &world, platform::Color4B color) override {
        const platform::Rect r = world.mapRect(local);
        fills.push_back(
            {{r.origin.x, ManorScreenBench::HEIGHT - r.origin.y - r.size.height, r.size.width, r.size.height}, color});
    }
    void fillPolygon(const std::vector<platform::Vec2> &, const platform::Transform &, platform::Color4B) override {}
    void pushClip(const platform::Rect &) override {}
    void popClip() override {}
    void pushStencil(const std::vector<std::vector<platform::Vec2>> &, bool) override {}
    void popStencil() override {}

    // Order is kept within each list but not between them; the replay paints the fills first, then
    // the copies.
    std::vector<Copy> copies;
    std::vector<Fill> fills;
};

// A party on the largest stage, a few steps from the portal, with the map on screen and its summary gone.
struct MapOnScreen {
    // As a member it is built before the constructor body runs, so the bench is set up before the
    // data singletons are used below.
    ManorScreenBench bench{"map-frame"};

    MapOnScreen() {
        data::User::getInstance()->setGuide(true);
        data::Role::getInstance()->addRole(110001);
        data::Item::getInstance()->userItemPlus(data::Crusade::FOOD_IID, 30);
        data::Crusade *crusade = data::Crusade::getInstance();
        // Food is added to the stock before half of it is packed, and the role is added before it
        // joins the party; both come before the departure.
        crusade->packageIn(data::Crusade::FOOD_IID, 15);
        crusade->carriageIn(110001, 1);
        crusade->depart(kLargest);
        crusade->encounterSwitch = false;
        for (int i = 0; i < 6; ++i)
            crusade->moveEast(data::Guid::getInstance()->expeditionLessons());
        bench.scene->addChild(CrusadeMap::create(kLargest, false));
        // These 480 frames, eight seconds' worth at 60 a second, run the opening animations before
        // anything is measured or recorded.
        for (int i = 0; i < 60 * 8; ++i)
            bench.frame();
    }
};

void MapFrame(benchmark::State &state) {
    MapOnScreen map;
    for (auto _ : state) {
        map.bench.frame();
        benchmark::DoNotOptimize(map.bench.pixels());
    }
    state.counters["draws"] = map.bench.draws();
}

void MapFrame_Reference(benchmark::State &state) {
    MapOnScreen map;
    RecordingCanvas recorded;
    // Draws the scene without stepping it, so the recording holds exactly one frame.
    platform::Director::getInstance()->drawScene(recorded);
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, ManorScreenBench::WIDTH, ManorScreenBench::HEIGHT, 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer *renderer = SDL_CreateSoftwareRenderer(surface);
    // Each distinct picture is uploaded once, while textures runs parallel to recorded.copies:
    // three copies of one picture give one entry here and the same pointer three times there.
    std::map<const platform::Texture *, SDL_Texture *> uploaded;
    std::vector<SDL_Texture *> textures;
    for (const RecordingCanvas::Copy &c : recorded.copies) {
        // A reference into the map: a new key starts as null, and the assignment below stores the
        // upload for later copies.
        SDL_Texture *&t = uploaded[c.texture];
        if (!t) {
            t = SDL_CreateTextureFromSurface(renderer, c.texture->surface());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        textures.push_back(t);
    }
    // Applies to the fills; the textures carry their own blend mode, set at upload.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        // Set again for every frame because the fills below change the draw colour, which the
        // clear also uses.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const RecordingCanvas::Fill &f : recorded.fills) {
            SDL_SetRenderDrawColor(renderer, f.color.r, f.color.g, f.color.b, f.color.a);
            SDL_RenderFillRectF(renderer, &f.rect);
        }
        for (std::size_t i = 0; i < textures.size(); ++i) {
            const RecordingCanvas::Copy &c = recorded.copies[i];
            // Tint and alpha belong to the texture and persist, so they are set before each copy;
            // another copy of the same picture may have left different values.
            SDL_SetTextureColorMod(textures[i], c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(textures[i], c.color.a);
            SDL_RenderCopyF(renderer, textures[i], &c.source, &c.dest);
        }
        // SDL may queue draw calls, so the flush makes the pixels get painted inside the timed
        // loop.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["draws"] = static_cast<double>(recorded.copies.size() + recorded.fills.size());
    // Freed through the map, since the vector repeats pointers and would destroy a shared texture
    // twice. The renderer goes next, and last the surface it draws into.
    for (auto &[texture, t] : uploaded)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

BENCHMARK(MapFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(MapFrame_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
