// Text rasterising for every label of the game: opens the CJK TrueType font, measures and wraps text, and
// renders it into RGBA pixels that the render backends draw as a texture. Rendered texts are cached by
// text, font, size, colour, wrap width and alignment; unused ones are dropped. Needs no display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Geometry.h"

struct SDL_Surface;

namespace platform {
class Texture;
}

namespace platform::ui {

enum class TextHAlign { Left, Center, Right };

struct TextStyle {
    std::string font; // "" = the shipped CJK font
    float size = 24;
    float wrapWidth = 0; // 0 = no wrapping (only "\n" breaks lines)
    TextHAlign align = TextHAlign::Left;
};

class Font {
  public:
    // The font file texts use by default: "fonts/…" shipped through the search paths, else the system CJK font.
    static std::string defaultFontPath();

    // The lines the text breaks into: at "\n", and before the character that would cross the wrap width
    // (at the last space when the line has one, so Latin words stay whole). A last line that would be a stub
    // (under a third of the width) is avoided by breaking the paragraph's lines more evenly, never into more.
    static std::vector<std::string> wrap(const std::string &text, const TextStyle &style);
    // Width of the widest line × lines × line height; an empty text is 0 wide and one line high.
    static Size measure(const std::string &text, const TextStyle &style);
    static float lineHeight(const TextStyle &style);

    // The text as a texture in the given colour (white pixels tinted by the colour, alpha from the glyphs);
    // null for an empty text or when no font could be opened.
    static std::shared_ptr<Texture> render(const std::string &text, const TextStyle &style, Color3B color);

    // Drops cached renders nobody holds any more.
    static void removeUnused();
    static size_t cachedCount();
    // Closes every font and empties the cache (tests, reset of the game).
    static void reset();
};

} // namespace platform::ui
