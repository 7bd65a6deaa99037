// Property lists (XML) as Variants: dict → map, array → list, string, integer → int, real → double, true/false.
#pragma once

#include "platform/value/Variant.h"

#include <string>

namespace platform {

class Plist {
  public:
    // The value under <plist>; an empty Variant and a reason in `error` when the text is not a property list.
    static Variant parse(const std::string &xml, std::string *error = nullptr);
};

} // namespace platform
