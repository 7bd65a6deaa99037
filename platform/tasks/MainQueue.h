// Functions handed to the main thread from any thread; the Director runs them at the start of each frame.
#pragma once

#include <functional>

namespace platform {

class MainQueue {
  public:
    // Thread-safe; runs in posting order. A function posted while the queue drains runs next frame.
    static void post(std::function<void()> fn);
    // Runs what was queued when the drain began; returns how many ran. Main thread only.
    static std::size_t drain();
    static std::size_t size();
    // Forgets queued functions without running them, the rest of a drain in progress included (tests, and a
    // reset of the save run from the queue itself: nothing queued for the old game may run after it).
    static void clear();
};

} // namespace platform
