// The shared generator: replayable under a seed, in range, and lrand48-exact for the battle rolls.
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using platform::Random;

// Pins down what callers of the generator rely on: equal seeds replay equal draws, values stay
// within their bounds, roll48 follows the C library's lrand48, and the visual generator is
// separate from the shared one. Most tests use local generators; the last one seeds the shared
// pair itself before it compares draws.
TEST(Random, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.uniformInt(0, 1000);
        EXPECT_EQ(x, b.uniformInt(0, 1000));
        differs = differs || x != c.uniformInt(0, 1000);
    }
    EXPECT_TRUE(differs);
    a.seed(7);
    Random d(7);
    EXPECT_EQ(d.uniform01(), a.uniform01());
}

TEST(Random, ValuesStayInRange) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const float f = r.uniform01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const int n = r.uniformInt(-2, 2);
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 2);
        seen.insert(n);
        // Bounds given in the wrong order are accepted and mean the same range, here 3 to 5.
        const int swapped = r.uniformInt(5, 3);
        ASSERT_GE(swapped, 3);
        ASSERT_LE(swapped, 5);
    }
    // All of -2 to 2 turned up, so both ends are included.
    EXPECT_EQ(5u, seen.size());
    EXPECT_EQ(9, r.uniformInt(9, 9));
    // This range holds 2^32 values, one more than a 32-bit unsigned count can express. Any int is
    // a valid result, so there is nothing to compare.
    const int wide = r.uniformInt(INT_MIN, INT_MAX);
    (void)wide;
}

TEST(Random, Roll48MatchesTheCLibrary) {
    // srand48 uses only the low 32 bits of its argument, so the last seed has to act like
    // 0x23456789.
    for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{20141231}, uint64_t{0xFFFFFFFF}, uint64_t{0x123456789}}) {
        SCOPED_TRACE(seed);
        Random r(seed);
        srand48(static_cast<long>(seed));
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(lrand48(), r.roll48());
    }
}

TEST(Random, WhatOnlyLooksRandomNeverMovesTheGamesDraws) {
    platform::Random &game = platform::Random::shared();
    game.seed(5);
    const float first = game.uniform01();
    game.seed(5);
    const float looks = platform::Random::visual().uniform01();
    for (int i = 0; i < 100; ++i)
        platform::Random::visual().uniform01();
    EXPECT_EQ(first, game.uniform01());
    // Seeding the game's generator seeds the looks too: a seeded run looks the same every time.
    game.seed(5);
    EXPECT_EQ(looks, platform::Random::visual().uniform01());
}
