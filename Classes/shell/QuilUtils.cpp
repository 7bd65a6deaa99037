// The shared screen helpers.
#include "Classes/shell/QuilUtils.h"

#include "Classes/data/Lang.h"
#include "Classes/data/Ranking.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/HeroFigures.h"
#include "platform/device/Device.h"
#include "platform/ui/Widget.h"

#include <cmath>
#include <cstdio>

// Small functions without state of their own. The colour helpers build on each other: the level
// table picks a text, hexToColor3B parses it and hexDigit reads its digits. The number, angle and
// line-break helpers work on their arguments alone, while the reply check and the effect line draw
// on the data layer.
platform::Node *QuilUtils::seekChildByName(platform::Node *node, const std::string &name) {
    return platform::ui::seekByName(node, name);
}

std::string QuilUtils::autoKeepToString(float v) {
    char buf[64];
    // Six significant digits at most: this hides float noise, so 0.1f gives "0.1", but 1234567
    // comes out as "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

platform::Color3B QuilUtils::hexToColor3B(const std::string &s) {
    if (s.size() != 7 || s[0] != '#') return platform::Color3B{};
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        // Pair i sits at positions 1+2i and 2+2i, after the '#'. In "#8AF2B3" pair 1 is 'F' and
        // '2', which gives 15 * 16 + 2 = 242.
        int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return platform::Color3B{};
        bytes[i] = hi * 16 + lo;
    }
    return platform::Color3B{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                             static_cast<std::uint8_t>(bytes[2])};
}

platform::Color3B QuilUtils::hexToColor3BByLevel(int level) {
    switch (level) {
    case 2:
        return hexToColor3B("#8AF2B3");
    case 3:
        return hexToColor3B("#73D8F9");
    case 4:
        return hexToColor3B("#ce49ff");
    case 5:
        return hexToColor3B("#ffb034");
    case 6:
        return hexToColor3B("#ee4225");
    // Levels below 2 and above 6 share this grey.
    default:
        return hexToColor3B("#c1c1ca");
    }
}

float QuilUtils::getAngleTwoPoint(platform::Vec2 a, platform::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction, and the division below would be by zero.
    if (d <= 0) return 0;
    // The angle to the horizontal without its quadrant, because dy loses its sign: points (3, 4)
    // and (0, 0) give d = 5 and asin(0.8), about 53 degrees.
    return std::asin(std::fabs(dy) / d) * 180.0f / 3.14f;
}

std::string QuilUtils::insertEnterInChineseStr(const std::string &s, int n) {
    const int length = static_cast<int>(s.size());
    if (n <= 0 || n >= length) return s;
    // With three 3-byte characters and n = 4, this starts at byte 5, inside the second character,
    // and steps back to 3, so the break follows the first character.
    std::size_t at = static_cast<std::size_t>(length - n);
    // A continuation byte (10xxxxxx) is inside a character: step back to where that character starts.
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    if (at == 0) return s;
    return s.substr(0, at) + "\n" + s.substr(at);
}

bool QuilUtils::reqResultCompare(const std::string &json, int expected) {
    const platform::Variant code = data::Ranking::codeOfReply(json);
    if (code.type() == platform::Variant::Type::Int) return code.asInt() == expected;
    if (code.isString()) return code.asString() == std::to_string(expected);
    return false;
}

void phoneVibrate() { platform::Device::vibrate(); }

std::string QuilUtils::effectLine(const std::string &effectName) {
    return heroFigure(data::text::EFFECT,
                      effectName.empty() ? data::Lang::getInstance()->getWord(data::text::NONE) : effectName);
}
