// Small readers over RapidJSON values shared by the layout and timeline loaders: each returns false (and
// leaves `out` alone) when the member is there but of the wrong shape, so a loader can name what is wrong.
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "platform/scene/Geometry.h"

namespace platform::ui::json {

using Value = rapidjson::Value;

// A finite number that fits a float.
bool number(const Value &v, float &out);
// Member lookups: true when the member is missing (out unchanged) or well-formed.
bool getFloat(const Value &obj, const char *key, float &out);
bool getInt(const Value &obj, const char *key, int &out);
bool getBool(const Value &obj, const char *key, bool &out);
bool getString(const Value &obj, const char *key, std::string &out);
// `[x, y]`; with `allowNull`, a null element is reported through `hasX`/`hasY` = false.
bool getPair(const Value &obj, const char *key, float &x, float &y, bool *hasX = nullptr, bool *hasY = nullptr);
// A number n read as [n, n], or a pair.
bool getScale(const Value &obj, const char *key, float &x, float &y);
bool getColor(const Value &obj, const char *key, Color3B &out);
bool has(const Value &obj, const char *key);

} // namespace platform::ui::json
