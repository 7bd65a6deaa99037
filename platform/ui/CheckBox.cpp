// Check boxes: toggled by a tap released inside.
#include "platform/ui/CheckBox.h"

namespace platform::ui {

CheckBox::CheckBox() { setTouchEnabled(true); }

std::shared_ptr<CheckBox> CheckBox::create(const std::string &box, const std::string &check) {
    auto c = std::make_shared<CheckBox>();
    c->loadTextures(box, check);
    return c;
}

void CheckBox::loadTextures(const std::string &box, const std::string &check) {
    if (!box.empty()) box_.load(box);
    if (!check.empty()) check_.load(check);
    // The base call leaves customSize_ unset, so a later box picture can still set the size.
    if (!customSize_ && box_.valid()) Widget::setContentSize(box_.size());
}

void CheckBox::setContentSize(const Size &s) {
    customSize_ = true;
    Widget::setContentSize(s);
}

void CheckBox::handleOwnTouch(TouchPhase phase, Vec2) {
    // Other phases leave the state alone; only the end of a touch toggles it.
    if (phase != TouchPhase::Ended) return;
    selected_ = !selected_;
    if (callback_) {
        // Calling a copy keeps the running function alive if the handler replaces callback_. The
        // state has flipped by then, so the handler sees the new value.
        Callback cb = callback_;
        cb(this, selected_ ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected);
    }
}

void CheckBox::draw(Canvas &canvas, const Transform &world) {
    Rect r(0, 0, getContentSize().width, getContentSize().height);
    Color4B tint(getColor(), getDisplayedOpacity());
    box_.draw(canvas, world, r, tint);
    // Drawn after the box so that it lies on top, in the same rectangle.
    if (selected_) check_.draw(canvas, world, r, tint);
}

// `from` must be a CheckBox. callback_ is not copied here.
void CheckBox::copySpecialProperties(const Widget &from) {
    const auto &c = static_cast<const CheckBox &>(from);
    box_ = c.box_;
    check_ = c.check_;
    selected_ = c.selected_;
    customSize_ = c.customSize_;
}

} // namespace platform::ui
