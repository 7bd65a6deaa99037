// A TrueType label: text, font file, size, colour, text area and alignment.
#pragma once

#include "platform/ui/TextBase.h"

namespace platform::ui {

class Text : public TextBase {
  public:
    Text() = default;
    static std::shared_ptr<Text> create(const std::string &text = "", const std::string &font = "", float size = 24);

    // "" = the shipped CJK font.
    void setFontName(const std::string &font) { setStyle(font, nominalSize()); }
    const std::string &getFontName() const { return getTextStyle().font; }
    void setFontSize(float size) { setStyle(getTextStyle().font, size); }
    float getFontSize() const { return nominalSize(); }

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<Text>(); }
};

} // namespace platform::ui
