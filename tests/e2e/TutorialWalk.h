// Plays the tutorial as a new player does: whatever the finger points at is tapped, a tip that waits for a
// touch is touched, and nothing else. Where the finger points is read from the screen (the finger's
// "guideTarget" label), never from a widget name known in advance.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class GameSession;

struct WalkLog {
    // What was tapped, in order ("buildBtnArea 480,820", "tip 130312", ...).
    std::vector<std::string> taps;
    // The screen when the walk stopped short (empty when it reached its goal).
    std::string stuck;
    // Each finger that was off the window, under something drawn over it, or on what a tap cannot reach, once
    // per target: "buildBtnArea: the finger is covered by ...".
    std::vector<std::string> misplaced;
    // Called with what is about to be tapped (the finger's label, or "tip" for a tip), before the tap.
    std::function<void(const std::string &)> beforeTap;
};

// The tutorial is over for this save (the player's tutorial flag is set).
bool tutorialFinished();
// One move of the player: taps what the finger points at, or touches a tip that is ready; false when the
// screen offers neither.
bool followOnce(WalkLog &log);
// Follows the tutorial until `until` is true (checked between moves), waiting when the screen asks for
// nothing (the wall clock runs with the frames); false with the screen in log.stuck after `capSeconds` of game time.
bool followUntil(GameSession &game, const std::function<bool()> &until, WalkLog &log, float capSeconds = 1800);

} // namespace testing_support
