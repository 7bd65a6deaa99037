// Stored date texts: clamping, parsing, padding, and month and year ends.
#include "Classes/core/LibDate.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

using custom::LibDate;

namespace {
// Checks LibDate against exact texts and epoch seconds, which is possible because the fixture sets
// the time zone to UTC and stops the clock at a known instant before each test. Dates are set from
// epoch seconds, from separate fields or from text with given separators, then read back through
// `when` or the text helper. A result of 1'500'000'000 thus means that LibDate fell back to the
// current time.
class LibDateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // Makes the C time functions take up the new TZ value; setting the variable alone does not
        // ensure that.
        tzset();
        platform::Clock::setNow(1'500'000'000); // 2017-07-14 02:40:00
    }
    // Gives the clock back, so the fixed time does not reach other tests.
    void TearDown() override { platform::Clock::reset(); }
    static std::string text(const LibDate &d) { return d.datetime("-", " ", ":", true); }
};
} // namespace

TEST_F(LibDateTest, SetFromEpoch) {
    LibDate d;
    // Negative seconds are raised to 0, the start of 1970.
    d.set(-5L);
    EXPECT_EQ(0, d.when);
    EXPECT_EQ("1970-01-01 00:00:00", text(d));
    d.set(1420070399L);
    EXPECT_EQ("2014-12-31 23:59:59", text(d));
    LibDate now;
    EXPECT_EQ(1'500'000'000, now.when);
}

TEST_F(LibDateTest, FieldsAreClamped) {
    struct Case {
        const char *name;
        int y, mo, d, h, mi, s;
        const char *text;
    };
    // Each field is limited on its own: month 13 becomes 12, day 0 becomes 1, hour 24 becomes 23,
    // minute 60 becomes 59 and second -1 becomes 0. The day is limited to 31 whatever the month,
    // so 31 February 2014 runs three days past the 28th to 3 March.
    const Case cases[] = {
        {"all out of range", 2014, 13, 0, 24, 60, -1, "2014-12-01 23:59:00"},
        {"day 31 in a short month rolls on", 2014, 2, 31, 0, 0, 0, "2014-03-03 00:00:00"},
        {"year above 2038", 3000, 1, 1, 0, 0, 0, "2038-01-01 00:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LibDate d;
        d.set(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(c.text, text(d));
    }
}

TEST_F(LibDateTest, ClampedDateFromTheEdgeCaseList) {
    LibDate d;
    d.set(2014, 13, 31, 24, 60, -1);
    EXPECT_EQ("2014-12-31 23:59:00", text(d));
}

TEST_F(LibDateTest, UnrepresentableInstantGivesMinusOne) {
    LibDate d;
    d.set(1, 1, 1, 0, 0, 0);
    EXPECT_EQ(-1, d.when);
    // The year passes the limit of 2038, but the date lies beyond 19 January 2038, where signed
    // 32-bit seconds end, so a year in range does not ensure a usable `when`.
    d.set(2038, 12, 31, 0, 0, 0);
    EXPECT_EQ(-1, d.when);
}

TEST_F(LibDateTest, ParsesStoredTextOrFallsBackToNow) {
    struct Case {
        const char *input;
        long when;
    };
    // A text with a missing part gives the current time rather than a partly filled date. Extra
    // characters after a number's digits are tolerated, so "1x" still yields 31 January 2014.
    const Case cases[] = {
        {"2014-12-31 23:59:59", 1420070399},
        {"2015-01-01 00:00:00", 1420070400},
        {"2016-02-29 12:00:00", 1456747200},
        {"2014-12-31", 1'500'000'000},
        {"abc", 1'500'000'000},
        {"", 1'500'000'000},
        {"2014--31 23:59:59", 1'500'000'000},
        {"2014-12-31 23:59:", 1'500'000'000},
        {"2014-12-31 23:59", 1'500'000'000},
        {"2014-1x-31 23:59:59", 1391212799}, // "1x" reads as 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        LibDate d;
        d.set(c.input, "-", " ", ":");
        EXPECT_EQ(c.when, d.when);
    }
}

TEST_F(LibDateTest, SentinelParsesAsYearOne) {
    LibDate d;
    d.set("0000-00-00 00:00:00", "-", " ", ":");
    EXPECT_EQ(-1, d.when);
    // Zero year, month and day are raised to 1. The text still shows those fields although `when`
    // is -1, so it cannot have been made from `when`.
    EXPECT_EQ("0001-01-01 00:00:00", text(d));
    LibDate now;
    now.set("2014-12-31 23:59:59", "-", "", ":");
    EXPECT_EQ(1'500'000'000, now.when);
}

TEST_F(LibDateTest, PaddedAndUnpaddedTexts) {
    LibDate d;
    d.set(2014, 3, 5, 9, 4, 7);
    EXPECT_EQ("2014-03-05 09:04:07", d.datetime("-", " ", ":", true));
    EXPECT_EQ("2014/3/5", d.date("/", false));
    EXPECT_EQ("9.4.7", d.time(".", false));
}

TEST_F(LibDateTest, AddingSecondsCrossesMonthAndYearEnds) {
    struct Case {
        const char *start;
        long plus;
        const char *end;
    };
    // 2014 and 2016 are paired on purpose: an hour after 23:00 on 28 February is 1 March in the
    // first and 29 February in the leap year. In UTC a step of 86400 seconds keeps the time of
    // day.
    const Case cases[] = {
        {"2014-01-31 23:59:59", 1, "2014-02-01 00:00:00"},     {"2014-02-28 23:00:00", 3600, "2014-03-01 00:00:00"},
        {"2016-02-28 23:00:00", 3600, "2016-02-29 00:00:00"},  {"2014-12-31 23:59:59", 1, "2015-01-01 00:00:00"},
        {"2014-12-31 12:00:00", 86400, "2015-01-01 12:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        LibDate d;
        d.set(c.start, "-", " ", ":");
        LibDate later;
        later.set(d.when + c.plus);
        EXPECT_EQ(c.end, text(later));
    }
}
