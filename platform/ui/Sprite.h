// A picture node made from an image file: colour, opacity, flips and the part of the picture shown.
#pragma once

#include <optional>

#include "platform/ui/ImagePiece.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class Sprite : public Widget {
  public:
    Sprite() = default;
    // Null (and one log line) when the file cannot be loaded.
    static std::shared_ptr<Sprite> create(const std::string &file);
    static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);

    // False when the file cannot be loaded (the sprite then shows nothing).
    bool setTexture(const std::string &file);
    void setTexture(TexturePtr texture);
    const TexturePtr &getTexture() const { return image_.texture(); }
    const std::string &getTextureFile() const { return image_.file(); }
    // The pixel rectangle of the picture shown (rows top-down); the content takes its size.
    void setTextureRect(const Rect &pixels);
    Rect getTextureRect() const;
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(Canvas &canvas, const Transform &world) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<Sprite>(); }
    void copySpecialProperties(const Widget &from) override;

  private:
    ImagePiece image_;
    std::optional<Rect> rect_;
    bool flipX_ = false, flipY_ = false;
};

} // namespace platform::ui
