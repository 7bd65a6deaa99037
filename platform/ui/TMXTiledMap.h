// A tiled map node loaded from a ".tmx" file: the stage map of an expedition, with its named tile layers
// (background, fields, fog, flags), tile size and size in cells.
#pragma once

#include "platform/ui/TMXLayer.h"
#include "platform/ui/TmxData.h"

namespace platform::ui {

class TMXTiledMap : public Node {
  public:
    // Null, with one log line naming the file and what is wrong, when it is missing or malformed.
    static std::shared_ptr<TMXTiledMap> create(const std::string &file);
    static std::shared_ptr<TMXTiledMap> createFromData(const TmxData &data, const std::string &file);

    // Columns × rows.
    Size getMapSize() const { return mapSize_; }
    Size getTileSize() const { return tileSize_; }
    // Null when there is no layer of that name.
    TMXLayer *getLayer(const std::string &name) const;
    const std::vector<std::shared_ptr<TMXLayer>> &getLayers() const { return layers_; }
    // The map and every layer take the new size; all cells become empty.
    void setMapSize(int cols, int rows);

  private:
    Size mapSize_;
    Size tileSize_;
    std::vector<std::shared_ptr<TMXLayer>> layers_;
};

} // namespace platform::ui
