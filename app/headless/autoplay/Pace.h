// A person's pace: three sittings a day of twenty minutes (08:00, 13:00, 20:00 on the game's clock, local
// time), the game in the background in between, and a finger that acts at most once every 1.2 s.
#pragma once

#include <cstdint>

namespace pace {

constexpr double kSessionSeconds = 20 * 60;
// Frames of 1/15 s between two finger moves: 1.2 s.
constexpr int kFingerGapFrames = 18;

// The start of the sitting under way at `epoch`, or of the next one; in epoch seconds.
int64_t sessionStart(int64_t epoch);
inline bool inSession(int64_t epoch) { return sessionStart(epoch) <= epoch; }

} // namespace pace
