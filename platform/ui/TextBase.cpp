// Labels: sizing to the text and drawing the rendered text.
#include "platform/ui/TextBase.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"

namespace platform::ui {

// Measuring the empty text here gives a new label a content size before any setter runs.
TextBase::TextBase() { relayout(); }

void TextBase::setStyle(const std::string &font, float size) {
    style_.font = font;
    // The requested size is kept apart from style_.size, which relayout() may lower; zero or less
    // becomes 1.
    nominal_ = size > 0 ? size : 1;
    relayout();
}

void TextBase::setString(const std::string &text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void TextBase::setTextColor(Color4B c) {
    if (c == textColor_) return;
    textColor_ = c;
    // Colour does not change the measured size, so the next draw only renders again.
    dirty_ = true;
}

void TextBase::setTextAreaSize(const Size &s) {
    area_ = s;
    relayout();
}

void TextBase::setTextHorizontalAlignment(TextHAlign a) {
    style_.align = a;
    relayout();
}

void TextBase::setShrinkToFit(bool shrink) {
    if (shrink == shrink_) return;
    shrink_ = shrink;
    relayout();
}

Size TextBase::getAutoRenderSize() const { return measured_; }

// Offsets turn negative when the text outgrows the box: centred text 140 wide in a box 100 wide
// starts at x = -20. Since y grows upwards, top alignment is box.height - h.
Rect TextBase::drawnRect() const {
    const Size box = getContentSize();
    // The rendered texture is the measured size, at least one pixel each way.
    const float w = std::max(1.0f, std::floor(measured_.width)), h = std::max(1.0f, std::floor(measured_.height));
    float x = 0;
    if (style_.align == TextHAlign::Center)
        x = (box.width - w) / 2;
    else if (style_.align == TextHAlign::Right)
        x = box.width - w;
    float y = box.height - h;
    if (valign_ == TextVAlign::Center)
        y = (box.height - h) / 2;
    else if (valign_ == TextVAlign::Bottom)
        y = 0;
    return {x, y, w, h};
}

void TextBase::relayout() {
    // With a width but no height, shrinking must not wrap, or the text would break into lines
    // instead of getting smaller.
    const bool oneLine = shrink_ && area_.width > 0 && area_.height <= 0;
    style_.wrapWidth = area_.width > 0 && !oneLine ? area_.width : 0;
    // Each pass starts from the requested size, so shorter text or a larger area lets the type
    // grow back.
    style_.size = nominal_;
    measured_ = Font::measure(text_, style_);
    if (shrink_ && area_.width > 0) {
        auto fits = [this, oneLine] {
            return oneLine ? measured_.width <= area_.width
                           : measured_.height <= area_.height && measured_.width <= area_.width;
        };
        // A requested 24 steps down by 1 to 12 at the lowest; text still too large then stays at
        // 12 and overflows.
        const float smallest = std::max(1.0f, std::floor(nominal_ / 2));
        while (!fits() && style_.size - 1 >= smallest) {
            style_.size -= 1;
            measured_ = Font::measure(text_, style_);
        }
    }
    Size s = measured_;
    if (area_.width > 0) s.width = area_.width;
    if (area_.height > 0) s.height = area_.height;
    Node::setContentSize(s);
    dirty_ = true;
}

void TextBase::draw(Canvas &canvas, const Transform &world) {
    if (text_.empty()) return;
    if (dirty_) {
        rendered_ = Font::render(text_, style_, textColor_.rgb());
        dirty_ = false;
    }
    if (!rendered_) return;
    const float w = static_cast<float>(rendered_->width()), h = static_cast<float>(rendered_->height());
    const Rect at = drawnRect();
    const float x = at.origin.x, y = at.origin.y;
    Color3B tint = getColor();
    // The texture is rendered from rgb alone, so alpha joins here: opacity 200 with text alpha 128
    // gives 100.
    auto alpha = static_cast<std::uint8_t>(getDisplayedOpacity() * textColor_.a / 255);
    canvas.drawTexture(*rendered_, Rect(0, 0, w, h), Rect(x, y, w, h), world, Color4B(tint, alpha));
}

void TextBase::copySpecialProperties(const Widget &from) {
    const auto &t = static_cast<const TextBase &>(from);
    text_ = t.text_;
    style_ = t.style_;
    textColor_ = t.textColor_;
    area_ = t.area_;
    nominal_ = t.nominal_;
    shrink_ = t.shrink_;
    valign_ = t.valign_;
    dirty_ = true;
    Size keep = getContentSize(); // the source's size, copied before
    relayout();
    // relayout() has just replaced the size with one derived from text and area, so the copied
    // size is put back.
    Node::setContentSize(keep);
}

} // namespace platform::ui
