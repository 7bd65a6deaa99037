// Tiled maps: reading the file, finding each layer's tile set and picture.
#include "platform/ui/TMXTiledMap.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/tasks/TextureCache.h"

namespace platform::ui {

namespace {

// The picture next to the map first, then through the search paths by its path and by its bare name.
std::string resolveImage(const std::string &mapFile, const std::string &source) {
    std::string mapPath = Files::fullPath(mapFile);
    size_t slash = mapPath.rfind('/');
    if (slash != std::string::npos) {
        // A map at "maps/a.tmx" with source "t.png" looks for "maps/t.png".
        std::string beside = mapPath.substr(0, slash + 1) + source;
        if (Files::exists(beside)) return beside;
    }
    if (Files::exists(source)) return source;
    size_t s = source.rfind('/');
    if (s != std::string::npos && Files::exists(source.substr(s + 1))) return source.substr(s + 1);
    // Nothing was found, so the caller gets the source as the map wrote it.
    return source;
}

// A layer draws from the tile set its "tileset" property names, else the one its first tile belongs to; an
// empty layer takes the tile set whose name starts its own ("fogLayer" → "fog"), else the one at its place.
const TmxTileset *tilesetFor(const TmxData &data, size_t layerIndex) {
    if (data.tilesets.empty()) return nullptr;
    const TmxLayer &layer = data.layers[layerIndex];
    if (!layer.tileset.empty())
        for (const TmxTileset &t : data.tilesets)
            if (t.name == layer.tileset) return &t;
    // Only the first non-zero gid decides; later tiles from another tile set do not change the
    // choice.
    for (std::uint32_t gid : layer.gids) {
        if (gid == 0) continue;
        const TmxTileset *best = nullptr;
        // The highest firstGid not above the gid wins: with tile sets starting at 1 and 65, gid 40
        // belongs to the first and gid 70 to the second.
        for (const TmxTileset &t : data.tilesets)
            if (static_cast<std::uint32_t>(t.firstGid) <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
        if (best) return best;
        // Reached when the gid lies below every firstGid; the choice then falls to the name, as
        // for an empty layer.
        break;
    }
    auto lower = [](std::string s) {
        for (char &c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string name = lower(layer.name);
    // rfind from position 0 can match only at the start, which makes it a prefix test. An empty
    // tile set name would match every layer, so it is skipped; when several names fit, the
    // earliest tile set wins.
    for (const TmxTileset &t : data.tilesets)
        if (!t.name.empty() && name.rfind(lower(t.name), 0) == 0) return &t;
    // Layers beyond the number of tile sets share the last one.
    return layerIndex < data.tilesets.size() ? &data.tilesets[layerIndex] : &data.tilesets.back();
}

} // namespace

// Checks that the file exists, parses it and hands the result to createFromData, along with the
// path, which is needed again to find pictures beside the map.
std::shared_ptr<TMXTiledMap> TMXTiledMap::create(const std::string &file) {
    if (!Files::exists(file)) {
        log(LogLevel::Error, "tile map %s: file not found", file.c_str());
        return nullptr;
    }
    std::optional<TmxData> data = TmxData::parse(Files::readText(file), file);
    if (!data) return nullptr;
    return createFromData(*data, file);
}

// Loads one texture per tile set, then builds the layers in file order. Each layer copies its gids
// and tile set, so data need not outlive this call.
std::shared_ptr<TMXTiledMap> TMXTiledMap::createFromData(const TmxData &data, const std::string &file) {
    auto map = std::make_shared<TMXTiledMap>();
    map->mapSize_ = {static_cast<float>(data.width), static_cast<float>(data.height)};
    map->tileSize_ = {static_cast<float>(data.tileWidth), static_cast<float>(data.tileHeight)};
    map->setAnchorPoint({0, 0});
    map->setContentSize({data.width * map->tileSize_.width, data.height * map->tileSize_.height});
    std::vector<TexturePtr> textures;
    for (const TmxTileset &t : data.tilesets)
        textures.push_back(TextureCache::getInstance()->addImage(resolveImage(file, t.image)));
    for (size_t i = 0; i < data.layers.size(); ++i) {
        const TmxTileset *set = tilesetFor(data, i);
        // set points into data.tilesets, so the pointer difference is its index, and textures was
        // filled in the same order. tilesetFor must keep returning a pointer into that vector.
        TexturePtr tex = set ? textures[static_cast<size_t>(set - data.tilesets.data())] : nullptr;
        auto layer = std::make_shared<TMXLayer>(data.layers[i], set, tex, map->tileSize_);
        map->layers_.push_back(layer);
        map->addChild(layer, static_cast<int>(i));
    }
    return map;
}

TMXLayer *TMXTiledMap::getLayer(const std::string &name) const {
    // When layers share a name, the first in file order is returned.
    for (const auto &l : layers_)
        if (l->getName() == name) return l.get();
    return nullptr;
}

void TMXTiledMap::setMapSize(int cols, int rows) {
    // Held to the same limits as TMXLayer::resize, so the map's size agrees with its layers': 5000
    // columns become 4096 in both.
    cols = std::clamp(cols, 0, TMXLayer::kMaxSide);
    rows = std::clamp(rows, 0, TMXLayer::kMaxSide);
    mapSize_ = {static_cast<float>(cols), static_cast<float>(rows)};
    setContentSize({mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height});
    for (const auto &l : layers_)
        l->resize(cols, rows);
}

} // namespace platform::ui
