// JSON reading with RapidJSON.
#include "platform/value/Json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>

namespace platform {

namespace {

// Only text whose nesting was measured first gets here, so the recursion is bounded by the caller's limit.
Variant convert(const rapidjson::Value &v, int depth) {
    if (depth > Json::kMaxDepth) return Variant();
    switch (v.GetType()) {
    case rapidjson::kNullType:
        return Variant();
    case rapidjson::kFalseType:
        return Variant(false);
    case rapidjson::kTrueType:
        return Variant(true);
    case rapidjson::kStringType:
        return Variant(std::string(v.GetString(), v.GetStringLength()));
    case rapidjson::kNumberType:
        if (v.IsInt()) return Variant(v.GetInt());
        return Variant(v.GetDouble());
    case rapidjson::kArrayType: {
        VariantList list;
        list.reserve(v.Size());
        for (const auto &e : v.GetArray())
            list.push_back(convert(e, depth + 1));
        return Variant(std::move(list));
    }
    case rapidjson::kObjectType: {
        VariantMap map;
        for (const auto &m : v.GetObject())
            map[std::string(m.name.GetString(), m.name.GetStringLength())] = convert(m.value, depth + 1);
        return Variant(std::move(map));
    }
    }
    return Variant();
}

// The deepest nesting of arrays and objects, skipping strings; measured first because the parsed document is
// released recursively.
int nestingDepth(const std::string &text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

Variant Json::parse(const std::string &text, std::string *error, int maxDepth) {
    if (nestingDepth(text) > std::min(maxDepth, kMaxDepth)) {
        if (error) *error = "nested too deeply";
        return Variant();
    }
    rapidjson::Document doc;
    // Bounded recursion keeps a hostile reply from exhausting the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        if (error)
            *error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at byte " +
                     std::to_string(doc.GetErrorOffset());
        return Variant();
    }
    if (error) error->clear();
    return convert(doc, 0);
}

} // namespace platform
