// The main-thread queue: order, feeding from many threads, and what a drain runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/tasks/MainQueue.h"

using namespace platform;

namespace {
// Tests post lambdas that write to captured locals, then drain on the test's own thread and check
// both the order left behind and the count drain returns. The queue is static and outlives a test,
// so it is cleared before and after each one to keep leftover lambdas from running against dead
// locals.
struct MainQueueTest : ::testing::Test {
    void SetUp() override { MainQueue::clear(); }
    void TearDown() override { MainQueue::clear(); }
};
} // namespace

TEST_F(MainQueueTest, KeepsEachThreadsOrderWhenFedFromSeveralThreads) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kEach; ++i)
                MainQueue::post([t, i, &seen] { seen[t].push_back(i); });
        });
    }
    for (auto &th : threads)
        th.join();
    // The joins come first, so 4 × 500 = 2000 functions are queued before this one drain. The
    // lambdas then write to seen from this thread alone and need no lock.
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kEach), MainQueue::drain());
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(static_cast<std::size_t>(kEach), seen[t].size());
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << "thread " << t;
    }
}

TEST_F(MainQueueTest, AFunctionPostedDuringADrainWaitsForTheNext) {
    std::vector<std::string> ran;
    MainQueue::post([&] {
        ran.push_back("first");
        MainQueue::post([&] { ran.push_back("posted while draining"); });
    });
    MainQueue::post([&] { ran.push_back("second"); });
    // The nested post arrives while this drain is running. A drain that looped until the queue was
    // empty would return 3 here and leave nothing for the next call.
    EXPECT_EQ(2u, MainQueue::drain());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), ran);
    EXPECT_EQ(1u, MainQueue::size());
    MainQueue::drain();
    EXPECT_EQ("posted while draining", ran.back());
}
