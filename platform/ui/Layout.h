// A panel: a widget with an optional solid background colour or background picture, and optional clipping
// of its children to its rectangle. Screens size one to the window and lay its children out.
#pragma once

#include <optional>

#include "platform/ui/ImagePiece.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class Layout : public Widget {
  public:
    Layout();
    static std::shared_ptr<Layout> create() { return std::make_shared<Layout>(); }

    // A solid colour behind the children; opacity 0–255 of the colour alone.
    void setBackGroundColor(Color3B c) { bgColor_ = c; }
    void clearBackGroundColor() { bgColor_.reset(); }
    std::optional<Color3B> getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(std::uint8_t o) { bgOpacity_ = o; }
    std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    void setBackGroundImage(const std::string &file) { bgImage_.load(file); }
    const std::string &getBackGroundImageFile() const { return bgImage_.file(); }
    void setBackGroundImageScale9Enabled(bool on) { bgScale9_ = on; }
    void setBackGroundImageCapInsets(const CapInsets &c) { bgInsets_ = c; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void draw(Canvas &canvas, const Transform &world) override;
    void visit(Canvas &canvas, const Transform &parentWorld) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return Layout::create(); }
    void copySpecialProperties(const Widget &from) override;

  private:
    std::optional<Color3B> bgColor_;
    std::uint8_t bgOpacity_ = 255;
    ImagePiece bgImage_;
    bool bgScale9_ = false;
    CapInsets bgInsets_;
    bool clipping_ = false;
};

// The axis-aligned box around a rectangle mapped by a transform.
Rect mappedBounds(const Transform &t, const Rect &r);
// The world-space box around a node's content rectangle, for clipping.
Rect worldBounds(const Node &node, const Transform &world);

} // namespace platform::ui
