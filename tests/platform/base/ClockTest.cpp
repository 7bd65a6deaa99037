// The settable clocks and the 32-bit bounded local-time conversions.
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::Clock;

namespace {
// Checks the process-wide clock in its simulated and real modes, and its conversions between
// calendar fields and epoch seconds. The fixture resets the clock before and after each test, so a
// time set in one cannot leak into the next, and fixes the zone to UTC because the expected epochs
// are UTC values.
class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // The C library picks up the changed TZ here.
        tzset();
        Clock::reset();
    }
    void TearDown() override { Clock::reset(); }
};
} // namespace

TEST_F(ClockTest, SimulatedWallClockMovesOnlyWithAdvance) {
    Clock::setNow(1'400'000'000);
    EXPECT_EQ(1'400'000'000, Clock::now());
    EXPECT_EQ(1'400'000'000, Clock::now());
    // 1/64 is exact in binary, so 64 steps add up to exactly one second. The fractions must be
    // carried over between calls, or now() would stay at the start value.
    for (int frame = 0; frame < 64; ++frame)
        Clock::advance(1.0 / 64);
    EXPECT_EQ(1'400'000'001, Clock::now());
    EXPECT_DOUBLE_EQ(1'400'000'001.0, Clock::nowSeconds());
    // A negative step is ignored, so the simulated clock does not run backwards.
    Clock::advance(-5);
    EXPECT_EQ(1'400'000'001, Clock::now());
}

TEST_F(ClockTest, SimulatedCpuClockStartsAboveHalfASecondAndAdvances) {
    Clock::setNow(0);
    const int64_t start = Clock::cpuMicros();
    EXPECT_GT(start, 500'000);
    Clock::advance(0.25);
    EXPECT_EQ(start + 250'000, Clock::cpuMicros());
}

TEST_F(ClockTest, ResetReturnsToTheRealClock) {
    Clock::setNow(5);
    Clock::reset();
    EXPECT_FALSE(Clock::simulated());
    EXPECT_GT(Clock::now(), 1'600'000'000);
    Clock::advance(1000);
    // The LL keeps the product out of 32-bit arithmetic: 100 years of seconds is 3,153,600,000,
    // more than an int holds.
    EXPECT_LT(Clock::now(), 1'600'000'000 + 100LL * 365 * 86400);
}

TEST_F(ClockTest, LocalTimeConversionsStayWithinThirtyTwoBits) {
    struct Case {
        const char *name;
        int year, month, day, hour, minute, second;
        int64_t epoch; // -1: unrepresentable
    };
    // Month 13 of 2014 rolls over to January 2015, so its epoch is one second after the year end
    // row.
    const Case cases[] = {
        {"epoch", 1970, 1, 1, 0, 0, 0, 0},
        {"year end", 2014, 12, 31, 23, 59, 59, 1420070399},
        {"last 32-bit second", 2038, 1, 19, 3, 14, 7, 2147483647},
        {"one past", 2038, 1, 19, 3, 14, 8, -1},
        {"year one", 1, 1, 1, 0, 0, 0, -1},
        {"normalised month overflow", 2014, 13, 1, 0, 0, 0, 1420070400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        t.tm_isdst = -1;
        EXPECT_EQ(c.epoch, Clock::makeTime(t));
        if (c.epoch >= 0) {
            std::tm back{};
            ASSERT_TRUE(Clock::localTime(c.epoch, back));
            // For the month 13 row t was filled with 114 and back holds 115, so this relies on
            // makeTime normalising t in place, as mktime does.
            EXPECT_EQ(t.tm_year, back.tm_year);
            EXPECT_EQ(t.tm_mday, back.tm_mday);
            EXPECT_EQ(t.tm_sec, back.tm_sec);
        }
    }
    std::tm out{};
    EXPECT_FALSE(Clock::localTime(int64_t{1} << 40, out));
}
