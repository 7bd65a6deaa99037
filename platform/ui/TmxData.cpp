// Reads the orthogonal, CSV-encoded subset of TMX that our maps use.
#include "platform/ui/TmxData.h"

#include <climits>

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/Log.h"

namespace platform::ui {

namespace {

// Reads TMX text into a TmxData, all or nothing: the first broken rule logs one line through fail
// and yields no map. TmxData::parse checks the map's own sizes first, because tile sets and layers
// take their defaults from them. Tile sets follow, with column and tile counts worked out from the
// image size where the file omits them. Each layer's cells then go through readCsv, which wants
// exactly width times height numbers and clears the top three bits, where TMX keeps its flip
// flags.
constexpr std::uint32_t kFlipBits = 0xE0000000u;
// 16,777,216 cells. This also bounds what readCsv reserves, at four bytes a cell, to 64 MiB per
// layer.
constexpr int kMaxCells = 4096 * 4096;

std::optional<TmxData> fail(const std::string &file, const std::string &what) {
    log(LogLevel::Error, "tile map %s: %s", file.c_str(), what.c_str());
    return std::nullopt;
}

// Reads comma-separated gids; false on a word that is not a number or on a count other than `expected`.
bool readCsv(const char *text, size_t expected, std::vector<std::uint32_t> &out) {
    out.clear();
    out.reserve(expected);
    const char *p = text;
    while (*p) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')
            ++p;
        if (!*p) break;
        // strtoull would accept a sign and wrap "-1" to a huge value, so a word must start with a
        // digit.
        if (*p < '0' || *p > '9') return false;
        // strtoull sets errno on overflow but does not clear it on success, so an old error would
        // look like a new one.
        errno = 0;
        char *end = nullptr;
        unsigned long long v = std::strtoull(p, &end, 10);
        if (errno != 0 || v > 0xFFFFFFFFull) return false;
        // Stops at the first number too many, so a long list never grows the vector past
        // `expected`.
        if (out.size() >= expected) return false;
        // For example 2147483653 (0x80000005) is stored as 5.
        out.push_back(static_cast<std::uint32_t>(v) & ~kFlipBits);
        p = end;
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')
            ++p;
        // A comma may end the text, so "1,2," reads as two numbers. "1 2" fails, because the
        // second digit stands where a comma or the end must be.
        if (*p == ',')
            ++p;
        else if (*p)
            return false;
    }
    return out.size() == expected;
}

} // namespace

