// A date-time value that stamps and compares the times stored in save.db ("%Y-%m-%d %H:%M:%S", local time).
#pragma once

#include <ctime>
#include <string>

namespace custom {

class LibDate {
  public:
    // The text of a time that is not set; compared as text, never parsed.
    static constexpr const char *NOT_SET = "0000-00-00 00:00:00";

    LibDate();
    explicit LibDate(long t);

    void set();
    // Negative → the epoch.
    void set(const long &t);
    // Clamps each field (year 1..2038, month 1..12, day 1..31, hour 0..23, minute and second 0..59) first;
    // `when` becomes -1 for an instant the local-time conversion cannot represent.
    void set(int year, int month, int day, int hour, int minute, int second);
    // Parses e.g. "2014-12-31 23:59:59" with ("-", " ", ":"); a missing or empty piece gives the current time.
    void set(const std::string &text, const std::string &dateSep, const std::string &dateTimeSep,
             const std::string &timeSep);

    std::string date(const std::string &sep, bool pad) const;
    std::string time(const std::string &sep, bool pad) const;
    std::string datetime(const std::string &dateSep, const std::string &dateTimeSep, const std::string &timeSep,
                         bool pad) const;

    long getWhen() const { return when; }
    const std::tm &local() const { return tm; }
    int year() const { return tm.tm_year + 1900; }
    int month() const { return tm.tm_mon + 1; }
    int day() const { return tm.tm_mday; }
    int hour() const { return tm.tm_hour; }
    int minute() const { return tm.tm_min; }
    int second() const { return tm.tm_sec; }

    // Seconds since the epoch; its local breakdown below always names the same instant.
    long when = 0;
    std::tm tm{};
};

} // namespace custom
