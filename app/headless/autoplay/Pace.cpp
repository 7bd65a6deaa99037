// The sittings of a person's day on the game's local clock.
#include "Pace.h"

#include <ctime>

namespace pace {

namespace {

constexpr int kStartHours[] = {8, 13, 20};

// Local midnight of the day `days` after the one `epoch` falls on (mktime mends a day past the month's end and
// a change of summer time).
int64_t midnight(int64_t epoch, int days) {
    const std::time_t t = static_cast<std::time_t>(epoch);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_mday += days;
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

} // namespace

int64_t sessionStart(int64_t epoch) {
    for (int day = 0; day < 2; ++day) {
        const int64_t base = midnight(epoch, day);
        for (int hour : kStartHours) {
            const int64_t start = base + hour * 3600;
            if (epoch < start + static_cast<int64_t>(kSessionSeconds)) return start;
        }
    }
    return midnight(epoch, 1) + kStartHours[0] * 3600; // not reached: the next day's first sitting comes first
}

} // namespace pace
