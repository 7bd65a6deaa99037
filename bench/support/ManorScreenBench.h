// A manor screen on its own for a benchmark: a fresh save (BenchSave) with the shipped data, the game's
// search paths, a silent audio, a stepped director at the design size and a software renderer drawing into
// a 960 × 1280 picture. Header-only, since each benchmark file is a program of its own.
#pragma once

#include "bench/support/BenchSave.h"

#include "Classes/shell/Notice.h"
#include "Classes/shell/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/render/SdlCanvas.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace bench_support {

class ManorScreenBench {
  public:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 1280;

    explicit ManorScreenBench(const std::string &prefix) : save(prefix) {
        platform::Director::reset();
        platform::Director *director = platform::Director::getInstance();
        director->setFrameSize(WIDTH, HEIGHT);
        director->setSimulated(true);
        platform::Audio::install(std::make_unique<platform::NullAudio>());
        for (const char *folder :
             {"jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"})
            platform::Files::addSearchPath(std::string(MANOR_RESOURCES_DIR) + "/" + folder);
        scene = platform::Scene::create();
        director->runWithScene(scene);
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        canvas = std::make_unique<platform::SdlCanvas>(SDL_CreateSoftwareRenderer(surface));
        canvas->setView({WIDTH, HEIGHT});
    }
    ~ManorScreenBench() {
        scene.reset();
        canvas.reset();
        platform::Director::reset();
        Notice::destoryInstance();
        SoundManager::destoryInstance();
        SDL_FreeSurface(surface);
    }
    ManorScreenBench(const ManorScreenBench &) = delete;
    ManorScreenBench &operator=(const ManorScreenBench &) = delete;

    // One frame: the scene stepped by 1/60 s and painted.
    void frame() {
        platform::Director::getInstance()->step(1.0f / 60);
        platform::Director::getInstance()->drawScene(*canvas);
    }
    int draws() const { return canvas->lastFrameDraws(); }
    const void *pixels() const { return surface->pixels; }

    BenchSave save;
    platform::ScenePtr scene;

  private:
    SDL_Surface *surface = nullptr;
    std::unique_ptr<platform::SdlCanvas> canvas;
};

} // namespace bench_support
