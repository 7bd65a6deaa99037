// A person's sittings on the game's clock, and the gold counted by source from what the save shows around a
// bot's move.
#include "Pace.h"
#include "Income.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The sittings follow the local clock: the cases are written in UTC.
class PaceTest : public testing::Test {
  protected:
    void SetUp() override {
        const char *tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        // Copied into a string of its own, because the setenv below may overwrite the memory
        // getenv pointed to.
        if (tz) oldTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // was absent is removed again. Without tzset the rest of the process could stay on UTC.
        tzset();
    }

  private:
    bool hadTz_ = false;
    std::string oldTz_;
};

constexpr int64_t kDay = 1799020800; // 2027-01-04 00:00:00 UTC
// Hours past 23 run into the next day: at(32) is 115200 seconds after kDay, 8:00 the next morning.
constexpr int64_t at(int hour, int minute = 0, int second = 0) { return kDay + hour * 3600 + minute * 60 + second; }

} // namespace

TEST_F(PaceTest, EachMomentBelongsToTheSittingUnderWayOrTheNextOne) {
    const struct {
        int64_t now, start;
        bool in;
    } cases[] = {
        {at(0), at(8), false},           {at(7, 59, 59), at(8), false}, {at(8), at(8), true},
        {at(8, 19, 59), at(8), true},    {at(8, 20), at(13), false}, // twenty minutes, not one second more
        {at(13, 5), at(13), true},       {at(19), at(20), false},       {at(20, 10), at(20), true},
        {at(20, 20), at(32), false}, // the next morning
        {at(23, 59, 59), at(32), false},
    };
    for (const auto &c : cases) {
        // The failure message gives seconds since midnight of kDay, so 30000 stands for 8:20.
        EXPECT_EQ(c.start, pace::sessionStart(c.now)) << c.now - kDay;
        EXPECT_EQ(c.in, pace::inSession(c.now)) << c.now - kDay;
    }
}

TEST(Income, EachRiseOfThePurseGoesToItsSource) {
    using P = Income::Purse; // gold, carried, goods, presses, per press
    // Mint is the rise in presses times the pay per press after the move: 3 x 10 = 30, and 1 x 15
    // when the mint improved on the way. What remains of a rise goes first to carried gold that
    // came home, as in 150 - 50 = 100 left for other. Falling goods make the rest sales. A press
    // still earns its 10 when a purchase lowers the purse from 500 to 210.
    const struct {
        const char *what;
        P before, after;
        Income::Context context;
        long long mint, sales, spoils, gain, other;
    } cases[] = {
        {"three presses at 10", {100, 0, 50, 5, 10}, {130, 0, 50, 8, 10}, Income::Playing, 30, 0, 0, 0, 0},
        {"a better mint pays its own coins", {0, 0, 50, 8, 10}, {15, 0, 50, 9, 15}, Income::Playing, 15, 0, 0, 0, 0},
        {"goods sold", {100, 0, 50, 0, 10}, {400, 0, 20, 0, 10}, Income::Playing, 0, 300, 0, 0, 0},
        {"the pack's gold comes home", {100, 250, 50, 0, 10}, {350, 0, 50, 0, 10}, Income::Playing, 0, 0, 250, 0, 0},
        {"gold home and a task's reward", {0, 50, 50, 0, 10}, {150, 0, 60, 0, 10}, Income::Playing, 0, 0, 50, 0, 100},
        {"the gain of the time away", {0, 0, 50, 0, 10}, {80, 0, 90, 0, 10}, Income::Returning, 0, 0, 0, 80, 0},
        {"a purchase earns nothing", {500, 0, 50, 0, 10}, {200, 0, 80, 0, 10}, Income::Playing, 0, 0, 0, 0, 0},
        {"a press and a purchase at once", {500, 0, 50, 0, 10}, {210, 0, 80, 1, 10}, Income::Playing, 10, 0, 0, 0, 0},
        {"spoils found on the map are not the player's yet",
         {0, 0, 50, 0, 10},
         {0, 40, 50, 0, 10},
         Income::Playing,
         0,
         0,
         0,
         0,
         0},
    };
    for (const auto &c : cases) {
        // add sums up over calls, so each case needs a fresh Income.
        Income income;
        income.add(c.before, c.after, c.context);
        EXPECT_EQ(c.mint, income.mint()) << c.what;
        EXPECT_EQ(c.sales, income.from(Income::Sales)) << c.what;
        EXPECT_EQ(c.spoils, income.from(Income::Spoils)) << c.what;
        EXPECT_EQ(c.gain, income.from(Income::Gain)) << c.what;
        EXPECT_EQ(c.other, income.from(Income::Other)) << c.what;
    }
    Income some;
    // With a total of 0 the share has to be 0, not the result of a division by zero.
    EXPECT_EQ(0, some.mintShare()) << "nothing earned yet";
    some.add({0, 0, 50, 0, 10}, {30, 0, 50, 3, 10}, Income::Playing);
    // The presses stay at 3 while the goods fall from 50 to 40, so the whole rise of 90 is sales.
    // The share is then 30 / (30 + 90) = 0.25.
    some.add({30, 0, 50, 3, 10}, {120, 0, 40, 3, 10}, Income::Playing);
    EXPECT_DOUBLE_EQ(0.25, some.mintShare());
    EXPECT_EQ("{\"mint\": 30, \"sales\": 90, \"spoils\": 0, \"gain\": 0, \"other\": 0}", some.json());
}
