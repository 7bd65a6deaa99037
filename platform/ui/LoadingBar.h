// A bar that fills to a percent (0–100) from the left or from the right: boot progress, gather cooldowns,
// life bars.
#pragma once

#include "platform/ui/ImagePiece.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

enum class LoadingBarDirection { Left, Right };

class LoadingBar : public Widget {
  public:
    LoadingBar() = default;
    static std::shared_ptr<LoadingBar> create(const std::string &file = "", float percent = 0);

    void loadTexture(const std::string &file);
    const std::string &getTextureFile() const { return image_.file(); }
    // Clamped to 0–100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    // Left: fills from the left edge.
    void setDirection(LoadingBarDirection d) { direction_ = d; }
    LoadingBarDirection getDirection() const { return direction_; }
    void setContentSize(const Size &s) override;

    void draw(Canvas &canvas, const Transform &world) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<LoadingBar>(); }
    void copySpecialProperties(const Widget &from) override;

  private:
    ImagePiece image_;
    float percent_ = 0;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
    bool customSize_ = false;
};

} // namespace platform::ui