std::optional<TmxData> TmxData::parse(const std::string &text, const std::string &fileName) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return fail(fileName, std::string("not XML: ") + parsed.description());
    pugi::xml_node map = doc.child("map");
    if (!map) return fail(fileName, "no <map> element");
    std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") return fail(fileName, "orientation \"" + orientation + "\" is not orthogonal");

    TmxData data;
    data.width = map.attribute("width").as_int();
    data.height = map.attribute("height").as_int();
    data.tileWidth = map.attribute("tilewidth").as_int();
    data.tileHeight = map.attribute("tileheight").as_int();
    // The product is taken in 64 bits, since two large ints could overflow before the comparison.
    if (data.width <= 0 || data.height <= 0 || static_cast<long long>(data.width) * data.height > kMaxCells)
        return fail(fileName, "map size must be positive and at most 4096 x 4096 cells");
    if (data.tileWidth <= 0 || data.tileHeight <= 0) return fail(fileName, "tile size must be positive");

    for (pugi::xml_node ts : map.children("tileset")) {
        if (ts.attribute("source")) return fail(fileName, "external tile sets are not supported");
        TmxTileset set;
        set.firstGid = ts.attribute("firstgid").as_int(1);
        set.name = ts.attribute("name").as_string();
        set.tileWidth = ts.attribute("tilewidth").as_int(data.tileWidth);
        set.tileHeight = ts.attribute("tileheight").as_int(data.tileHeight);
        set.spacing = ts.attribute("spacing").as_int(0);
        set.margin = ts.attribute("margin").as_int(0);
        pugi::xml_node image = ts.child("image");
        // pugixml gives an empty string for a missing node or attribute, so one test covers no
        // image, no source and an empty source.
        if (!image || !*image.attribute("source").as_string())
            return fail(fileName, "tile set \"" + set.name + "\" has no image");
        set.image = image.attribute("source").as_string();
        set.imageWidth = image.attribute("width").as_int();
        set.imageHeight = image.attribute("height").as_int();
        if (set.firstGid <= 0 || set.tileWidth <= 0 || set.tileHeight <= 0 || set.spacing < 0 || set.margin < 0 ||
            set.imageWidth < 0 || set.imageHeight < 0)
            return fail(fileName, "tile set \"" + set.name + "\" has a bad firstgid, tile size or image size");
        // In 64 bits: a file's sizes may be anything up to the largest int, and so may their products.
        const long long step = static_cast<long long>(set.tileWidth) + set.spacing;
        const long long stepY = static_cast<long long>(set.tileHeight) + set.spacing;
        // One spacing is added back because the last tile has no gap after it. With 32-pixel
        // tiles, spacing 2, margin 1 and a 136-pixel image, (136 - 2 + 2) / 34 gives 4 columns.
        // The step is at least 1 after the checks above, so the division is defined. An image of
        // unknown width counts as one column.
        const long long autoColumns =
            set.imageWidth > 0 ? (static_cast<long long>(set.imageWidth) - 2LL * set.margin + set.spacing) / step : 1;
        const long long autoRows =
            set.imageHeight > 0 ? (static_cast<long long>(set.imageHeight) - 2LL * set.margin + set.spacing) / stepY
                                : 1;
        // An image smaller than one tile gives 0, which is raised to 1.
        const long long columns = autoColumns > 0 ? autoColumns : 1;
        if (columns > INT_MAX) return fail(fileName, "tile set \"" + set.name + "\" has too many tiles");
        set.columns = ts.attribute("columns").as_int(static_cast<int>(columns));
        const long long count = static_cast<long long>(set.columns) * (autoRows > 0 ? autoRows : 1);
        // The computed count is only a default, so its size matters only when the file gives no
        // tilecount. 65536 columns by 65536 rows, for instance, no longer fits an int.
        if (count > INT_MAX && !ts.attribute("tilecount"))
            return fail(fileName, "tile set \"" + set.name + "\" has too many tiles");
        set.tileCount = ts.attribute("tilecount").as_int(static_cast<int>(count));
        if (set.columns <= 0 || set.tileCount < 0)
            return fail(fileName, "tile set \"" + set.name + "\" has a bad column or tile count");
        data.tilesets.push_back(std::move(set));
    }

    for (pugi::xml_node ln : map.children("layer")) {
        TmxLayer layer;
        layer.name = ln.attribute("name").as_string();
        layer.width = ln.attribute("width").as_int(data.width);
        layer.height = ln.attribute("height").as_int(data.height);
        layer.visible = ln.attribute("visible").as_int(1) != 0;
        layer.opacity = ln.attribute("opacity").as_float(1);
        // If several properties are named "tileset", the last one wins.
        for (pugi::xml_node prop : ln.child("properties").children("property"))
            if (std::string(prop.attribute("name").as_string()) == "tileset")
                layer.tileset = prop.attribute("value").as_string();
        // Equality with the map's size also keeps the layer's cell count positive and within
        // kMaxCells before readCsv reserves memory.
        if (layer.width != data.width || layer.height != data.height)
            return fail(fileName, "layer \"" + layer.name + "\" is not the size of the map");
        pugi::xml_node d = ln.child("data");
        if (!d) return fail(fileName, "layer \"" + layer.name + "\" has no data");
        std::string encoding = d.attribute("encoding").as_string();
        if (encoding != "csv") return fail(fileName, "layer \"" + layer.name + "\" data is not CSV-encoded");
        if (!readCsv(d.child_value(), static_cast<size_t>(layer.width) * layer.height, layer.gids))
            return fail(fileName, "layer \"" + layer.name + "\" data is not width x height numbers");
        data.layers.push_back(std::move(layer));
    }
    return data;
}

} // namespace platform::ui
