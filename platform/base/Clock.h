// The game's clocks: wall time (stamps, gain clocks, stored dates) and CPU time (tips pacing), real or simulated.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

class Clock {
  public:
    // Wall-clock seconds since the epoch.
    static int64_t now();
    static double nowSeconds();
    // Switches to the simulated clock, starting at the given instant.
    static void setNow(int64_t epoch);
    // A simulated clock starts from the real time of the switch and moves only with advance().
    static void setSimulated(bool simulated);
    static bool simulated();
    // Moves the simulated wall and CPU clocks forward (the Director calls it with stepped frames).
    static void advance(double seconds);
    // Process CPU time in microseconds; simulated mode starts it well above 0.5 s and moves it with advance().
    static int64_t cpuMicros();

    // Local-time conversions, limited to what a 32-bit time value can hold, as the stored dates assume.
    static bool localTime(int64_t epoch, std::tm &out);
    // -1 when the instant cannot be represented; normalises `t` like mktime.
    static int64_t makeTime(std::tm &t);
    static int64_t makeTime(std::tm &&t) { return makeTime(t); }
    static int64_t makeTime(const std::tm &t) {
        std::tm copy = t;
        return makeTime(copy);
    }

    // Back to the real clocks.
    static void reset();
};

} // namespace platform
