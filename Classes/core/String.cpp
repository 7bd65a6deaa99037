// Trimming, splitting and SQL quoting.
#include "Classes/core/String.h"

namespace webdevlib {

namespace {

// Trims strings in place, doubles quotes for SQL text and cuts a string into pieces. Both public
// trims end in trimChars, which empties a string made up of nothing but the given characters.
void trimChars(std::string &s, const std::string &chars) {
    const size_t first = s.find_first_not_of(chars);
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    const size_t last = s.find_last_not_of(chars);
    // The tail goes first: cutting the front would shift the index held in last.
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

void appendQuoted(std::string &out, const std::string &text, char quote) {
    out += quote;
    for (char c : text) {
        // With a single quote as the delimiter, it's becomes 'it''s'.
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
    if (empty() || sep.empty()) return pieces;
    auto keep = [&](std::string piece) {
        if (resmode == KEEP_EMPTY || !piece.empty()) pieces.emplace_back(std::move(piece));
    };
    size_t start = 0;
    while (true) {
        // The limit counts kept pieces: "a,b,c" with limit 2 stores "a", stops, and "b,c" becomes
        // the last piece.
        if (limit > 0 && static_cast<int>(pieces.size()) == limit - 1) break;
        const size_t at = splmode == WHOLE_SEP ? find(sep, start) : find_first_of(sep, start);
        if (at == std::string::npos) break;
        keep(substr(start, at - start));
        start = at + (splmode == WHOLE_SEP ? sep.size() : 1);
    }
    keep(substr(start));
    return pieces;
}

} // namespace webdevlib
