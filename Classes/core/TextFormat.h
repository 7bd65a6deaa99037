// Fills the numbers and names into a text of the text table ("出售了%s x%d"). The texts are data, so a stray
// or wrong conversion must never reach printf: only %d, %s, %.Nf (N from 0 to 9) and %% are understood, each
// conversion must match the next value in kind, and a text that does not fit its values is shown literally.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace custom {

using FormatArg = std::variant<std::int64_t, double, std::string>;

// `format` with `args` filled in, in order; `format` itself, unchanged, when its conversions do not match the
// values in number and kind.
std::string formatText(const std::string &format, const std::vector<FormatArg> &args);

} // namespace custom
