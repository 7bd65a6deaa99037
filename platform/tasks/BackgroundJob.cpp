// The count of background jobs in flight, and the wait a simulated frame does on it.
#include "platform/tasks/BackgroundJob.h"

#include <condition_variable>
#include <mutex>

namespace platform {

namespace {
// Keeps one process-wide count of jobs under a mutex: building a token raises it, release() or the
// destructor lowers it once, and waitIdle() sleeps on the condition variable until it is zero.
struct Counter {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
};
Counter &counter() {
    static Counter c;
    return c;
}
} // namespace

BackgroundJob::BackgroundJob() {
    Counter &c = counter();
    std::lock_guard<std::mutex> lock(c.mutex);
    ++c.count;
}

BackgroundJob::~BackgroundJob() { release(); }

// The count stays the same: the claim moves over, and the emptied source releases nothing.
BackgroundJob::BackgroundJob(BackgroundJob &&other) noexcept : held_(other.held_) { other.held_ = false; }

BackgroundJob &BackgroundJob::operator=(BackgroundJob &&other) noexcept {
    if (this != &other) {
        // The job held so far ends here, before the other one is taken over.
        release();
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}

void BackgroundJob::release() {
    if (!held_) return;
    held_ = false;
    Counter &c = counter();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (--c.count == 0) c.idle.notify_all();
}

int BackgroundJob::inFlight() {
    Counter &c = counter();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.count;
}

void BackgroundJob::waitIdle() {
    Counter &c = counter();
    std::unique_lock<std::mutex> lock(c.mutex);
    c.idle.wait(lock, [&] { return c.count == 0; });
}

} // namespace platform
