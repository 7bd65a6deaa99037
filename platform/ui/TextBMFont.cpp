// Bitmap-font labels drawn with the TrueType font at the descriptor's size and colour.
#include "platform/ui/TextBMFont.h"

#include "platform/ui/BitmapFontDesc.h"

namespace platform::ui {

std::shared_ptr<TextBMFont> TextBMFont::create(const std::string &text, const std::string &fntFile) {
    auto t = std::make_shared<TextBMFont>();
    if (!fntFile.empty()) t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

void TextBMFont::setFntFile(const std::string &fntFile) {
    fnt_ = fntFile;
    BitmapFontDesc desc = BitmapFontDesc::load(fntFile);
    setTextColor(Color4B(desc.color, 255));
    setStyle(desc.font, desc.size);
}

void TextBMFont::copySpecialProperties(const Widget &from) {
    TextBase::copySpecialProperties(from);
    fnt_ = static_cast<const TextBMFont &>(from).fnt_;
}

} // namespace platform::ui
