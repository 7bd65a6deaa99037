// The tutorial's veil on the software renderer at 960 × 1280: the whole screen dimmed around a round hole of
// 200 corners (as the lesson on the map cuts it), against the same dim with no hole at all.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/SdlCanvas.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 1280;

struct Screen {
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    std::unique_ptr<platform::SdlCanvas> canvas =
        std::make_unique<platform::SdlCanvas>(SDL_CreateSoftwareRenderer(surface));
    Screen() { canvas->setView({kWidth, kHeight}); }
    ~Screen() {
        canvas.reset(); // the renderer draws into the surface, so it goes first
        SDL_FreeSurface(surface);
    }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;
};

std::vector<platform::Vec2> roundHole() {
    std::vector<platform::Vec2> hole;
    for (int i = 0; i < 200; ++i) {
        const double a = i * 0.03141593;
        hole.push_back({static_cast<float>(480 + 36 * std::cos(a)), static_cast<float>(560 + 36 * std::sin(a))});
    }
    return hole;
}

void veil(platform::SdlCanvas &canvas, const std::vector<platform::Vec2> *hole) {
    canvas.beginFrame({40, 120, 50, 255});
    if (hole) canvas.pushStencil({*hole}, true);
    canvas.fillRect(platform::Rect(0, 0, kWidth, kHeight), platform::Transform::identity(), {0, 0, 0, 150});
    if (hole) canvas.popStencil();
    canvas.endFrame();
}

void VeilFrame(benchmark::State &state) {
    Screen screen;
    const std::vector<platform::Vec2> hole = roundHole();
    for (auto _ : state) {
        veil(*screen.canvas, &hole);
        benchmark::DoNotOptimize(screen.surface->pixels);
    }
}

void VeilFrame_Reference(benchmark::State &state) {
    Screen screen;
    for (auto _ : state) {
        veil(*screen.canvas, nullptr);
        benchmark::DoNotOptimize(screen.surface->pixels);
    }
}

} // namespace

BENCHMARK(VeilFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(VeilFrame_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
