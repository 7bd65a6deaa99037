// Worker threads for the game's background work. A job runs on a worker; its completion runs on the main thread
// (through the main queue) after the job has finished. Two queues: the general one (several workers, any order)
// and the serial one (one worker, strictly in the order queued).
#pragma once

#include <functional>
#include <memory>

namespace platform {

class TaskPool {
  public:
    using Job = std::function<void()>;
    enum class Queue { General, Serial };

    static TaskPool *getInstance();
    // Waits for running jobs, drops queued ones and starts afresh (tests).
    static void reset();

    void enqueue(Job job, Job completion = nullptr, Queue queue = Queue::General);
    void enqueueSerial(Job job, Job completion = nullptr) {
        enqueue(std::move(job), std::move(completion), Queue::Serial);
    }
    // Blocks until both queues are empty and idle; their completions are then on the main queue.
    void waitIdle();

    ~TaskPool();

  private:
    explicit TaskPool(unsigned generalWorkers);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
