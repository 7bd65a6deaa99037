// xoshiro256** for the game's rolls, plus the 48-bit congruential generator of lrand48 for the battle rolls.
#include "platform/base/Random.h"

#include <atomic>

#include <chrono>

namespace platform {

namespace {

uint64_t splitmix(uint64_t &x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr uint64_t kMask48 = (1ull << 48) - 1;

} // namespace

namespace {
// Set once the shared generator exists (its own construction seeds it before this is known).
std::atomic<Random *> sharedOne{nullptr};
} // namespace

Random &Random::shared() {
    static Random instance;
    sharedOne.store(&instance, std::memory_order_release);
    return instance;
}

Random &Random::visual() {
    static Random instance;
    return instance;
}

Random::Random() { seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }

Random::Random(uint64_t s) { seed(s); }

void Random::seed(uint64_t s) {
    if (this == sharedOne.load(std::memory_order_acquire)) visual().seed(s ^ 0x9e3779b97f4a7c15ULL);
    std::lock_guard<std::mutex> guard(mutex_);
    seed_ = s;
    uint64_t x = s;
    for (uint64_t &word : state_)
        word = splitmix(x);
    // As srand48: the low 32 bits of the seed above the constant 0x330E.
    x48_ = ((s & 0xFFFFFFFFull) << 16 | 0x330Eull) & kMask48;
}

uint64_t Random::currentSeed() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return seed_;
}

uint64_t Random::nextLocked() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

uint64_t Random::next64() {
    std::lock_guard<std::mutex> guard(mutex_);
    return nextLocked();
}

float Random::uniform01() {
    std::lock_guard<std::mutex> guard(mutex_);
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(nextLocked() >> 40) * (1.0f / 16777216.0f);
}

int Random::uniformInt(int a, int b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a)) + 1;
    std::lock_guard<std::mutex> guard(mutex_);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = nextLocked();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
}

long Random::roll48() {
    std::lock_guard<std::mutex> guard(mutex_);
    x48_ = (0x5DEECE66Dull * x48_ + 0xBull) & kMask48;
    return static_cast<long>(x48_ >> 17);
}

} // namespace platform
