// Background jobs: completions on the main thread, the serial queue's order, and the frame's wait for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/scene/Director.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TaskPool.h"

using namespace platform;

namespace {
// Drives the pool from the test thread and checks what the jobs and their completions wrote into
// captured locals. A job runs on a worker and its completion goes through the main queue, so a
// test either steps a frame or waits for the pool and drains the queue by hand. Pool, queue and
// director are process-wide, so they are reset around each test, the pool first.
struct TaskPoolTest : ::testing::Test {
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll() {
        TaskPool::reset();
        MainQueue::clear();
        Director::reset();
    }
};
} // namespace

TEST_F(TaskPoolTest, CompletionRunsOnTheMainThreadAfterTheJob) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id jobThread;
    std::thread::id doneThread;
    std::atomic<bool> jobDone{false};
    bool jobDoneSeenByCompletion = false;
    TaskPool::getInstance()->enqueue(
        [&] {
            jobThread = std::this_thread::get_id();
            jobDone = true;
        },
        [&] {
            doneThread = std::this_thread::get_id();
            jobDoneSeenByCompletion = jobDone;
        });
    // A simulated frame waits for the job and then runs its completion.
    Director::getInstance()->step(1.0f / 60);
    // These plain variables are written on other threads or in callbacks; they can be read here
    // because the step has already waited for the job and run its completion.
    EXPECT_NE(mainId, jobThread);
    EXPECT_EQ(mainId, doneThread);
    EXPECT_TRUE(jobDoneSeenByCompletion);
    EXPECT_EQ(0, BackgroundJob::inFlight());
}

TEST_F(TaskPoolTest, TheSerialQueueRunsJobsOneAtATimeInOrder) {
    std::vector<int> order;
    std::vector<int> completions;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 50; ++i) {
        TaskPool::getInstance()->enqueueSerial(
            [&, i] {
                // fetch_add returns the value before the addition, so a job that starts while
                // another is inside gets 1 and marks the overlap. The plain vector below relies on
                // the same one-at-a-time rule.
                if (running.fetch_add(1) != 0) overlapped = true;
                order.push_back(i);
                running.fetch_sub(1);
            },
            [&, i] { completions.push_back(i); });
    }
    // The wait comes before the drain: a completion is queued after its job, so draining earlier
    // could miss some of the 50.
    TaskPool::getInstance()->waitIdle();
    MainQueue::drain();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(50u, order.size());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order, completions);
}

TEST_F(TaskPoolTest, AFrameWaitsForAThreadTheGameRegistered) {
    // The boot's own worker thread: it holds a token until its report is on the main queue.
    std::atomic<bool> go{false};
    bool reported = false;
    BackgroundJob token;
    // The token is moved into the thread, so the count stays at 1 instead of rising to 2. The
    // lambda is mutable because release changes the captured token.
    std::thread worker([&go, &reported, t = std::move(token)]() mutable {
        while (!go)
            std::this_thread::yield();
        // Post first, release second. In the other order the frame could find no job in flight and
        // go ahead before the report was queued.
        MainQueue::post([&reported] { reported = true; });
        t.release();
    });
    EXPECT_EQ(1, BackgroundJob::inFlight());
    go = true;
    Director::getInstance()->step(1.0f / 60);
    EXPECT_TRUE(reported) << "the frame ran only once the worker had reported";
    worker.join();
}

TEST_F(TaskPoolTest, ResetDropsQueuedJobsAndFreesTheirTokens) {
    std::atomic<bool> release{false};
    // This job spins until the flag is set and so holds up the serial queue: 1 running plus 5
    // waiting gives the 6 tokens counted below.
    TaskPool::getInstance()->enqueueSerial([&] {
        while (!release)
            std::this_thread::yield();
    });
    for (int i = 0; i < 5; ++i)
        TaskPool::getInstance()->enqueueSerial([] {});
    EXPECT_EQ(6, BackgroundJob::inFlight());
    // The running job can end only after this, so the flag must be raised before the pool is
    // reset.
    release = true;
    TaskPool::reset();
    EXPECT_EQ(0, BackgroundJob::inFlight());
}
