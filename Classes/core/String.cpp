// Trimming, splitting and SQL quoting.
#include "Classes/core/String.h"

namespace webdevlib {

namespace {

// Edits text byte by byte: strips characters from both ends, removes control characters, doubles
// quotes and cuts a text into pieces. Both the free trim and String::trim end in this helper,
// which empties a text made up wholly of the given characters.
void trimChars(std::string &s, const std::string &chars) {
    const size_t first = s.find_first_not_of(chars);
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    const size_t last = s.find_last_not_of(chars);
    // The tail goes first: erasing the front would shift the text and make `last` point at the
    // wrong place.
    s.erase(last + 1);
    s.erase(0, first);
}

} // namespace

void trim(std::string &s) { trimChars(s, BLANKS); }

std::string trimmed(const std::string &s) {
    std::string copy = s;
    trim(copy);
    return copy;
}

std::string withoutControls(const std::string &s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) continue;
        const unsigned char next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        // U+0080..U+009F are C2 80..C2 9F in UTF-8.
        if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            ++i;
            continue;
        }
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        if (c == 0xe2 && next == 0x80 && i + 2 < s.size() && (s[i + 2] == '\xa8' || s[i + 2] == '\xa9')) {
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

void appendQuoted(std::string &out, const std::string &text, char quote) {
    out += quote;
    for (char c : text) {
        if (c == quote) out += quote;
        out += c;
    }
    out += quote;
}

String &String::trim(const std::string &chars) {
    trimChars(*this, chars);
    return *this;
}

std::vector<String> String::split(const std::string &sep, int limit, ResMode resmode, SplMode splmode) const {
    std::vector<String> pieces;
    // An empty text gives no pieces, even with KEEP_EMPTY.
    if (empty() || sep.empty()) return pieces;
    auto keep = [&](std::string piece) {
        if (resmode == KEEP_EMPTY || !piece.empty()) pieces.emplace_back(std::move(piece));
    };
    size_t start = 0;
    while (true) {
        // Counts kept pieces, so dropped empty ones do not use up the limit: "a,b,c" with limit 2
        // gives "a" and "b,c".
        if (limit > 0 && static_cast<int>(pieces.size()) == limit - 1) break;
        const size_t at = splmode == WHOLE_SEP ? find(sep, start) : find_first_of(sep, start);
        if (at == std::string::npos) break;
        keep(substr(start, at - start));
        start = at + (splmode == WHOLE_SEP ? sep.size() : 1);
    }
    // Adds what follows the last cut; for "a," that is an empty piece, kept under KEEP_EMPTY.
    keep(substr(start));
    return pieces;
}

} // namespace webdevlib
