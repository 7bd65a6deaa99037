// Buttons: state pictures, title, press zoom.
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"

namespace platform::ui {

// Draws a button from up to three pictures and a title. The setters only store values and mark the
// title dirty; draw picks the picture for the current state and renders the title's texture when
// it is next needed, so several title changes between two frames cost one render. The size follows
// the normal picture until a size is set explicitly.
Button::Button() { setTouchEnabled(true); }

std::shared_ptr<Button> Button::create(const std::string &normal, const std::string &pressed,
                                       const std::string &disabled) {
    auto b = std::make_shared<Button>();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

void Button::loadTextures(const std::string &normal, const std::string &pressed, const std::string &disabled) {
    loadTextureNormal(normal);
    if (!pressed.empty()) pressed_.load(pressed);
    if (!disabled.empty()) disabled_.load(disabled);
}

void Button::loadTextureNormal(const std::string &file) {
    if (file.empty()) return;
    normal_.load(file);
    // Goes to the base class directly, because this class's own setContentSize would set
    // customSize_ and stop later pictures from resizing the button.
    if (!customSize_ && normal_.valid()) Widget::setContentSize(normal_.size());
}

void Button::setContentSize(const Size &s) {
    customSize_ = true;
    Widget::setContentSize(s);
}

void Button::setTitleText(const std::string &text) {
    title_ = text;
    titleDirty_ = true;
}

void Button::setTitleColor(Color3B c) {
    titleColor_ = c;
    titleDirty_ = true;
}

void Button::setTitleFontSize(float size) {
    titleStyle_.size = size > 0 ? size : 1;
    titleDirty_ = true;
}

void Button::setTitleFontName(const std::string &font) {
    titleStyle_.font = font;
    titleDirty_ = true;
}

void Button::draw(Canvas &canvas, const Transform &world) {
    const Size s = getContentSize();
    Rect box(0, 0, s.width, s.height);
    Transform w = world;
    // Scales about the centre, not the origin: a 200x100 button has its (0, 0) corner moved to
    // (-10, -5). The title is drawn with the same transform, so it grows too.
    if (zoomOnPress_ && pressedLook_)
        w = world * Transform::translation(s.width / 2, s.height / 2) * Transform::scaling(1.1f, 1.1f) *
            Transform::translation(-s.width / 2, -s.height / 2);
    const ImagePiece *piece = &normal_;
    // Disabled wins over pressed; a state whose picture is not valid falls back to the normal one.
    if ((!isEnabled() || !isBright()) && disabled_.valid())
        piece = &disabled_;
    else if (pressedLook_ && pressed_.valid())
        piece = &pressed_;
    Color4B tint(getColor(), getDisplayedOpacity());
    if (scale9_)
        piece->drawNineSlice(canvas, w, box, insets_, tint);
    else
        piece->draw(canvas, w, box, tint);
    if (title_.empty()) return;
    if (titleDirty_) {
        titleTexture_ = Font::render(title_, titleStyle_, titleColor_);
        // Cleared even when rendering gave no texture, so a failed title is not retried until a
        // setter marks it dirty again.
        titleDirty_ = false;
    }
    if (!titleTexture_) return;
    const float tw = static_cast<float>(titleTexture_->width()), th = static_cast<float>(titleTexture_->height());
    // White tint, as the title colour is already in the texture; only the opacity is applied here.
    canvas.drawTexture(*titleTexture_, Rect(0, 0, tw, th), Rect((s.width - tw) / 2, (s.height - th) / 2, tw, th), w,
                       Color4B(Color3B::WHITE, getDisplayedOpacity()));
}

Rect Button::titleRect() const {
    const Size s = getContentSize();
    Rect box(0, 0, s.width, s.height);
    if (title_.empty()) return box;
    const Size t = Font::measure(title_, titleStyle_);
    const float tw = std::max(1.0f, std::floor(t.width)), th = std::max(1.0f, std::floor(t.height));
    // A 140x30 title on a 100x40 button gives x = -20, y = 0 and a 140x40 result.
    const float x = std::min(0.0f, (s.width - tw) / 2), y = std::min(0.0f, (s.height - th) / 2);
    return {x, y, std::max(s.width, tw), std::max(s.height, th)};
}

void Button::copySpecialProperties(const Widget &from) {
    // The cast is unchecked: `from` must be a Button.
    const auto &b = static_cast<const Button &>(from);
    normal_ = b.normal_;
    pressed_ = b.pressed_;
    disabled_ = b.disabled_;
    title_ = b.title_;
    titleStyle_ = b.titleStyle_;
    titleColor_ = b.titleColor_;
    titleDirty_ = true;
    zoomOnPress_ = b.zoomOnPress_;
    scale9_ = b.scale9_;
    insets_ = b.insets_;
    customSize_ = b.customSize_;
}

} // namespace platform::ui
