// A text as the inside of a JSON string: quotes and backslashes escaped, new lines as \n, other control
// characters left out.
#pragma once

#include <string>

inline std::string jsonText(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out;
}
