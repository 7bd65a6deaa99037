// A slider: a track, a filled part and a thumb; the player drags the thumb to set a percent 0–100.
#pragma once

#include <functional>

#include "platform/ui/ImagePiece.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

enum class SliderEvent { PercentChanged, SlideBallDown, SlideBallUp, SlideBallCancel };

class Slider : public Widget {
  public:
    using Callback = std::function<void(Slider *sender, SliderEvent event)>;

    Slider();
    static std::shared_ptr<Slider> create() { return std::make_shared<Slider>(); }

    void loadBarTexture(const std::string &file);
    void loadProgressBarTexture(const std::string &file) { progress_.load(file); }
    void loadSlidBallTexture(const std::string &file) { ball_.load(file); }

    // Clamped to 0–100; does not fire the event.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListener(Callback cb) { callback_ = std::move(cb); }

    void draw(Canvas &canvas, const Transform &world) override;
    void setContentSize(const Size &s) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<Slider>(); }
    void copySpecialProperties(const Widget &from) override;
    void handleOwnTouch(TouchPhase phase, Vec2 world) override;

  private:
    void fire(SliderEvent e);
    ImagePiece bar_, progress_, ball_;
    int percent_ = 0;
    Callback callback_;
    bool customSize_ = false;
};

} // namespace platform::ui
