// One named tile layer of a tiled map: a gid per cell (row 0 at the top), drawn from its tile set's picture.
// Only the cells inside the window are drawn. A cell's tile can be had as a sprite node (to shift or tint
// it); that sprite then stands in for the cell when drawing.
#pragma once

#include <map>
#include <memory>
#include <unordered_set>

#include "platform/tasks/Texture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TmxData.h"

namespace platform::ui {

class TMXLayer : public Node {
  public:
    TMXLayer(const TmxLayer &data, const TmxTileset *tileset, TexturePtr tilesetTexture, Size mapTileSize);

    const std::string &getLayerName() const { return getName(); }
    // Columns × rows.
    Size getLayerSize() const { return {static_cast<float>(cols_), static_cast<float>(rows_)}; }
    Size getMapTileSize() const { return tileSize_; }
    // The tile set this layer draws from (null when the map has none).
    const TmxTileset *getTileSet() const { return tileset_.get(); }
    int firstGid() const { return tileset_ ? tileset_->firstGid : 1; }

    // Cells are (column, row), row 0 at the top; out-of-range cells read 0 and ignore writes.
    std::uint32_t getTileGIDAt(Vec2 cell) const;
    void setTileGID(std::uint32_t gid, Vec2 cell);
    void removeTileAt(Vec2 cell);
    // The sprite of a cell's tile, made on first ask and kept; null for an empty or out-of-range cell.
    Sprite *getTileAt(Vec2 cell);
    // Bottom-left of the cell in the layer's space.
    Vec2 getPositionAt(Vec2 cell) const;

    static constexpr int kMaxSide = 4096;

    // The map resize: every cell empty, tile sprites gone; each side is kept within 0..kMaxSide.
    void resize(int cols, int rows);
    // Smooth filtering of the tile set picture; the backends decide, so this only records the wish.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    bool isAntiAlias() const { return antiAlias_; }

    void visit(Canvas &canvas, const Transform &parentWorld) override;
    // Cells drawn in the last frame (the visible ones that hold a tile).
    int drawnLastFrame() const { return drawn_; }

  private:
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols_ && r < rows_; }
    Rect sourceRect(std::uint32_t gid) const;
    long key(int c, int r) const { return static_cast<long>(r) * cols_ + c; }

    int cols_ = 0, rows_ = 0;
    Size tileSize_;
    std::vector<std::uint32_t> gids_;
    std::shared_ptr<TmxTileset> tileset_;
    TexturePtr texture_;
    std::map<long, std::shared_ptr<Sprite>> sprites_;
    std::unordered_set<const Node *> tileNodes_;
    bool antiAlias_ = false;
    int drawn_ = 0;
};

} // namespace platform::ui
