// Lines a terminal sends name a command and its words; no command's name ends in a colon and none carries
// "HTTP/" as its third word, so neither shape below turns a terminal away.
#include "platform/net/console/HttpGuard.h"

#include <cstring>

namespace platform::http_guard {

namespace {

constexpr const char *kSpaces = " \t\r\n\v\f";

// The characters of a method or a header's name.
bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

std::string trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

} // namespace

bool isRequestLine(const std::string &line) {
    const std::string text = trimmed(line);
    const size_t method = text.find(' ');
    if (method == 0 || method == std::string::npos) return false;
    for (size_t i = 0; i < method; ++i)
        if (!isTokenChar(text[i])) return false;
    const size_t target = text.find(' ', method + 1);
    if (target == std::string::npos || target == method + 1) return false;
    const std::string protocol = text.substr(target + 1);
    return protocol.rfind("HTTP/", 0) == 0 && protocol.find(' ') == std::string::npos;
}

bool isHeader(const std::string &line) {
    const std::string text = trimmed(line);
    size_t i = 0;
    while (i < text.size() && isTokenChar(text[i]))
        ++i;
    return i > 0 && i < text.size() && text[i] == ':';
}

bool speaksHttp(const std::string &text, bool &heard) {
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = text.substr(start, nl - start);
        if (line.find_first_not_of(kSpaces) == std::string::npos) continue;
        if ((!heard && isRequestLine(line)) || isHeader(line)) return true;
        heard = true;
    }
    return false;
}

} // namespace platform::http_guard
