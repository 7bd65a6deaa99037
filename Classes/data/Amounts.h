// Numbers and amounts the way the player's language writes them, for the texts the screens compose. The first
// language writes them as it always has ("金币x1200"); English groups the digits and spaces the amount off the
// name ("Gold x1,200"), and picks a plural form.
#pragma once

#include <string>

namespace data {

// 1200 -> "1200" in Chinese, "1,200" in English.
std::string numberText(long long n);
// A good (or hero) and how many of it: "金币x5", "Gold x5".
std::string amountText(const std::string &name, long long n);
// `text` with each "{one|other}" replaced by `one` when `n` is 1 and by `other` otherwise: an English text says
// "%d {worker is|workers are} idle"; a text without braces stays as it is.
std::string withPlural(const std::string &text, long long n);

} // namespace data
