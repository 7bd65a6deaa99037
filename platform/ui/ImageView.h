// A picture widget: loads an image file, stretched to its size or nine-sliced with cap insets.
#pragma once

#include "platform/ui/ImagePiece.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class ImageView : public Widget {
  public:
    ImageView() = default;
    static std::shared_ptr<ImageView> create(const std::string &file = "");

    // Takes the picture's size unless a size was set (or nine-slicing is on).
    void loadTexture(const std::string &file);
    const std::string &getTextureFile() const { return image_.file(); }
    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const CapInsets &c) { insets_ = c; }
    const CapInsets &getCapInsets() const { return insets_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    // A size set from outside is kept when another picture is loaded.
    void setContentSize(const Size &s) override;

    void draw(Canvas &canvas, const Transform &world) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<ImageView>(); }
    void copySpecialProperties(const Widget &from) override;

  private:
    ImagePiece image_;
    bool scale9_ = false;
    CapInsets insets_;
    bool flipX_ = false, flipY_ = false;
    bool customSize_ = false;
};

} // namespace platform::ui
