// Shape-checked member readers for our JSON asset files.
#include "platform/ui/JsonRead.h"

#include <cmath>
#include <limits>

#include "platform/ui/ParticleConfig.h"

namespace platform::ui::json {

// Reads optional members into caller variables that already hold defaults: a missing member
// succeeds and leaves the default, a wrong shape fails. Every number that is not a plain int
// passes through this function, which refuses non-finite values and magnitudes above 1e9.
bool number(const Value &v, float &out) {
    if (!v.IsNumber()) return false;
    double d = v.GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = static_cast<float>(d);
    return true;
}

bool has(const Value &obj, const char *key) { return obj.IsObject() && obj.HasMember(key); }

bool getFloat(const Value &obj, const char *key, float &out) {
    if (!has(obj, key)) return true;
    return number(obj[key], out);
}

bool getInt(const Value &obj, const char *key, int &out) {
    if (!has(obj, key)) return true;
    const Value &v = obj[key];
    // Ints are taken directly because a float cannot hold all of them exactly, for example
    // 16777217.
    if (v.IsInt()) {
        out = v.GetInt();
        return true;
    }
    float f = 0;
    // A whole number written as a decimal is accepted: 3.0 reads as 3, while 3.5 fails.
    if (!number(v, f) || f != std::floor(f) || std::fabs(f) > 2e9f) return false;
    out = static_cast<int>(f);
    return true;
}

bool getBool(const Value &obj, const char *key, bool &out) {
    if (!has(obj, key)) return true;
    const Value &v = obj[key];
    if (!v.IsBool()) return false;
    out = v.GetBool();
    return true;
}

bool getString(const Value &obj, const char *key, std::string &out) {
    if (!has(obj, key)) return true;
    const Value &v = obj[key];
    if (!v.IsString()) return false;
    // The explicit length keeps text after an embedded zero character.
    out.assign(v.GetString(), v.GetStringLength());
    return true;
}

bool getPair(const Value &obj, const char *key, float &x, float &y, bool *hasX, bool *hasY) {
    if (!has(obj, key)) return true;
    const Value &v = obj[key];
    if (!v.IsArray() || v.Size() != 2) return false;
    float *outs[2] = {&x, &y};
    bool *present[2] = {hasX, hasY};
    for (rapidjson::SizeType i = 0; i < 2; ++i) {
        // Null is allowed only where the caller passed a flag for that element. With both flags,
        // [null, 5] sets hasX to false, leaves x alone and sets y to 5.
        if (v[i].IsNull() && present[i]) {
            *present[i] = false;
            continue;
        }
        if (!number(v[i], *outs[i])) return false;
        if (present[i]) *present[i] = true;
    }
    return true;
}

bool getScale(const Value &obj, const char *key, float &x, float &y) {
    if (!has(obj, key)) return true;
    const Value &v = obj[key];
    if (v.IsNumber()) {
        if (!number(v, x)) return false;
        y = x;
        return true;
    }
    return getPair(obj, key, x, y);
}

bool getColor(const Value &obj, const char *key, Color3B &out) {
    std::string text;
    // Must come before getString, which also succeeds for a missing member and would send an empty
    // text to the colour parser.
    if (!has(obj, key)) return true;
    if (!getString(obj, key, text)) return false;
    Color4B c;
    if (!parseHexColor(text, c)) return false;
    // Any alpha that was parsed is dropped here.
    out = c.rgb();
    return true;
}

} // namespace platform::ui::json
