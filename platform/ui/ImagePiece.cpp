// Drawing a widget's picture: stretched, flipped, a part of it, or nine-sliced.
#include "platform/ui/ImagePiece.h"

#include <algorithm>

#include "platform/scene/Canvas.h"
#include "platform/tasks/TextureCache.h"

namespace platform::ui {

// Holds one texture with the file name it came from and draws it into a local rectangle under a
// world transform. Loading or setting replaces both fields together, so a failed load leaves the
// name but no texture. The draw methods do nothing without a texture or at zero alpha. Callers can
// therefore draw an empty piece without checking it first.
bool ImagePiece::load(const std::string &file) {
    file_ = file;
    texture_ = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    return texture_ != nullptr;
}

void ImagePiece::setTexture(TexturePtr texture, const std::string &file) {
    texture_ = std::move(texture);
    // Without a given name the texture's own name is kept; a null texture with no name leaves the
    // name empty.
    file_ = file.empty() && texture_ ? texture_->name() : file;
}

void ImagePiece::clear() {
    file_.clear();
    texture_.reset();
}

Size ImagePiece::size() const {
    if (!texture_) return {};
    return {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

void ImagePiece::draw(Canvas &canvas, const Transform &world, const Rect &dest, Color4B color, bool flipX,
                      bool flipY) const {
    if (!texture_ || color.a == 0) return;
    Rect source(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
    if (!flipX && !flipY) {
        canvas.drawTexture(*texture_, source, dest, world, color);
        return;
    }
    // Mirror about the destination's centre.
    Transform mirror = Transform::translation(dest.midX(), dest.midY()) *
                       Transform::scaling(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f) *
                       Transform::translation(-dest.midX(), -dest.midY());
    canvas.drawTexture(*texture_, source, dest, world * mirror, color);
}

void ImagePiece::drawPart(Canvas &canvas, const Transform &world, const Rect &source, const Rect &dest,
                          Color4B color) const {
    if (!texture_ || color.a == 0 || source.size.width <= 0 || source.size.height <= 0) return;
    canvas.drawTexture(*texture_, source, dest, world, color);
}

void ImagePiece::drawNineSlice(Canvas &canvas, const Transform &world, const Rect &dest, const CapInsets &insets,
                               Color4B color) const {
    if (!texture_ || color.a == 0) return;
    const float tw = static_cast<float>(texture_->width());
    const float th = static_cast<float>(texture_->height());
    // Insets larger than the picture or the destination shrink so the slices never overlap.
    float l = std::clamp(insets.left, 0.f, tw / 2), r = std::clamp(insets.right, 0.f, tw / 2);
    float t = std::clamp(insets.top, 0.f, th / 2), b = std::clamp(insets.bottom, 0.f, th / 2);
    // The destination corners shrink separately from the source ones. With insets of 10 and a dest
    // 12 wide, each 10 pixel corner is squeezed into 6 points and the middle column vanishes.
    float dl = std::min(l, dest.size.width / 2), dr = std::min(r, dest.size.width / 2);
    float dt = std::min(t, dest.size.height / 2), db = std::min(b, dest.size.height / 2);
    // Source columns/rows in pixels (rows top-down), destination columns/rows in points (y up).
    const float sx[4] = {0, l, tw - r, tw};
    const float sy[4] = {0, t, th - b, th};
    const float dx[4] = {dest.minX(), dest.minX() + dl, dest.maxX() - dr, dest.maxX()};
    // Listed from the top edge down, to pair with the source rows. That is why each destination
    // rectangle below takes dy[row + 1] as its origin and dy[row] - dy[row + 1] as its height.
    const float dy[4] = {dest.maxY(), dest.maxY() - dt, dest.minY() + db, dest.minY()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            Rect dst(dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]);
            // A zero inset or a fully squeezed middle gives an empty slice, which is skipped.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) continue;
            canvas.drawTexture(*texture_, src, dst, world, color);
        }
}

} // namespace platform::ui
