// The hand-over queue to the main thread.
#include "platform/tasks/MainQueue.h"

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
    for (auto &fn : batch)
        fn();
    return batch.size();
}

std::size_t MainQueue::size() {
    std::lock_guard<std::mutex> lock(queueMutex());
    return queue().size();
}

void MainQueue::clear() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        dropped.swap(queue());
    }
}

} // namespace platform
