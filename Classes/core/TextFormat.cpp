// The safe filler of the text table's number and name slots.
#include "Classes/core/TextFormat.h"

#include <cstdio>

namespace custom {

namespace {

// Walks a format once, copying plain characters and letting each conversion take the next value.
// On the first mismatch formatText gives up the partial result and returns the format itself, so
// no half-filled text comes out. The format never reaches snprintf; only fixed calls it, with its
// own constant pattern.
std::string fixed(double value, int decimals) {
    // The first call only measures; the buffer then gets one more byte for the terminator, which
    // the resize drops again.
    int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace

std::string formatText(const std::string &format, const std::vector<FormatArg> &args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 >= format.size()) return format;
        char c = format[i + 1];
        if (c == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%s x%d" with a single value stops here at %d and comes back unfilled.
        if (next >= args.size()) return format;
        const FormatArg &arg = args[next++];
        if (c == 'd') {
            if (!std::holds_alternative<std::int64_t>(arg)) return format;
            out += std::to_string(std::get<std::int64_t>(arg));
            ++i;
        } else if (c == 's') {
            if (!std::holds_alternative<std::string>(arg)) return format;
            out += std::get<std::string>(arg);
            // Skips the conversion letter; the loop's own increment skips the percent sign.
            ++i;
        } else if (c == '.' && i + 3 < format.size() && format[i + 2] >= '0' && format[i + 2] <= '9' &&
                   format[i + 3] == 'f') {
            double value;
            if (std::holds_alternative<double>(arg)) value = std::get<double>(arg);
            else if (std::holds_alternative<std::int64_t>(arg)) value = static_cast<double>(std::get<std::int64_t>(arg));
            else return format;
            out += fixed(value, format[i + 2] - '0');
            // "%.2f" is four characters: three are skipped here and the fourth by the loop. A
            // whole number is accepted too, so 3 gives "3.00".
            i += 3;
        } else {
            return format;
        }
    }
    // Values left over mean the text is not the one the caller expected.
    if (next != args.size()) return format;
    return out;
}

} // namespace custom
