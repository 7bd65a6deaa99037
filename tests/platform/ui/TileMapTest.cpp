// Tiled maps: reading TMX, gids per cell, setting and removing tiles, tile sprites, refusing broken maps.
#include <gtest/gtest.h>

#include "platform/scene/Canvas.h"
#include "platform/ui/TMXTiledMap.h"
#include "platform/ui/TmxData.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Parses map text into data, builds a map node with layers from it, and reads or changes cells
// through those layers. A cell holds a gid; the tile set with the matching first gid turns it into
// a picture rectangle, and a tile sprite comes into being when a cell is asked for one. Most tests
// share this small map, in which gids 1 to 4 belong to the first tile set and 5 to 8 to the
// second. Cells outside a layer read as 0 and ignore writes.
const char *kMap = R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="3" height="2" tilewidth="100" tileheight="100">
  <tileset firstgid="1" name="back" tilewidth="100" tileheight="100" columns="2" tilecount="4">
    <image source="tiles_back.png" width="200" height="200"/>
  </tileset>
  <tileset firstgid="5" name="fog" tilewidth="200" tileheight="200" columns="2" tilecount="4">
    <image source="tiles_fog.png" width="400" height="400"/>
  </tileset>
  <layer name="backLayer" width="3" height="2"><data encoding="csv">1,2,3,
4,1,2147483650</data></layer>
  <layer name="fogLayer" width="3" height="2"><data encoding="csv">0,0,0,0,0,0</data></layer>
</map>)";

} // namespace

class TileMapTest : public ui_test::UiFixture {};

