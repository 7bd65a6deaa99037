// Stored date-time texts and their clamped, local-time reading.
#include "Classes/core/LibDate.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace custom {

namespace {

// Keeps a moment twice, as seconds in `when` and as local calendar fields in `tm`, and builds its
// texts from the fields alone. Text input is cut into six numbers and goes through the clamping
// set(); text that cannot be cut that way gives the current time instead. This helper writes one
// field, so 7 at width 2 is "07" padded and "7" unpadded.
std::string number(int value, int width, bool pad) {
    char buf[32];
    if (pad)
        std::snprintf(buf, sizeof buf, "%0*d", width, value);
    else
        std::snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

// The two pieces around the first and second `sep`; false when either separator is missing.
bool splitThree(const std::string &text, const std::string &sep, std::string out[3]) {
    const size_t a = text.find(sep);
    if (a == std::string::npos) return false;
    const size_t b = text.find(sep, a + sep.size());
    if (b == std::string::npos) return false;
    out[0] = text.substr(0, a);
    out[1] = text.substr(a + sep.size(), b - a - sep.size());
    // The last piece takes all that remains, so "1:2:3:4" ends in "3:4", which is later read as 3.
    out[2] = text.substr(b + sep.size());
    return true;
}

} // namespace

LibDate::LibDate() { set(); }

LibDate::LibDate(long t) { set(t); }

void LibDate::set() {
    const long now = static_cast<long>(platform::Clock::now());
    set(now);
}

void LibDate::set(const long &t) {
    // Times before the epoch become 0.
    when = t < 0 ? 0 : t;
    std::tm broken{};
    // The C library's conversion is the fallback when the platform clock cannot convert the time.
    if (!platform::Clock::localTime(when, broken)) {
        time_t raw = static_cast<time_t>(when);
        localtime_r(&raw, &broken);
    }
    tm = broken;
}

void LibDate::set(int year, int month, int day, int hour, int minute, int second) {
    std::tm broken{};
    broken.tm_year = std::clamp(year, 1, 2038) - 1900;
    // Fields are clamped, not carried over: month 13 becomes 12, stored as 11 because `tm` counts
    // months from 0.
    broken.tm_mon = std::clamp(month, 1, 12) - 1;
    broken.tm_mday = std::clamp(day, 1, 31);
    broken.tm_hour = std::clamp(hour, 0, 23);
    broken.tm_min = std::clamp(minute, 0, 59);
    broken.tm_sec = std::clamp(second, 0, 59);
    // A negative value leaves it to the conversion to find out whether daylight saving applies.
    broken.tm_isdst = -1;
    when = static_cast<long>(platform::Clock::makeTime(broken));
    tm = broken;
}

void LibDate::set(const std::string &text, const std::string &dateSep, const std::string &dateTimeSep,
                  const std::string &timeSep) {
    // An empty separator would match at position 0 and leave no date part, so it is refused first.
    if (dateTimeSep.empty()) return set();
    const size_t at = text.find(dateTimeSep);
    if (at == std::string::npos) return set();
    std::string datePart[3], timePart[3];
    if (dateSep.empty() || timeSep.empty() || !splitThree(text.substr(0, at), dateSep, datePart) ||
        !splitThree(text.substr(at + dateTimeSep.size()), timeSep, timePart))
        return set();
    // An empty piece would read as 0 and be clamped to a believable date, so it gives the current
    // time instead.
    for (const std::string *piece : {datePart, datePart + 1, datePart + 2, timePart, timePart + 1, timePart + 2})
        if (piece->empty()) return set();
    // Leading digits only, as the C library reads them; out-of-range numbers are clamped by set() anyway.
    auto read = [](const std::string &s) {
        // Limited while still a long, so that a huge number cannot wrap when narrowed to int.
        return static_cast<int>(std::clamp<long>(std::strtol(s.c_str(), nullptr, 10), INT_MIN, INT_MAX));
    };
    set(read(datePart[0]), read(datePart[1]), read(datePart[2]), read(timePart[0]), read(timePart[1]),
        read(timePart[2]));
}

std::string LibDate::date(const std::string &sep, bool pad) const {
    return number(tm.tm_year + 1900, 4, pad) + sep + number(tm.tm_mon + 1, 2, pad) + sep + number(tm.tm_mday, 2, pad);
}

std::string LibDate::time(const std::string &sep, bool pad) const {
    return number(tm.tm_hour, 2, pad) + sep + number(tm.tm_min, 2, pad) + sep + number(tm.tm_sec, 2, pad);
}

std::string LibDate::datetime(const std::string &dateSep, const std::string &dateTimeSep, const std::string &timeSep,
                              bool pad) const {
    return date(dateSep, pad) + dateTimeSep + time(timeSep, pad);
}

} // namespace custom
