// A button: normal, pressed and disabled pictures, an optional title, and an optional zoom while pressed.
// It takes touches by default; screens listen with addTouchEventListener.
#pragma once

#include "platform/tasks/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImagePiece.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class Button : public Widget {
  public:
    Button();
    static std::shared_ptr<Button> create(const std::string &normal = "", const std::string &pressed = "",
                                          const std::string &disabled = "");

    // "" keeps that state's picture unset (it falls back to the normal one).
    void loadTextures(const std::string &normal, const std::string &pressed, const std::string &disabled);
    void loadTextureNormal(const std::string &file);
    void loadTexturePressed(const std::string &file) { pressed_.load(file); }
    void loadTextureDisabled(const std::string &file) { disabled_.load(file); }
    const std::string &getNormalFile() const { return normal_.file(); }

    void setTitleText(const std::string &text);
    const std::string &getTitleText() const { return title_; }
    // Where the title is drawn in the button's own space (centred; larger than the button when it does not
    // fit), united with the button's box.
    Rect titleRect() const;
    void setTitleColor(Color3B c);
    Color3B getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleStyle_.size; }
    void setTitleFontName(const std::string &font);

    // Zooms to 1.1 while the finger is on it.
    void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setScale9Enabled(bool on) { scale9_ = on; }
    void setCapInsets(const CapInsets &c) { insets_ = c; }
    void setContentSize(const Size &s) override;

    void draw(Canvas &canvas, const Transform &world) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<Button>(); }
    void copySpecialProperties(const Widget &from) override;
    void onPressStateChanged(bool pressed) override { pressedLook_ = pressed; }

  private:
    ImagePiece normal_, pressed_, disabled_;
    std::string title_;
    TextStyle titleStyle_;
    Color3B titleColor_ = Color3B::WHITE;
    TexturePtr titleTexture_;
    bool titleDirty_ = true;
    bool zoomOnPress_ = false;
    bool pressedLook_ = false;
    bool scale9_ = false;
    CapInsets insets_;
    bool customSize_ = false;
};

} // namespace platform::ui