TEST_F(TileMapTest, ReadsLayersAndGidsByCell) {
    auto data = TmxData::parse(kMap, "t.tmx");
    ASSERT_TRUE(data);
    auto map = TMXTiledMap::createFromData(*data, "map/map.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(Size(3, 2), map->getMapSize());
    EXPECT_EQ(Size(100, 100), map->getTileSize());
    EXPECT_EQ(Size(300, 200), map->getContentSize());
    TMXLayer *back = map->getLayer("backLayer");
    TMXLayer *fog = map->getLayer("fogLayer");
    ASSERT_TRUE(back && fog);
    EXPECT_EQ(nullptr, map->getLayer("nope"));
    struct Case {
        float col, row;
        std::uint32_t gid;
    };
    // Rows count from the top, so {0, 1} is the 4 that starts the second line of data. 2147483650
    // is 2^31 + 2: the top bit marks a flip in TMX, and masking it leaves gid 2. The last two
    // cases lie just outside the three columns and read as empty.
    const Case cases[] = {{0, 0, 1}, {2, 0, 3}, {0, 1, 4}, {2, 1, 2} /* flip bit dropped */, {3, 0, 0}, {-1, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        EXPECT_EQ(c.gid, back->getTileGIDAt({c.col, c.row}));
    }
    EXPECT_EQ(1, back->firstGid());
    // An empty layer takes the tile set its name begins with.
    EXPECT_EQ(5, fog->firstGid());
}

TEST_F(TileMapTest, SetRemoveAndTileSprites) {
    auto map = TMXTiledMap::createFromData(*TmxData::parse(kMap, "t.tmx"), "map/map.tmx");
    TMXLayer *back = map->getLayer("backLayer");
    back->setTileGID(3, {1, 1});
    EXPECT_EQ(3u, back->getTileGIDAt({1, 1}));
    back->setTileGID(3, {9, 9}); // outside: ignored
    Sprite *tile = back->getTileAt({1, 0});
    ASSERT_TRUE(tile);
    // The sprite is created once per cell; a second request returns the same one.
    EXPECT_EQ(tile, back->getTileAt({1, 0}));
    // Row 0 is the top row: its bottom-left sits one tile below the map's top.
    EXPECT_EQ(Vec2(100, 100), tile->getPosition());
    EXPECT_EQ(Rect(100, 0, 100, 100), tile->getTextureRect()); // gid 2: second tile of the first row
    // Gid 4 is index 3 in a set of two columns, so column 1, row 1, at (100, 100). The sprite
    // already handed out must follow the change in place.
    back->setTileGID(4, {1, 0});
    EXPECT_EQ(Rect(100, 100, 100, 100), tile->getTextureRect());
    // Removal clears both the gid and the sprite, so the pointer held in tile must not be used
    // from here on.
    back->removeTileAt({1, 0});
    EXPECT_EQ(0u, back->getTileGIDAt({1, 0}));
    EXPECT_EQ(nullptr, back->getTileAt({1, 0}));
    TMXLayer *fog = map->getLayer("fogLayer");
    // First gid 5 plus 3 is gid 8, again index 3, but this set has tiles of 200, so the rectangle
    // starts at (200, 200). The size comes from the tile set, not from the map's cells of 100.
    fog->setTileGID(fog->firstGid() + 3, {0, 0});
    EXPECT_EQ(Rect(200, 200, 200, 200), fog->getTileAt({0, 0})->getTextureRect());
}

TEST_F(TileMapTest, ResizeEmptiesEveryLayer) {
    auto map = TMXTiledMap::createFromData(*TmxData::parse(kMap, "t.tmx"), "map/map.tmx");
    // Makes one sprite exist, so that the child count of 0 below shows the resize dropped it.
    map->getLayer("backLayer")->getTileAt({0, 0});
    map->setMapSize(5, 4);
    EXPECT_EQ(Size(500, 400), map->getContentSize());
    TMXLayer *back = map->getLayer("backLayer");
    EXPECT_EQ(Size(5, 4), back->getLayerSize());
    EXPECT_EQ(0u, back->getTileGIDAt({0, 0}));
    EXPECT_EQ(0u, back->getChildrenCount());
    // The last cell of the new 5 by 4 grid, outside the old one, must accept a tile.
    back->setTileGID(2, {4, 3});
    EXPECT_EQ(2u, back->getTileGIDAt({4, 3}));
    map->setMapSize(-3, 100000); // nonsense from data: kept within bounds, no huge allocation
    // The width is raised from -3 to 0 and the height lowered from 100000 to the limit. The layer
    // object itself outlives the resize, so the earlier pointer still serves.
    EXPECT_EQ(Size(0, TMXLayer::kMaxSide), back->getLayerSize());
    // With no columns left, even cell (0, 0) is outside.
    EXPECT_EQ(0u, back->getTileGIDAt({0, 0}));
}

TEST_F(TileMapTest, DrawsOnlyTheCellsInTheWindow) {
    std::string text = R"(<map orientation="orthogonal" width="60" height="60" tilewidth="100" tileheight="100">
      <tileset firstgid="1" name="back" columns="2" tilecount="4"><image source="tiles_back.png" width="200" height="200"/></tileset>
      <layer name="backLayer"><data encoding="csv">)";
    // 60 × 60 cells, each with gid 1; the first entry goes without a comma so that the count comes
    // out right.
    for (int i = 0; i < 3600; ++i)
        text += i ? ",1" : "1";
    text += "</data></layer></map>";
    auto map = TMXTiledMap::createFromData(*TmxData::parse(text, "big.tmx"), "map/map.tmx");
    ASSERT_TRUE(map);
    NullCanvas canvas;
    // Visiting runs the normal draw path, including the choice of cells, while the canvas needs no
    // window.
    map->visit(canvas);
    int drawn = map->getLayer("backLayer")->drawnLastFrame();
    // The 960 × 1280 window shows 10 × 13 cells; with the two-cell margin no more than 14 × 17.
    EXPECT_GE(drawn, 10 * 13);
    EXPECT_LE(drawn, 14 * 17);
}

TEST_F(TileMapTest, BrokenMapsAreRefusedWithOneLine) {
    struct Case {
        const char *name;
        const char *text;
        const char *mentions;
    };
    // Each text breaks one rule, and the third field is a piece of the message that names it. Too
    // few numbers and a word among the numbers share one message, as both fail to give width x
    // height values.
    const Case cases[] = {
        {"not xml", "<map", "not XML"},
        {"no map", "<other/>", "no <map>"},
        {"isometric", R"(<map orientation="isometric" width="1" height="1" tilewidth="1" tileheight="1"/>)",
         "orthogonal"},
        {"zero size", R"(<map width="0" height="1" tilewidth="1" tileheight="1"/>)", "map size"},
        {"huge", R"(<map width="100000" height="100000" tilewidth="1" tileheight="1"/>)", "map size"},
        {"base64",
         R"(<map width="1" height="1" tilewidth="1" tileheight="1"><layer name="l"><data encoding="base64">AAAA</data></layer></map>)",
         "CSV"},
        {"short data",
         R"(<map width="2" height="1" tilewidth="1" tileheight="1"><layer name="l"><data encoding="csv">1</data></layer></map>)",
         "width x height"},
        {"words in data",
         R"(<map width="1" height="1" tilewidth="1" tileheight="1"><layer name="l"><data encoding="csv">x</data></layer></map>)",
         "width x height"},
        {"external tileset",
         R"(<map width="1" height="1" tilewidth="1" tileheight="1"><tileset firstgid="1" source="a.tsx"/></map>)",
         "external"},
        {"no columns",
         R"(<map width="1" height="1" tilewidth="1" tileheight="1"><tileset firstgid="1" columns="0"><image source="a.png"/></tileset></map>)",
         "column"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        EXPECT_FALSE(TmxData::parse(c.text, "bad.tmx"));
        ASSERT_EQ(1u, logs.size());
        EXPECT_NE(std::string::npos, logs[0].find("bad.tmx"));
        EXPECT_NE(std::string::npos, logs[0].find(c.mentions)) << logs[0];
    }
    // Cleared so that the single line counted next belongs to the missing file.
    logs.clear();
    EXPECT_EQ(nullptr, TMXTiledMap::create("map/none.tmx"));
    EXPECT_EQ(1u, logs.size());
}

TEST_F(TileMapTest, ShippedMapHasTheFourLayers) {
    auto map = TMXTiledMap::create("map/map.tmx");
    ASSERT_TRUE(map);
    // Looked up by name, so renaming a layer in the map file fails here.
    for (const char *name : {"backLayer", "buildLayer", "fogLayer", "flagLayer"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(map->getLayer(name));
    }
}
