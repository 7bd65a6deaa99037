// The game's start, headless: a first start on a fresh folder (the whole shipped catalogue created and every
// CSV imported, the boot's pictures decoded) until the boot's second completion, against the sqlite3 command
// line creating the same catalogue and importing the same CSVs in one transaction; the same start on an
// existing save, with the quick check of the save that every start runs on its own; and one frame of the
// manor's main panel painted by the software renderer.
#include "bench/support/BenchDir.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/db/Table.h"
#include "Classes/shell/GameApp.h"
#include "Classes/shell/Gateway.h"
#include "ScreenRegistry.h"
#include "platform/audio/Audio.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/render/SdlCanvas.h"
#include "platform/scene/Director.h"
#include "platform/tasks/TextureCache.h"

namespace fs = std::filesystem;

namespace {

struct Workspace {
    bench_support::BenchDir scratch{"quil-boot"};
    fs::path root = scratch.path();
    fs::path data;
    fs::path script;

    Workspace() {
        data = root / "data";
        fs::create_directories(data);
        script = root / "reference.sql";
        platform::Files::setResourceRoot(MANOR_RESOURCES_DIR);
        std::ofstream out(script);
        out << "BEGIN;\n";
        Table *catalogue = Table::getInstance();
        for (const std::string &name : catalogue->tableNames()) {
            out << catalogue->getTableByName(name) << ";\n";
            const std::string csv = platform::Files::fullPath(catalogue->csvPathFor(name));
            if (!csv.empty()) out << ".import --csv --skip 1 " << csv << ' ' << name << "\n";
        }
        out << "COMMIT;\n";
    }
    void clearSave() { bench_support::removeSave(data); }
};

Workspace &workspace() {
    static Workspace w;
    return w;
}

void prepareEngine(const Workspace &w) {
    platform::setLogLevel(platform::LogLevel::Error);
    platform::Director::reset();
    platform::Files::reset();
    platform::Files::setResourceRoot(MANOR_RESOURCES_DIR);
    platform::Files::setWritableDir(w.data.string() + "/");
    platform::TextureCache::reset();
    platform::Audio::install(std::make_unique<platform::NullAudio>());
    platform::Director *director = platform::Director::getInstance();
    director->setFrameSize(500, 720);
    director->setSimulated(true);
}

Gateway *runningGateway() {
    platform::Scene *scene = platform::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (const platform::NodePtr &child : scene->getChildren())
        if (auto *gateway = dynamic_cast<Gateway *>(child.get())) return gateway;
    return nullptr;
}

// Launches and steps frames until both boot jobs have reported; false when the boot never got there.
bool bootToSecondCompletion() {
    registerScreens();
    GameApp app;
    app.applicationDidFinishLaunching();
    for (int frame = 0; frame < 600; ++frame) {
        platform::Director::getInstance()->step(1.0f / 60);
        Gateway *gateway = runningGateway();
        if (gateway && gateway->getCompletions() >= 2) return true;
    }
    return false;
}

void boot(benchmark::State &state, bool fresh) {
    Workspace &w = workspace();
    platform::Clock::setNow(1433147400);
    if (!fresh) {
        w.clearSave();
        prepareEngine(w);
        bootToSecondCompletion();
        GameApp::tearDown();
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh) w.clearSave();
        prepareEngine(w);
        state.ResumeTiming();
        if (!bootToSecondCompletion()) state.SkipWithError("the boot did not complete");
        state.PauseTiming();
        GameApp::tearDown();
        state.ResumeTiming();
    }
    platform::Audio::reset();
    platform::Clock::reset();
}

void ColdBoot(benchmark::State &state) { boot(state, true); }
BENCHMARK(ColdBoot)->Unit(benchmark::kMillisecond)->UseRealTime();

void ColdBoot_Reference(benchmark::State &state) {
    Workspace &w = workspace();
    const std::string command =
        "sqlite3 " + (w.data / "save.db").string() + " < " + w.script.string() + " >/dev/null 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        w.clearSave();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 command line failed");
    }
}
BENCHMARK(ColdBoot_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

void WarmBoot(benchmark::State &state) { boot(state, false); }
BENCHMARK(WarmBoot)->Unit(benchmark::kMillisecond)->UseRealTime();

// The quick check every start runs on the save before anything writes to it: its share of WarmBoot.
void WarmBootQuickCheck(benchmark::State &state) {
    Workspace &w = workspace();
    w.clearSave();
    platform::Clock::setNow(1433147400);
    prepareEngine(w);
    bootToSecondCompletion();
    GameApp::tearDown();
    const std::string file = (w.data / "save.db").string();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("the quick check did not answer");
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    state.counters["save_bytes"] = static_cast<double>(fs::file_size(file));
    platform::Clock::reset();
}
BENCHMARK(WarmBootQuickCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void ManorFrame(benchmark::State &state) {
    Workspace &w = workspace();
    w.clearSave();
    platform::Clock::setNow(1433147400);
    prepareEngine(w);
    registerScreens();
    GameApp app;
    app.applicationDidFinishLaunching();
    platform::Director *director = platform::Director::getInstance();
    // Through the boot, the story and the fade, and past the panel's opening animation.
    for (int frame = 0; frame < 60 * 30; ++frame)
        director->step(1.0f / 60);
    const platform::Size visible = director->getVisibleSize();
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(visible.width),
                                                          static_cast<int>(visible.height), 32, SDL_PIXELFORMAT_RGBA32);
    {
        platform::SdlCanvas canvas(SDL_CreateSoftwareRenderer(surface));
        canvas.setView(visible);
        director->drawScene(canvas); // uploads the pictures once
        for (auto _ : state) {
            director->step(1.0f / 60);
            director->drawScene(canvas);
            benchmark::DoNotOptimize(surface->pixels);
        }
        state.counters["draws"] = canvas.lastFrameDraws();
    }
    SDL_FreeSurface(surface);
    GameApp::tearDown();
    platform::Audio::reset();
    platform::Clock::reset();
}
BENCHMARK(ManorFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
