// Loading bars: the filled part of the picture.
#include "platform/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

// Shows a share of one picture, set by a percent, by cutting the same fraction from the picture
// and from the widget's box, so the art is uncovered rather than squeezed. A load gives the widget
// the picture's size until setContentSize is called on the bar; from then on customSize_ keeps the
// chosen size across later loads.
std::shared_ptr<LoadingBar> LoadingBar::create(const std::string &file, float percent) {
    auto b = std::make_shared<LoadingBar>();
    if (!file.empty()) b->loadTexture(file);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string &file) {
    image_.load(file);
    // Names the base version because the override below would set customSize_ and fix the size at
    // the first picture.
    if (!customSize_ && image_.valid()) Widget::setContentSize(image_.size());
}

void LoadingBar::setContentSize(const Size &s) {
    customSize_ = true;
    Widget::setContentSize(s);
}

void LoadingBar::setPercent(float percent) {
    // NaN is caught first, since std::clamp would hand it back unchanged.
    if (std::isnan(percent)) percent = 0;
    percent_ = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::draw(Canvas &canvas, const Transform &world) {
    if (!image_.valid() || percent_ <= 0) return;
    const Size s = getContentSize();
    const Size img = image_.size();
    const float f = percent_ / 100;
    Rect source(0, 0, img.width * f, img.height);
    Rect dest(0, 0, s.width * f, s.height);
    if (direction_ == LoadingBarDirection::Right) {
        // At 25 % of a picture 200 wide, this takes x from 150 to 200.
        source.origin.x = img.width - source.size.width;
        dest.origin.x = s.width - dest.size.width;
    }
    image_.drawPart(canvas, world, source, dest, Color4B(getColor(), getDisplayedOpacity()));
}

void LoadingBar::copySpecialProperties(const Widget &from) {
    const auto &b = static_cast<const LoadingBar &>(from);
    image_ = b.image_;
    percent_ = b.percent_;
    direction_ = b.direction_;
    customSize_ = b.customSize_;
}

} // namespace platform::ui
