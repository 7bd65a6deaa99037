// JSON text as Variants (objects → map, arrays → list, integers → int, other numbers → double).
#pragma once

#include "platform/value/Variant.h"

#include <string>

namespace platform {

class Json {
  public:
    // An empty Variant and a reason in `error` when the text is not JSON.
    static Variant parse(const std::string &text, std::string *error = nullptr);
};

} // namespace platform
