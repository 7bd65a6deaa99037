// Feeds arbitrary date-time texts (and separators) to the stored-date reader.
#include "Classes/core/LibDate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool utc = [] {
        setenv("TZ", "UTC", 1);
        tzset();
        return true;
    }();
    (void)utc;
    std::string text(reinterpret_cast<const char *>(data), size);
    custom::LibDate date;
    date.set(text, "-", " ", ":");
    const std::string shown = date.datetime("-", " ", ":", true);
    if (shown.size() < 19) __builtin_trap();
    // The first three bytes, when present, serve as the separators of a second reading.
    if (size >= 3) {
        custom::LibDate other;
        other.set(text.substr(3), text.substr(0, 1), text.substr(1, 1), text.substr(2, 1));
        (void)other.datetime("/", "T", ".", false);
    }
    return 0;
}
