// The settings of a particle emitter as a ".plist" file gives them (keys in docs/formats.md).
#pragma once

#include <optional>
#include <string>

#include "platform/scene/Geometry.h"
#include "platform/value/Variant.h"

namespace platform::ui {

struct ParticleConfig {
    std::string image;
    int capacity = 100;
    float rate = -1; // < 0: capacity ÷ life
    float duration = -1;
    float life = 1, lifeVar = 0;
    float speed = 100, speedVar = 0;
    float angle = 90, angleVar = 0;
    float gravityX = 0, gravityY = 0;
    float posVarX = 0, posVarY = 0;
    float startSize = 16, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;
    float startSpin = 0, endSpin = 0;
    Color4B startColor{255, 255, 255, 255};
    Color4B startColorVar{0, 0, 0, 0};
    Color4B endColor{255, 255, 255, 0};
    bool additive = false;

    // From a plist dict already read; a key of the wrong type keeps its default.
    static ParticleConfig fromVariant(const Variant &dict);
    // Reads the file through the search paths; nothing (and one log line) when it is missing or not a dict.
    static std::optional<ParticleConfig> load(const std::string &file);
};

// "#rrggbb" or "#rrggbbaa"; false when the text is not of that form.
bool parseHexColor(const std::string &text, Color4B &out);

} // namespace platform::ui
