// The one shared random generator behind every roll of the game; seedable so a run can be replayed.
#pragma once

#include <cstdint>
#include <mutex>

namespace platform {

class Random {
  public:
    static Random &shared();
    // The generator of what only looks random (particles): seeding the shared one seeds it too, so a seeded run
    // looks the same every time, yet nothing drawn on screen moves the game's own draws.
    static Random &visual();

    Random();
    explicit Random(uint64_t seed);

    // Seeds both the main generator and the 48-bit one that roll48() uses.
    void seed(uint64_t seed);
    uint64_t currentSeed() const;

    // A float in [0, 1).
    float uniform01();
    // An int in [a, b], both ends included (a > b is read as [b, a]).
    int uniformInt(int a, int b);
    // The next value of lrand48 as if srand48(static_cast<long>(seed)) had been called: [0, 2^31).
    long roll48();
    // 64 raw bits (SQL random()).
    uint64_t next64();

  private:
    uint64_t nextLocked();
    mutable std::mutex mutex_;
    uint64_t seed_ = 0;
    uint64_t state_[4] = {};
    uint64_t x48_ = 0;
};

} // namespace platform
