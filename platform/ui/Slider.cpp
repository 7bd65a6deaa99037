// Sliders: dragging the thumb along the track.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"

namespace platform::ui {

// Turns a touch's place along the widget into a whole percent and draws the track, the filled part
// and the thumb from it. Touches reach handleOwnTouch, which updates percent_ and reports through
// fire; draw reads the same percent_, so the picture needs no other signal to follow the finger.
Slider::Slider() {
    setTouchEnabled(true);
    // A slider inside a scrolling panel keeps its drag.
    setPropagateTouchEvents(false);
}

void Slider::loadBarTexture(const std::string &file) {
    bar_.load(file);
    // Calls the base method because the override would set customSize_, and later bars could then
    // no longer size the widget.
    if (!customSize_ && bar_.valid()) Widget::setContentSize(bar_.size());
}

void Slider::setContentSize(const Size &s) {
    customSize_ = true;
    Widget::setContentSize(s);
}

void Slider::setPercent(int percent) { percent_ = std::clamp(percent, 0, 100); }

void Slider::fire(SliderEvent e) {
    if (callback_) {
        // The copy keeps the function alive while it runs, even if the listener replaces
        // callback_.
        Callback cb = callback_;
        cb(this, e);
    }
}

void Slider::handleOwnTouch(TouchPhase phase, Vec2 world) {
    if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
        if (phase == TouchPhase::Began) fire(SliderEvent::SlideBallDown);
        float w = getContentSize().width;
        if (w <= 0) return;
        float x = convertToNodeSpace(world).x;
        // On a width of 200, x = 50 gives 25 and x = 230 is held at 100.
        int p = static_cast<int>(std::lround(std::clamp(x / w, 0.f, 1.f) * 100));
        if (p != percent_) {
            percent_ = p;
            fire(SliderEvent::PercentChanged);
        }
    } else if (phase == TouchPhase::Ended) {
        fire(SliderEvent::SlideBallUp);
    } else {
        fire(SliderEvent::SlideBallCancel);
    }
}

void Slider::draw(Canvas &canvas, const Transform &world) {
    const Size s = getContentSize();
    Color4B tint(getColor(), getDisplayedOpacity());
    bar_.draw(canvas, world, Rect(0, 0, s.width, s.height), tint);
    float f = percent_ / 100.f;
    if (progress_.valid() && f > 0) {
        Size ps = progress_.size();
        // Source and target are cut by the same fraction, so the fill is uncovered rather than
        // squeezed.
        progress_.drawPart(canvas, world, Rect(0, 0, ps.width * f, ps.height), Rect(0, 0, s.width * f, s.height), tint);
    }
    if (ball_.valid()) {
        Size bs = ball_.size();
        // The thumb is centred on the end of the fill, so half of it hangs outside the track at 0
        // and 100.
        ball_.draw(canvas, world, Rect(s.width * f - bs.width / 2, (s.height - bs.height) / 2, bs.width, bs.height),
                   tint);
    }
}

void Slider::copySpecialProperties(const Widget &from) {
    const auto &s = static_cast<const Slider &>(from);
    bar_ = s.bar_;
    progress_ = s.progress_;
    ball_ = s.ball_;
    percent_ = s.percent_;
    customSize_ = s.customSize_;
}

} // namespace platform::ui
