// What lies around a stage's tiles, so that the edge of the stage reads as an edge and not as a hole: deep space
// with fixed stars behind the map, and a frame along the stage's border that pans and zooms with the tiles.
#pragma once

#include "platform/scene/Node.h"

namespace map_edge {

// Fills `window`; goes under the tiled map.
platform::NodePtr spaceBackdrop(platform::Size window);
// Frames a stage of `mapSize` points (in the tiled map's own space); goes on the tiled map above its layers.
platform::NodePtr edgeFrame(platform::Size mapSize);

} // namespace map_edge
