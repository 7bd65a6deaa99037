// TrueType labels.
#include "platform/ui/Text.h"

namespace platform::ui {

// Builds a label by setting its font and size first, then its text.
std::shared_ptr<Text> Text::create(const std::string &text, const std::string &font, float size) {
    auto t = std::make_shared<Text>();
    t->setStyle(font, size);
    t->setString(text);
    return t;
}

} // namespace platform::ui
