// The numbers every screen shares: the design area the layouts are made for and the text colours.
#pragma once

#include "platform/scene/Geometry.h"

namespace ui_constants {

inline constexpr float DESIGN_WIDTH = 960;
inline constexpr float DESIGN_HEIGHT = 1280;
// Slate grey and pale cream (RGBA bytes).
inline constexpr platform::Color4B SLATE{112, 114, 127, 255};
inline constexpr platform::Color4B CREAM{233, 234, 208, 255};
// A price or material the purse cannot pay, on the dark strip behind it: a clear light red (slate grey did not
// read there).
inline constexpr platform::Color4B SHORTAGE{255, 160, 150, 255};

} // namespace ui_constants
