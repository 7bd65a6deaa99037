// Reads bitmap-font descriptors: whitespace-separated key=value words.
#include "platform/ui/BitmapFontDesc.h"

#include <cstdlib>
#include <sstream>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/ui/ParticleConfig.h"

namespace platform::ui {

// Words without "=" are passed over, and when a key repeats, its last usable value wins.
BitmapFontDesc BitmapFontDesc::parse(const std::string &text) {
    BitmapFontDesc desc;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) continue;
        std::string key = word.substr(0, eq);
        std::string value = word.substr(eq + 1);
        // The length check keeps a lone quote character from counting as both the opening and
        // closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (key == "size") {
            float s = std::strtof(value.c_str(), nullptr);
            if (s < 0) s = -s; // some tools write a negative size for pixel heights
            // Text that is no number reads as 0 and fails this range, so the size stays as it was;
            // "-32" has become 32 by now and passes.
            if (s >= 1 && s <= 512) desc.size = s;
        } else if (key == "color") {
            Color4B c;
            // A colour that does not parse leaves the current one in place.
            if (parseHexColor(value, c)) desc.color = c.rgb();
        } else if (key == "font") {
            desc.font = value;
        }
    }
    return desc;
}

BitmapFontDesc BitmapFontDesc::load(const std::string &file) {
    if (!Files::exists(file)) {
        log(LogLevel::Warn, "bitmap font %s: file not found, using the default font", file.c_str());
        return {};
    }
    return parse(Files::readText(file));
}

} // namespace platform::ui
