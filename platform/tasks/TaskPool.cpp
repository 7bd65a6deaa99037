// The worker threads: a few for the general queue and one for the serial queue. Each job holds a background-job
// token until its completion is on the main queue, so a simulated frame sees the completion.
#include "platform/tasks/TaskPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"

namespace platform {

namespace {
// Runs jobs on worker threads and hands their completions to the main queue. enqueue packs a job,
// its completion and a fresh token into one Task and pushes it onto the general or the serial
// lane. A worker takes it out under the lane's mutex, runs the job without the lock, posts the
// completion and destroys the task before it counts itself idle. The queue, the busy count and the
// stop flag are shared between threads, so they are touched only under that mutex.
struct Task {
    TaskPool::Job job;
    TaskPool::Job completion;
    BackgroundJob token;
};

// One queue with its own workers.
class Lane {
  public:
    explicit Lane(unsigned workers) {
        for (unsigned i = 0; i < workers; ++i)
            threads_.emplace_back([this] { run(); });
    }
    // A job already running is finished and its completion still posted, because a worker looks at
    // stopping_ only when it comes back for more. The queued tasks are swapped out, so their
    // captures and tokens are destroyed after the joins and outside the lock.
    ~Lane() {
        std::deque<Task> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            dropped.swap(tasks_);
        }
        wake_.notify_all();
        for (auto &t : threads_)
            t.join();
    }
    void push(Task task) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }
    void waitIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return tasks_.empty() && busy_ == 0; });
    }

  private:
    void run() {
        for (;;) {
            // Built only from a queued task: a default one would hold a token of its own.
            std::optional<Task> task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                if (stopping_) return;
                task.emplace(std::move(tasks_.front()));
                tasks_.pop_front();
                // Raised under the same lock as the pop; otherwise waitIdle could see an empty
                // queue and no busy worker while this task is still to run.
                ++busy_;
            }
            if (task->job) task->job();
            if (task->completion) MainQueue::post(std::move(task->completion));
            task.reset();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                --busy_;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

std::mutex &instanceMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<TaskPool> &instance() {
    static std::unique_ptr<TaskPool> p;
    return p;
}
} // namespace

struct TaskPool::Impl {
    explicit Impl(unsigned general) : general(general), serial(1) {}
    Lane general;
    Lane serial;
};

TaskPool::TaskPool(unsigned generalWorkers) : impl_(std::make_unique<Impl>(generalWorkers)) {}
TaskPool::~TaskPool() = default;

TaskPool *TaskPool::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto &p = instance();
    if (!p) {
        // hardware_concurrency may return 0 when the count is unknown, which becomes 2 workers
        // here; 16 cores give 4.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        p.reset(new TaskPool(n));
    }
    return p.get();
}

void TaskPool::reset() {
    std::unique_ptr<TaskPool> old;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        old = std::move(instance());
    }
    // Destroyed outside the instance lock, since the destructor joins the workers and a job still
    // running may call getInstance.
    old.reset();
}

void TaskPool::enqueue(Job job, Job completion, Queue queue) {
    Task task{std::move(job), std::move(completion), BackgroundJob{}};
    (queue == Queue::Serial ? impl_->serial : impl_->general).push(std::move(task));
}

void TaskPool::waitIdle() {
    impl_->general.waitIdle();
    impl_->serial.waitIdle();
}

} // namespace platform
