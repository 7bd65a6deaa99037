// A picture revealed by a percent: radially (a clock hand sweeping from twelve o'clock, clockwise, or
// counter-clockwise when reversed) or as a bar growing from one edge. The battle's cool-down rings use it.
#pragma once

#include "platform/ui/ImagePiece.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

enum class ProgressType { Radial, Bar };
enum class ProgressBarFrom { Left, Right, Bottom, Top };

class ProgressTimer : public Widget {
  public:
    ProgressTimer() = default;
    // Null when the picture cannot be loaded.
    static std::shared_ptr<ProgressTimer> create(const std::string &file);

    bool setImage(const std::string &file);
    void setType(ProgressType t) { type_ = t; }
    ProgressType getType() const { return type_; }
    void setPercentage(float p);
    float getPercentage() const { return percent_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }
    void setBarFrom(ProgressBarFrom f) { barFrom_ = f; }

    // The shown part as a polygon in local space (empty at 0 %); the drawing clips the picture to it.
    std::vector<Vec2> shownPolygon() const;
    void draw(Canvas &canvas, const Transform &world) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<ProgressTimer>(); }
    void copySpecialProperties(const Widget &from) override;

  private:
    ImagePiece image_;
    ProgressType type_ = ProgressType::Radial;
    float percent_ = 0;
    bool reverse_ = false;
    ProgressBarFrom barFrom_ = ProgressBarFrom::Left;
};

} // namespace platform::ui
