// The hand-over queue to the main thread.
#include "platform/tasks/MainQueue.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace platform {

namespace {
std::mutex &queueMutex() {
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>> &queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
// Bumped by clear(), so a drain in progress stops before the rest of its batch.
std::atomic<unsigned> clears{0};
} // namespace

void MainQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(fn));
}

std::size_t MainQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        batch.swap(queue());
    }
    const unsigned at = clears.load();
    std::size_t ran = 0;
    for (auto &fn : batch) {
        if (clears.load() != at) break;
        fn();
        ++ran;
    }
    return ran;
}

std::size_t MainQueue::size() {
    std::lock_guard<std::mutex> lock(queueMutex());
    return queue().size();
}

void MainQueue::clear() {
    ++clears;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        dropped.swap(queue());
    }
}

} // namespace platform
