// Per-language writing of numbers and amounts.
#include "Classes/data/Amounts.h"

#include "Classes/data/Localized.h"

namespace data {

namespace {

// The first language writes numbers plainly and the amount right after the name; every other one as English.
bool plainNumbers() { return inFirstLanguage(); }

} // namespace

std::string numberText(long long n) {
    std::string digits =
        std::to_string(n < 0 ? -static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
    if (!plainNumbers())
        for (std::size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, ",");
    return (n < 0 ? "-" : "") + digits;
}

std::string amountText(const std::string &name, long long n) {
    return name + (plainNumbers() ? "x" : " x") + numberText(n);
}

std::string withPlural(const std::string &text, long long n) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', at)) {
        const std::size_t bar = text.find('|', open);
        const std::size_t close = text.find('}', open);
        if (bar == std::string::npos || close == std::string::npos || bar > close) break;
        out += text.substr(at, open - at);
        out += n == 1 ? text.substr(open + 1, bar - open - 1) : text.substr(bar + 1, close - bar - 1);
        at = close + 1;
    }
    return out + text.substr(at);
}

} // namespace data
