// Feeds arbitrary text to the property-list reader.
#include "platform/value/Plist.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string error;
    platform::Variant v = platform::Plist::parse(std::string(reinterpret_cast<const char *>(data), size), &error);
    // A failure is an empty value with a reason, never a half-read one.
    if (!error.empty() && !v.isNull()) __builtin_trap();
    return 0;
}
