// A bitmap-font label: its ".fnt" descriptor names the size and colour, and the text renders with the CJK
// TrueType font at them, so every character of the game's texts shows.
#pragma once

#include "platform/ui/TextBase.h"

namespace platform::ui {

class TextBMFont : public TextBase {
  public:
    TextBMFont() = default;
    static std::shared_ptr<TextBMFont> create(const std::string &text = "", const std::string &fntFile = "");

    void setFntFile(const std::string &fntFile);
    const std::string &getFntFile() const { return fnt_; }

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<TextBMFont>(); }
    void copySpecialProperties(const Widget &from) override;

  private:
    std::string fnt_;
};

} // namespace platform::ui
