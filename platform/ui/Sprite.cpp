// Sprites.
#include "platform/ui/Sprite.h"

#include "platform/base/Log.h"
#include "platform/scene/Canvas.h"

namespace platform::ui {

// Holds a picture and an optional pixel rectangle, and draws either the whole picture or that part
// over the content box. Setting a texture drops the rectangle, even when loading fails, so a
// rectangle has to be set after the texture.
std::shared_ptr<Sprite> Sprite::create(const std::string &file) {
    auto s = std::make_shared<Sprite>();
    if (!s->setTexture(file)) return nullptr;
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(std::move(texture));
    return s;
}

bool Sprite::setTexture(const std::string &file) {
    rect_.reset();
    if (!image_.load(file)) {
        log(LogLevel::Error, "sprite %s: image not found", file.c_str());
        return false;
    }
    Node::setContentSize(image_.size());
    return true;
}

void Sprite::setTexture(TexturePtr texture) {
    rect_.reset();
    image_.setTexture(std::move(texture));
    Node::setContentSize(image_.size());
}

void Sprite::setTextureRect(const Rect &pixels) {
    rect_ = pixels;
    // The content size starts as the rectangle's; draw stretches the part over whatever size the
    // node has by then.
    Node::setContentSize(pixels.size);
}

Rect Sprite::getTextureRect() const {
    if (rect_) return *rect_;
    return {Vec2(), image_.size()};
}

void Sprite::draw(Canvas &canvas, const Transform &world) {
    if (!image_.valid()) return;
    Rect box(0, 0, getContentSize().width, getContentSize().height);
    Color4B tint(getColor(), getDisplayedOpacity());
    if (!rect_) {
        image_.draw(canvas, world, box, tint, flipX_, flipY_);
        return;
    }
    // The part is mirrored through the transform: the box's centre moves to the origin, the axis
    // is negated and the centre moves back. In a box 40 wide, x = 0 goes to -20, 20, then 40.
    Transform w = world;
    if (flipX_ || flipY_)
        w = world * Transform::translation(box.midX(), box.midY()) *
            Transform::scaling(flipX_ ? -1.f : 1.f, flipY_ ? -1.f : 1.f) *
            Transform::translation(-box.midX(), -box.midY());
    image_.drawPart(canvas, w, *rect_, box, tint);
}

void Sprite::copySpecialProperties(const Widget &from) {
    const auto &s = static_cast<const Sprite &>(from);
    image_ = s.image_;
    rect_ = s.rect_;
    flipX_ = s.flipX_;
    flipY_ = s.flipY_;
}

} // namespace platform::ui
