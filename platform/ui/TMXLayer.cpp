// Tile layers: gids, tile sprites, drawing the visible cells.
#include "platform/ui/TMXLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"
#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"

namespace platform::ui {

// Keeps a grid of gids in one row-by-row array and draws the cells that fall near the window
// straight from the tile set's picture. getTileAt turns a cell into a sprite child, recorded in
// sprites_ under the cell's key and in tileNodes_ by address; visit then draws that sprite in the
// cell's place and leaves it out of the pass over other children. gids_, sprites_ and tileNodes_
// therefore have to change together whenever a tile is removed or the grid is resized.
TMXLayer::TMXLayer(const TmxLayer &data, const TmxTileset *tileset, TexturePtr tilesetTexture, Size mapTileSize)
    : cols_(data.width), rows_(data.height), tileSize_(mapTileSize), gids_(data.gids),
      tileset_(tileset ? std::make_shared<TmxTileset>(*tileset) : nullptr), texture_(std::move(tilesetTexture)) {
    setName(data.name);
    setVisible(data.visible);
    // The cast drops the fraction, so an opacity of 0.5 becomes 127.
    setOpacity(static_cast<std::uint8_t>(std::clamp(data.opacity, 0.f, 1.f) * 255));
    setAnchorPoint({0, 0});
    Node::setContentSize({cols_ * tileSize_.width, rows_ * tileSize_.height});
    // The data may hold fewer or more gids than cells; after this, any key that passes inside() is
    // a valid index, and added cells are empty.
    gids_.resize(static_cast<size_t>(cols_) * rows_, 0);
}

std::uint32_t TMXLayer::getTileGIDAt(Vec2 cell) const {
    int c = static_cast<int>(cell.x), r = static_cast<int>(cell.y);
    if (!inside(c, r)) return 0;
    return gids_[static_cast<size_t>(key(c, r))];
}

void TMXLayer::setTileGID(std::uint32_t gid, Vec2 cell) {
    int c = static_cast<int>(cell.x), r = static_cast<int>(cell.y);
    if (!inside(c, r)) return;
    // Clearing goes through removeTileAt so that a sprite made for the cell goes too.
    if (gid == 0) {
        removeTileAt(cell);
        return;
    }
    gids_[static_cast<size_t>(key(c, r))] = gid;
    auto it = sprites_.find(key(c, r));
    // Only the picture part and content size change, so a sprite the game has shifted or tinted
    // keeps its position and colour.
    if (it != sprites_.end()) it->second->setTextureRect(sourceRect(gid));
}

void TMXLayer::removeTileAt(Vec2 cell) {
    int c = static_cast<int>(cell.x), r = static_cast<int>(cell.y);
    if (!inside(c, r)) return;
    gids_[static_cast<size_t>(key(c, r))] = 0;
    auto it = sprites_.find(key(c, r));
    if (it != sprites_.end()) {
        // The address is erased first, while sprites_ still holds the sprite; erasing the map
        // entry may release it.
        tileNodes_.erase(it->second.get());
        it->second->removeFromParent();
        sprites_.erase(it);
    }
}

Vec2 TMXLayer::getPositionAt(Vec2 cell) const {
    // Rows count down while y grows up: with 10 rows 32 high, row 0 sits at y = 288 and row 9 at
    // 0.
    return {std::floor(cell.x) * tileSize_.width, (rows_ - 1 - std::floor(cell.y)) * tileSize_.height};
}

Rect TMXLayer::sourceRect(std::uint32_t gid) const {
    if (!tileset_) return {};
    // In 64 bits: a map's gids and sizes may each be as large as an int, their products larger.
    long long id = static_cast<long long>(gid) - tileset_->firstGid;
    // A gid below the tile set's first one shows its first tile instead of giving negative pixels.
    if (id < 0) id = 0;
    const long long col = id % tileset_->columns, row = id / tileset_->columns;
    // With firstGid 1, 8 columns, 32-pixel tiles, margin 1 and spacing 2, gid 11 has id 10, column
    // 2, row 1, so its corner is at x = 1 + 2 * 34 = 69 and y = 1 + 34 = 35.
    return Rect(static_cast<float>(tileset_->margin +
                                   col * (static_cast<long long>(tileset_->tileWidth) + tileset_->spacing)),
                static_cast<float>(tileset_->margin +
                                   row * (static_cast<long long>(tileset_->tileHeight) + tileset_->spacing)),
                static_cast<float>(tileset_->tileWidth), static_cast<float>(tileset_->tileHeight));
}

Sprite *TMXLayer::getTileAt(Vec2 cell) {
    int c = static_cast<int>(cell.x), r = static_cast<int>(cell.y);
    if (!inside(c, r)) return nullptr;
    std::uint32_t gid = gids_[static_cast<size_t>(key(c, r))];
    if (gid == 0) return nullptr;
    auto it = sprites_.find(key(c, r));
    if (it != sprites_.end()) return it->second.get();
    auto sprite = std::make_shared<Sprite>();
    // The texture comes before the rectangle because setTexture resets the rectangle.
    if (texture_) sprite->setTexture(texture_);
    sprite->setTextureRect(sourceRect(gid));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(getPositionAt(cell));
    sprites_[key(c, r)] = sprite;
    tileNodes_.insert(sprite.get());
    addChild(sprite, r * cols_ + c);
    return sprite.get();
}

void TMXLayer::resize(int cols, int rows) {
    for (auto &[k, s] : sprites_)
        s->removeFromParent();
    // Keys are built from cols_, so sprites kept across a change of width would stand for other
    // cells.
    sprites_.clear();
    tileNodes_.clear();
    // Stage sizes come from data; a map larger than any stage is refused cell by cell rather than allocated.
    cols_ = std::clamp(cols, 0, kMaxSide);
    rows_ = std::clamp(rows, 0, kMaxSide);
    gids_.assign(static_cast<size_t>(cols_) * rows_, 0);
    Node::setContentSize({cols_ * tileSize_.width, rows_ * tileSize_.height});
}

void TMXLayer::visit(Canvas &canvas, const Transform &parentWorld) {
    // Reset before the early return, so a hidden or empty layer reports 0.
    drawn_ = 0;
    if (!isVisible() || cols_ == 0 || rows_ == 0 || tileSize_.width <= 0 || tileSize_.height <= 0) return;
    const Transform world = parentWorld * nodeToParentTransform();
    // The window's rectangle in layer space gives the range of cells to draw; a margin of two cells keeps
    // tiles larger than a cell (or shifted sprites) from popping at the edges.
    Size visible = Director::getInstance()->getVisibleSize();
    const Rect seen = mappedBounds(world.inverse(), Rect(0, 0, visible.width, visible.height));
    const float minX = seen.minX(), maxX = seen.maxX(), minY = seen.minY(), maxY = seen.maxY();
    const int margin = 2;
    auto clampInt = [](float v, int lo, int hi) {
        // True only for NaN, which std::clamp would let through and which has no defined
        // conversion to int.
        if (!(v == v)) return lo;
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    int c0 = clampInt(std::floor(minX / tileSize_.width) - margin, 0, cols_ - 1);
    int c1 = clampInt(std::floor(maxX / tileSize_.width) + margin, 0, cols_ - 1);
    // Layer y grows upwards while rows count from the top.
    int r0 = clampInt(rows_ - 1 - std::floor(maxY / tileSize_.height) - margin, 0, rows_ - 1);
    // The lower edge gives the last row: with 10 rows 32 high and minY = 160, that is 9 - 5 + 2 =
    // 6.
    int r1 = clampInt(rows_ - 1 - std::floor(minY / tileSize_.height) + margin, 0, rows_ - 1);

    const Color4B tint(getColor(), getDisplayedOpacity());
    // Tiles are drawn at the tile set's size from the cell's bottom-left, so one larger than its
    // cell reaches over the cells above and to the right.
    const float tw = tileset_ ? static_cast<float>(tileset_->tileWidth) : tileSize_.width;
    const float th = tileset_ ? static_cast<float>(tileset_->tileHeight) : tileSize_.height;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            std::uint32_t gid = gids_[static_cast<size_t>(key(c, r))];
            if (gid == 0) continue;
            auto it = sprites_.empty() ? sprites_.end() : sprites_.find(key(c, r));
            if (it != sprites_.end()) {
                it->second->visit(canvas, world);
            } else if (texture_ && tint.a > 0) {
                Vec2 at = getPositionAt({static_cast<float>(c), static_cast<float>(r)});
                canvas.drawTexture(*texture_, sourceRect(gid), Rect(at.x, at.y, tw, th), world, tint);
            }
            ++drawn_;
        }
    }
    // Anything else the game put on the layer.
    for (const NodePtr &child : getChildren())
        if (!tileNodes_.count(child.get())) child->visit(canvas, world);
}

} // namespace platform::ui
