// Text helpers shared by the game: trimming blanks, splitting by a separator, quoting for SQL.
#pragma once

#include <string>
#include <vector>

namespace webdevlib {

// The blanks trimmed by default: space, tab, newline, carriage return, vertical tab, form feed.
inline constexpr const char *BLANKS = " \t\n\r\v\f";

// Removes leading and trailing blanks in place.
void trim(std::string &s);
std::string trimmed(const std::string &s);

// `s` without control characters (C0, DEL, C1) and without the Unicode line and paragraph separators, so a
// text from outside the game draws as one line of what it says.
std::string withoutControls(const std::string &s);

// Appends `text` between two `quote` characters with each one inside doubled: the SQL form of a literal ('...')
// or of an identifier ("...").
void appendQuoted(std::string &out, const std::string &text, char quote);

class String : public std::string {
  public:
    // Whether empty pieces are kept.
    enum ResMode { KEEP_EMPTY = 0, DROP_EMPTY = 1 };
    // Whether the separator is one whole text or a set of single characters.
    enum SplMode { ANY_CHAR = 0, WHOLE_SEP = 1 };

    using std::string::string;
    String() = default;
    String(const std::string &s) : std::string(s) {}
    String(std::string &&s) : std::string(std::move(s)) {}

    String &trim(const std::string &chars = BLANKS);
    // limit 0: no limit; otherwise at most `limit` pieces, the last holding the rest.
    std::vector<String> split(const std::string &sep, int limit = 0, ResMode resmode = DROP_EMPTY,
                              SplMode splmode = WHOLE_SEP) const;
};

} // namespace webdevlib
