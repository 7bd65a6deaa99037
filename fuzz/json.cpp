// Feeds arbitrary text to the JSON reader that service replies go through: bad text is refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/value/Json.h"

namespace {

std::size_t walk(const platform::Variant &value) {
    std::size_t count = 1;
    if (value.isList())
        for (const platform::Variant &item : value.asList()) count += walk(item);
    else if (value.isMap())
        for (const auto &[key, item] : value.asMap()) count += key.size() + walk(item);
    else
        count += value.asString().size();
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    std::string error;
    platform::Variant value = platform::Json::parse(text, &error);
    // Whatever parses can be walked and read as text.
    if (walk(value) == 0) __builtin_trap();
    return 0;
}
