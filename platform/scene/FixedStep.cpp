#include "platform/scene/FixedStep.h"

#include <cmath>

namespace platform {

namespace {
// A turn that comes a little early still gets its frame (the rest goes negative and the next turn makes up
// for it), so a loop paced near the frame's length does not jitter between none and two.
constexpr double kEarly = 0.25;
} // namespace

FixedStep::Turn FixedStep::take(double elapsed) {
    Turn turn;
    double due = carried_ + (elapsed > 0 && std::isfinite(elapsed) ? elapsed : 0);
    if (due > longest_) {
        turn.cut = due - longest_;
        due = longest_;
    }
    turn.frames = static_cast<int>(std::floor(due / frame_ + kEarly));
    carried_ = due - turn.frames * frame_;
    return turn;
}

} // namespace platform
