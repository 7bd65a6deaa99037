// One frame of an expedition-sized map: a 60 × 60 tiled map with background, field and fog layers (every fog
// cell shifted through its tile sprite, as the map screen does), stepped and drawn into a null canvas.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/Files.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/TextureCache.h"
#include "platform/ui/TMXTiledMap.h"

namespace {

// Builds the TMX text in memory, so the map's size is set by the arguments. A cell's number picks
// its tileset by range: back holds 1 to 24, build 25 to 53, fog starts at 55, and 0 leaves the
// cell empty.
std::string mapText(int cols, int rows) {
    std::string t = "<map orientation=\"orthogonal\" width=\"" + std::to_string(cols) + "\" height=\"" +
                    std::to_string(rows) +
                    "\" tilewidth=\"116\" tileheight=\"116\">"
                    "<tileset firstgid=\"1\" name=\"back\" columns=\"6\" tilecount=\"24\">"
                    "<image source=\"tiles_back.png\" width=\"696\" height=\"464\"/></tileset>"
                    "<tileset firstgid=\"25\" name=\"build\" columns=\"6\" tilecount=\"29\">"
                    "<image source=\"tiles_build.png\" width=\"696\" height=\"580\"/></tileset>"
                    "<tileset firstgid=\"55\" name=\"fog\" tilewidth=\"232\" tileheight=\"232\" columns=\"10\" "
                    "tilecount=\"51\"><image source=\"tiles_fog.png\" width=\"2320\" height=\"1392\"/></tileset>";
    // Appends to `t` by reference, so layers land in the map in call order. Cells are written row
    // by row, as CSV layer data expects, with a comma before each one but the first.
    auto layer = [&](const char *name, auto gidAt) {
        t += std::string("<layer name=\"") + name + "\"><data encoding=\"csv\">";
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                t += (r || c ? "," : "") + std::to_string(gidAt(c, r));
        t += "</data></layer>";
    };
    layer("backLayer", [](int c, int r) { return 1 + (c + r) % 2; });
    // About one cell in eleven gets a building: column 1, row 5 gives 7 + 15 = 22, a multiple of
    // 11, so tile 26.
    layer("buildLayer", [](int c, int r) { return (c * 7 + r * 3) % 11 == 0 ? 26 : 0; });
    layer("fogLayer", [](int, int) { return 55; });
    return t + "</map>";
}

void TileMapFrame(benchmark::State &state) {
    platform::Director::reset();
    platform::Files::reset();
    platform::Files::setResourceRoot(MANOR_RESOURCES_DIR);
    platform::Files::addSearchPath("map");
    auto data = platform::ui::TmxData::parse(mapText(60, 60), "bench.tmx");
    auto map = platform::ui::TMXTiledMap::createFromData(*data, "map/map.tmx");
    platform::ui::TMXLayer *fog = map->getLayer("fogLayer");
    // Fog tiles are 232 wide on a 116 grid, so the shift of 58 is half the difference. Cells that
    // yield no sprite are skipped.
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 60; ++c)
            if (auto *tile = fog->getTileAt({static_cast<float>(c), static_cast<float>(r)}))
                tile->setPosition(tile->getPosition() + platform::Vec2(-58, -58));
    map->setAnchorPoint({0.5f, 0.5f});
    platform::Director *d = platform::Director::getInstance();
    map->setPosition(d->getVisibleSize().width / 2, d->getVisibleSize().height / 2);
    auto scene = platform::Scene::create();
    scene->addChild(map);
    d->runWithScene(scene);
    platform::NullCanvas canvas;
    d->setCanvas(&canvas);
    // An untimed first frame, which keeps one-time work out of the measured loop.
    d->step(0);
    for (auto _ : state) {
        d->step(1.0f / 60);
        benchmark::DoNotOptimize(canvas.draws);
    }
    // The average includes the untimed frame, since the canvas counted it too; the fallback to 1
    // avoids dividing by zero.
    state.counters["draws/frame"] =
        benchmark::Counter(static_cast<double>(canvas.draws) / static_cast<double>(canvas.frames ? canvas.frames : 1));
    // The canvas is a local, so the director must let go of it before it is destroyed.
    d->setCanvas(nullptr);
    platform::Director::reset();
    platform::TextureCache::reset();
}
BENCHMARK(TileMapFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
