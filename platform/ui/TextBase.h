// What the two label kinds share: a string drawn with the CJK TrueType font at a size and colour, in a
// text area (one line sized to the text, or wrapped at a width with the height growing with the lines).
#pragma once

#include "platform/tasks/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

enum class TextVAlign { Top, Center, Bottom };

class TextBase : public Widget {
  public:
    void setString(const std::string &text);
    const std::string &getString() const { return text_; }
    // The text's own colour (the node colour tints on top; alpha multiplies the opacity).
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }
    // (0, 0): one line sized to the text; (w, 0): wraps at w, height grows; (w, h): fixed box.
    void setTextAreaSize(const Size &s);
    const Size &getTextAreaSize() const { return area_; }
    void setTextHorizontalAlignment(TextHAlign a);
    TextHAlign getTextHorizontalAlignment() const { return style_.align; }
    void setTextVerticalAlignment(TextVAlign a) { valign_ = a; }
    // The size the text itself takes (before the area).
    Size getAutoRenderSize() const;
    // Where the glyphs are drawn, in the node's own space: the rendered text placed in the area by the
    // alignments (it can stick out of a fixed box the text does not fit).
    Rect drawnRect() const;
    // Shrinks the type, down to half its size, until the text fits the area: (w, 0) one line no wider than w,
    // (w, h) the lines wrapped at w no taller than h. Lets a screen take texts of any length in a fixed box.
    void setShrinkToFit(bool shrink);
    bool isShrinkToFit() const { return shrink_; }
    const TextStyle &getTextStyle() const { return style_; }

    void draw(Canvas &canvas, const Transform &world) override;

  protected:
    TextBase();
    void setStyle(const std::string &font, float size);
    // The size asked for; the style's size is smaller while the text is shrunk to fit.
    float nominalSize() const { return nominal_; }
    void copySpecialProperties(const Widget &from) override;

  private:
    void relayout();
    std::string text_;
    TextStyle style_;
    Color4B textColor_{255, 255, 255, 255};
    Size area_;
    Size measured_;
    float nominal_ = 24;
    bool shrink_ = false;
    TextVAlign valign_ = TextVAlign::Top;
    TexturePtr rendered_;
    bool dirty_ = true;
};

} // namespace platform::ui
