// A web page may post to 127.0.0.1 from any site: its request line and headers come first, then a body the
// page chose. The console looks at a client's lines for that shape before it runs any of them.
#pragma once

#include <string>

namespace platform::http_guard {

// "POST / HTTP/1.1": a method, one target and the protocol, as a request starts.
bool isRequestLine(const std::string &line);
// "Host: 127.0.0.1:5678": a header's name (letters, digits, '-' and the like) followed by a colon.
bool isHeader(const std::string &line);

// Whether the complete lines of `text` (each ending with '\n') show a web request: a request line as the
// client's first line with words in it, or a header anywhere. `heard` says whether such a line came before,
// and is set once one has been looked at.
bool speaksHttp(const std::string &text, bool &heard);

} // namespace platform::http_guard
