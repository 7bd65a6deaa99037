// A bitmap-font descriptor (".fnt"): which TrueType font, size and colour a bitmap-font label renders with.
#pragma once

#include <string>

#include "platform/scene/Geometry.h"

namespace platform::ui {

struct BitmapFontDesc {
    std::string font; // "" = the shipped CJK font
    float size = 24;
    Color3B color = Color3B::WHITE;

    // Reads `key=value` words; unknown words are skipped, so any text yields a descriptor.
    static BitmapFontDesc parse(const std::string &text);
    // Through the search paths; a missing file gives the defaults and one log line.
    static BitmapFontDesc load(const std::string &file);
};

} // namespace platform::ui
