// Feeds arbitrary text to the tiled-map reader: a bad map is refused, never a crash; a good one can be edited
// and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/ui/TMXTiledMap.h"
#include "platform/ui/TmxData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool quiet = (platform::setLogSink([](platform::LogLevel, const std::string &) {}), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char *>(data), size);
    auto parsed = platform::ui::TmxData::parse(text, "fuzz.tmx");
    if (!parsed) return 0;
    for (const auto &layer : parsed->layers)
        if (layer.gids.size() != static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height)) __builtin_trap();
    auto map = platform::ui::TMXTiledMap::createFromData(*parsed, "fuzz.tmx");
    if (!map) return 0;
    for (const auto &layer : map->getLayers()) {
        layer->setTileGID(static_cast<std::uint32_t>(layer->firstGid()) + 3u, {0, 0});
        layer->getTileAt({0, 0});
        layer->removeTileAt({1, 0});
    }
    platform::NullCanvas canvas;
    map->visit(canvas);
    return 0;
}
