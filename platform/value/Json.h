// JSON text as Variants (objects → map, arrays → list, integers → int, other numbers → double).
#pragma once

#include "platform/value/Variant.h"

#include <string>

namespace platform {

class Json {
  public:
    // Deeper nesting than any layout or reply needs; a caller that knows its text needs less passes its own.
    static constexpr int kMaxDepth = 512;
    // An empty Variant and a reason in `error` when the text is not JSON or nests arrays and objects deeper
    // than `maxDepth`.
    static Variant parse(const std::string &text, std::string *error = nullptr, int maxDepth = kMaxDepth);
};

} // namespace platform
