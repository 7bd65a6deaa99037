// One picture a widget shows (a panel's background, a button state, a bar): the file it came from, its
// texture, and how it is drawn into a rectangle — stretched, or nine-sliced with cap insets so the corners
// keep their size.
#pragma once

#include <string>

#include "platform/scene/Geometry.h"
#include "platform/tasks/Texture.h"

namespace platform {
class Canvas;
}

namespace platform::ui {

struct CapInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

class ImagePiece {
  public:
    // Loads through the texture cache; false (the piece stays empty, the file is remembered) when missing.
    bool load(const std::string &file);
    void setTexture(TexturePtr texture, const std::string &file = "");
    void clear();

    const std::string &file() const { return file_; }
    const TexturePtr &texture() const { return texture_; }
    bool valid() const { return texture_ != nullptr; }
    // The picture's size in points; zero when empty.
    Size size() const;

    // Draws the picture (or the part `source` of it, in pixels) into `dest` (local space).
    void draw(Canvas &canvas, const Transform &world, const Rect &dest, Color4B color, bool flipX = false,
              bool flipY = false) const;
    void drawPart(Canvas &canvas, const Transform &world, const Rect &source, const Rect &dest, Color4B color) const;
    // Nine slices: the corners keep their size, the edges stretch along, the middle both ways.
    void drawNineSlice(Canvas &canvas, const Transform &world, const Rect &dest, const CapInsets &insets,
                       Color4B color) const;

  private:
    std::string file_;
    TexturePtr texture_;
};

} // namespace platform::ui
