// Real or simulated wall and CPU clocks, and local-time conversions bounded like a 32-bit time value.
#include "platform/base/Clock.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <mutex>

namespace platform {

namespace {

// The simulated CPU clock starts here so that pacing that compares against 0 runs from the first frame.
constexpr int64_t kSimulatedCpuStart = 10'000'000;

// Shared by all clock calls and guarded by its mutex. The simulated times are doubles so that
// fractions of a second from stepped frames add up instead of being cut off at each step.
struct State {
    std::mutex mutex;
    bool simulated = false;
    double wall = 0;      // simulated epoch seconds
    double cpuMicros = 0; // simulated CPU microseconds
};

// Built on first call, so the clock works even when used during static initialisation.
State &state() {
    static State s;
    return s;
}

double realWall() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t realCpuMicros() {
    timespec ts{};
    // Counts processor time used by the whole process, so time spent sleeping does not advance it.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

} // namespace

// Takes no lock itself, because nowSeconds() does and the mutex is not recursive. Floor rounds
// down before the epoch too: -0.5 gives -1, where a plain cast would give 0.
int64_t Clock::now() { return static_cast<int64_t>(std::floor(nowSeconds())); }

double Clock::nowSeconds() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().simulated ? state().wall : realWall();
}

void Clock::setNow(int64_t epoch) {
    std::lock_guard<std::mutex> guard(state().mutex);
    // Only the switch from real time restarts the CPU clock; setting a new instant while already
    // simulated leaves it running on.
    if (!state().simulated) state().cpuMicros = kSimulatedCpuStart;
    state().simulated = true;
    state().wall = static_cast<double>(epoch);
}

void Clock::setSimulated(bool simulated) {
    std::lock_guard<std::mutex> guard(state().mutex);
    // Asking for simulation when it is already on keeps the current simulated time.
    if (simulated && !state().simulated) {
        state().wall = std::floor(realWall());
        state().cpuMicros = kSimulatedCpuStart;
    }
    state().simulated = simulated;
}

bool Clock::simulated() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().simulated;
}

void Clock::advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    std::lock_guard<std::mutex> guard(state().mutex);
    if (!state().simulated) return;
    state().wall += seconds;
    // A frame of 1/60 s adds about 16666.67; the fraction is kept here and dropped only when
    // cpuMicros() reads it.
    state().cpuMicros += seconds * 1e6;
}

int64_t Clock::cpuMicros() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().simulated ? static_cast<int64_t>(state().cpuMicros) : realCpuMicros();
}

bool Clock::localTime(int64_t epoch, std::tm &out) {
    // The last accepted second is 2147483647, in January 2038; beyond the range `out` is left
    // untouched.
    if (epoch < INT32_MIN || epoch > INT32_MAX) return false;
    time_t t = static_cast<time_t>(epoch);
    return localtime_r(&t, &out) != nullptr;
}

int64_t Clock::makeTime(std::tm &t) {
    // mktime rewrites its argument, so it works on a copy and `t` changes only on success.
    std::tm copy = t;
    time_t result = mktime(&copy);
    // mktime returns -1 both for failure and for the second before the epoch. A date of 31
    // December 1969 (year 69, month 11) is taken as the latter; the caller gets -1 either way, but
    // `t` is then normalised.
    if (result == static_cast<time_t>(-1) && !(copy.tm_year == 69 && copy.tm_mon == 11 && copy.tm_mday == 31))
        return -1;
    if (static_cast<int64_t>(result) < INT32_MIN || static_cast<int64_t>(result) > INT32_MAX) return -1;
    t = copy;
    return static_cast<int64_t>(result);
}

void Clock::reset() {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().simulated = false;
    state().wall = 0;
    state().cpuMicros = 0;
}

} // namespace platform
