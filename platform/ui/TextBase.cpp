// Labels: sizing to the text and drawing the rendered text.
#include "platform/ui/TextBase.h"

#include "platform/scene/Canvas.h"

namespace platform::ui {

// Measures text at once but renders it late. Changes to text, style or area go through relayout,
// which sets the node's size and marks the picture stale; draw renders again only when dirty_ is
// set. A new text colour cannot alter the size, so it only sets dirty_.
TextBase::TextBase() { relayout(); }

void TextBase::setStyle(const std::string &font, float size) {
    style_.font = font;
    // A zero or negative size becomes 1.
    style_.size = size > 0 ? size : 1;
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

Size TextBase::getAutoRenderSize() const { return Font::measure(text_, style_); }

void TextBase::relayout() {
    style_.wrapWidth = area_.width > 0 ? area_.width : 0;
    Size measured = Font::measure(text_, style_);
    Size s = measured;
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
    const Size box = getContentSize();
    const float w = static_cast<float>(rendered_->width()), h = static_cast<float>(rendered_->height());
    float x = 0;
    // In a box 200 wide, text 120 wide starts at 40 when centred and at 80 when right-aligned.
    if (style_.align == TextHAlign::Center)
        x = (box.width - w) / 2;
    else if (style_.align == TextHAlign::Right)
        x = box.width - w;
    // y grows upwards, so this start is top alignment.
    float y = box.height - h;
    if (valign_ == TextVAlign::Center)
        y = (box.height - h) / 2;
    else if (valign_ == TextVAlign::Bottom)
        y = 0;
    Color3B tint = getColor();
    // Rendering receives only the colour's rgb, so its alpha is applied here: 128 with an opacity
    // of 128 gives 64.
    auto alpha = static_cast<std::uint8_t>(getDisplayedOpacity() * textColor_.a / 255);
    canvas.drawTexture(*rendered_, Rect(0, 0, w, h), Rect(x, y, w, h), world, Color4B(tint, alpha));
}

void TextBase::copySpecialProperties(const Widget &from) {
    const auto &t = static_cast<const TextBase &>(from);
    text_ = t.text_;
    style_ = t.style_;
    textColor_ = t.textColor_;
    area_ = t.area_;
    valign_ = t.valign_;
    dirty_ = true;
    Size keep = getContentSize(); // the source's size, copied before
    // relayout updates the wrap width but also replaces the size with the measured one, so the
    // kept size is put back afterwards.
    relayout();
    Node::setContentSize(keep);
}

} // namespace platform::ui
