// What a tiled-map file holds, read from TMX text: map and tile sizes, the tile sets with their images and
// the named tile layers with one gid per cell. Drawing and editing live in TMXTiledMap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

struct TmxTileset {
    int firstGid = 1;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int columns = 0;
    int tileCount = 0;
    std::string image; // as written in the file
    int imageWidth = 0;
    int imageHeight = 0;
};

struct TmxLayer {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1;
    std::string tileset;             // the layer's "tileset" property, if any
    std::vector<std::uint32_t> gids; // row 0 at the top, width × height
};

struct TmxData {
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;

    // Reads TMX text; `fileName` only names the file in the one log line a malformed map gets.
    static std::optional<TmxData> parse(const std::string &text, const std::string &fileName);
};

} // namespace platform::ui
