// Reads particle emitter settings from a property list.
#include "platform/ui/ParticleConfig.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace platform::ui {

namespace {

// Turns a property list into emitter settings. load checks the file and its root, then fromVariant
// starts from the struct's defaults and passes each number and colour to a small reader. The
// readers write to their target only when the value is usable, which is how a missing or mistyped
// number or colour keeps its default.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void readFloat(const Variant &dict, const char *key, float &out) {
    const Variant &v = dict.get(key);
    // A number written as text counts too; empty text keeps the default.
    if (v.isNumber() || (v.isString() && !v.asString().empty())) out = v.asFloat();
}

void readColor(const Variant &dict, const char *key, Color4B &out) {
    const Variant &v = dict.get(key);
    if (v.isString()) parseHexColor(v.asString(), out);
}

} // namespace

// `out` is written only after every digit has passed, so a false return leaves the caller's colour
// as it was.
bool parseHexColor(const std::string &text, Color4B &out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 255, so the short form is opaque.
    int bytes[4] = {0, 0, 0, 255};
    // Each step reads one pair of digits after the '#': i = 0, 2, 4 fill red, green and blue, and
    // the nine-character form adds i = 6 for alpha. "#ff8000" gives 255, 128, 0, 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]);
        int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = hi * 16 + lo;
    }
    out = Color4B(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                  static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
    return true;
}

ParticleConfig ParticleConfig::fromVariant(const Variant &dict) {
    ParticleConfig c;
    if (dict.get("image").isString()) c.image = dict.get("image").asString();
    // Goes through a float because readFloat writes one. The cast drops the fraction (12.9 becomes
    // 12) and the clamp turns 20000 into 10000 and -5 into 0.
    float capacity = static_cast<float>(c.capacity);
    readFloat(dict, "capacity", capacity);
    c.capacity = std::clamp(static_cast<int>(capacity), 0, 10000);
    readFloat(dict, "rate", c.rate);
    readFloat(dict, "duration", c.duration);
    readFloat(dict, "life", c.life);
    readFloat(dict, "lifeVar", c.lifeVar);
    readFloat(dict, "speed", c.speed);
    readFloat(dict, "speedVar", c.speedVar);
    readFloat(dict, "angle", c.angle);
    readFloat(dict, "angleVar", c.angleVar);
    readFloat(dict, "gravityX", c.gravityX);
    readFloat(dict, "gravityY", c.gravityY);
    readFloat(dict, "posVarX", c.posVarX);
    readFloat(dict, "posVarY", c.posVarY);
    readFloat(dict, "startSize", c.startSize);
    readFloat(dict, "startSizeVar", c.startSizeVar);
    readFloat(dict, "endSize", c.endSize);
    readFloat(dict, "endSizeVar", c.endSizeVar);
    readFloat(dict, "startSpin", c.startSpin);
    readFloat(dict, "endSpin", c.endSpin);
    readColor(dict, "startColor", c.startColor);
    readColor(dict, "startColorVar", c.startColorVar);
    readColor(dict, "endColor", c.endColor);
    c.additive = dict.get("additive").asBool();
    return c;
}

// An empty result lets the caller tell a failed read from a dict that simply keeps all the
// defaults.
std::optional<ParticleConfig> ParticleConfig::load(const std::string &file) {
    if (!Files::exists(file)) {
        log(LogLevel::Error, "particles %s: file not found", file.c_str());
        return std::nullopt;
    }
    Variant dict = Files::readPlist(file);
    if (!dict.isMap()) {
        log(LogLevel::Error, "particles %s: the root is not a dict", file.c_str());
        return std::nullopt;
    }
    return fromVariant(dict);
}

} // namespace platform::ui
