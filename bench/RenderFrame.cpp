// One frame of a busy screen painted by the software renderer at 960 × 1280: 500 sprites and 50 Chinese
// labels through our scene graph and canvas, against the same pictures at the same places drawn with plain
// SDL2 copy calls (texts rendered beforehand).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/SdlCanvas.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 1280;
constexpr int kSprites = 500;
constexpr int kLabels = 50;

// The labels pick a word with i % 10, so the count here and that modulus have to change together.
const char *const kWords[] = {"金币", "太空能量", "出征", "仓库", "商店", "英雄", "天赋", "成就", "庄园", "建造"};

// One picture of the reference frame, with its top left corner in window pixels, y down. The
// shared pointer keeps the texture alive for the upload.
struct Placed {
    platform::TexturePtr texture;
    SDL_FRect dst;
    platform::Color4B color;
};

// The same busy screen for both benchmarks: pictures with a soft alpha edge, at fixed pseudo-random places.
struct BusyScreen {
    std::shared_ptr<platform::Scene> scene = platform::Scene::create();
    std::vector<Placed> placed;

    BusyScreen() {
        std::vector<platform::TexturePtr> pictures;
        // Eight pictures 48 high, from 48 to 104 wide; the top byte of the colour rises from 0x30
        // to 0x37, so they differ in colour too.
        for (unsigned i = 0; i < 8; ++i) {
            auto t = platform::Texture::solid(48 + 8 * static_cast<int>(i), 48, 0x30a0e0ffu + (i << 24), "picture");
            SDL_Rect edge{0, 0, t->width(), 4};
            // SDL_FillRect overwrites instead of blending, so the top four rows really hold alpha
            // 128 and the renderer has to blend them.
            SDL_FillRect(t->surface(), &edge, SDL_MapRGBA(t->surface()->format, 255, 255, 255, 128));
            pictures.push_back(t);
        }
        // A linear congruential generator whose unsigned arithmetic wraps by definition. The fixed
        // seed gives both benchmarks the same places; an extra call to next would shift those that
        // follow. The low eight bits are dropped because they repeat with short periods.
        std::uint32_t seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
        };
        for (int i = 0; i < kSprites; ++i) {
            const auto &picture = pictures[static_cast<size_t>(i) % pictures.size()];
            auto sprite = platform::ui::Sprite::createWithTexture(picture);
            // Centres fall in 40 to 919 across and 40 to 1239 up, with x drawn before y.
            float x = static_cast<float>(next(kWidth - 80) + 40), y = static_cast<float>(next(kHeight - 80) + 40);
            sprite->setAnchorPoint({0.5f, 0.5f});
            sprite->setPosition(x, y);
            scene->addChild(sprite);
            float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
            // From a centre with y up to a top left corner with y down: a 48 × 48 picture at (100,
            // 200) goes to x 76 and y 1280 - 200 - 24 = 1056.
            placed.push_back({picture, {x - w / 2, kHeight - y - h / 2, w, h}, {255, 255, 255, 255}});
        }
        for (int i = 0; i < kLabels; ++i) {
            // Label 12 reads "出征 444" (word 2, 12 × 37). The number makes each text different, so
            // no two labels share a picture.
            std::string text = std::string(kWords[i % 10]) + " " + std::to_string(i * 37);
            auto label = platform::ui::Text::create(text, "", 32);
            float x = static_cast<float>(next(kWidth - 300)), y = static_cast<float>(next(kHeight - 60));
            label->setAnchorPoint({0, 0});
            label->setPosition(x, y);
            label->setTextColor({255, 240, 200, 255});
            scene->addChild(label);
            // The reference needs the text as a ready picture, so it is rendered here, outside the
            // timing. Size and colour must match the label's for both sides to paint the same.
            platform::ui::TextStyle style;
            style.size = 32;
            auto rendered = platform::ui::Font::render(text, style, {255, 240, 200});
            float w = static_cast<float>(rendered->width()), h = static_cast<float>(rendered->height());
            placed.push_back({rendered, {x, kHeight - y - h, w, h}, {255, 255, 255, 255}});
        }
    }
};

SDL_Surface *frameSurface() { return SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32); }

void RenderFrame(benchmark::State &state) {
    platform::Director::reset();
    platform::Director *director = platform::Director::getInstance();
    director->setFrameSize(kWidth, kHeight);
    BusyScreen screen;
    director->runWithScene(screen.scene);
    director->step(1.0f / 60);
    SDL_Surface *surface = frameSurface();
    platform::SdlCanvas canvas(SDL_CreateSoftwareRenderer(surface));
    canvas.setView({kWidth, kHeight});
    director->drawScene(canvas); // uploads the textures once
    // The loop only draws; the scene was stepped once beforehand, so scene updates stay out of the
    // figure.
    for (auto _ : state) {
        director->drawScene(canvas);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["draws"] = canvas.lastFrameDraws();
    platform::Director::reset();
    SDL_FreeSurface(surface);
}

void RenderFrame_Reference(benchmark::State &state) {
    platform::Director::reset();
    BusyScreen screen;
    SDL_Surface *surface = frameSurface();
    SDL_Renderer *renderer = SDL_CreateSoftwareRenderer(surface);
    std::map<const platform::Texture *, SDL_Texture *> uploaded;
    std::vector<SDL_Texture *> textures;
    for (const Placed &p : screen.placed) {
        // The 550 entries need just 58 uploads: eight shared pictures and 50 labels. The raw
        // pointer is a sound key because screen.placed holds the textures throughout.
        SDL_Texture *&t = uploaded[p.texture.get()];
        if (!t) {
            t = SDL_CreateTextureFromSurface(renderer, p.texture->surface());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        textures.push_back(t);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Follows the order in which the sprites and labels joined the scene, so overlaps stack
        // alike. The null source rectangle copies the whole picture.
        for (size_t i = 0; i < textures.size(); ++i)
            SDL_RenderCopyF(renderer, textures[i], nullptr, &screen.placed[i].dst);
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    // Destroying the renderer also frees the textures made with it, so they need no loop of their
    // own. The surface it paints on goes last.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

BENCHMARK(RenderFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrame_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
