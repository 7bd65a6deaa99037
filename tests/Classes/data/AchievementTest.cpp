// Counters and achievements: increments from the worker, a threshold crossed grants its achievement and its
// points once, and the list shows each achievement's progress.
#include "Classes/data/Achievement.h"

#include "Classes/data/Item.h"
#include "Classes/data/Task.h"
#include "tests/support/ProgressModules.h"

#include <gtest/gtest.h>

using data::Achievement;
using data::Task;
using platform::Variant;
using testing_support::ProgressSave;
using testing_support::settleJobs;

// count() hands its work to the worker, so each read of a counter has to come after settleJobs().
// Otherwise it could see the amount from before.
TEST(Achievement, CountsOnTheWorkerKeepingFirstAndLastTimes) {
    ProgressSave s({"progress"});
    Achievement *a = Achievement::getInstance();
    // A counter that was never counted has no row yet and reads as 0.
    EXPECT_EQ(0, a->getCounterAmountByCid(110707));
    a->count(110707, 1);
    settleJobs();
    s.save.advance(5);
    a->count(110707, 1);
    // Nothing below zero, and nothing for an empty count.
    a->count(110707, -3);
    a->count(110707, 0);
    settleJobs();
    EXPECT_EQ(2, a->getCounterAmountByCid(110707));
    // The dump has a single row, so the second count added to the first one: the amount is 1 + 1 =
    // 2, `cdate` keeps the first time, and `mdate` is 5 seconds later.
    EXPECT_EQ("amount=2;cdate=2015-06-01 08:30:00;cid=110707;mdate=2015-06-01 08:30:05;uid=1;\n",
              s.save.dump("user_counter"));
}

TEST(Achievement, ACounterCrossingItsThresholdGrantsTheAchievementAndPointsOnce) {
    ProgressSave s({"items", "tasks", "progress"});
    Achievement *a = Achievement::getInstance();
    Task *task = Task::getInstance();
    a->count(110707, 1);
    settleJobs();
    EXPECT_FALSE(task->acheivementCheck(0));

    a->count(110707, 2);
    settleJobs();
    // The count itself grants every achievement it reached; the manor's check then finds nothing left.
    EXPECT_FALSE(a->getUserAchievementByAID(1).empty());
    EXPECT_FALSE(a->getUserAchievementByAID(2).empty());
    EXPECT_FALSE(task->acheivementCheck(0));
    EXPECT_EQ(15, data::Item::getInstance()->getPoint());

    std::string held = s.save.dump("user_achievement");
    s.save.advance(10);
    EXPECT_FALSE(a->addAchievement(1));
    EXPECT_EQ(held, s.save.dump("user_achievement"));
}

TEST(Achievement, TheListShowsStateAndProgressReadingEachCounterOnce) {
    ProgressSave s({"progress"});
    Achievement *a = Achievement::getInstance();
    a->count(110707, 2);
    settleJobs();
    ASSERT_TRUE(a->addAchievement(1));
    Variant list = a->getUserAchievements();
    ASSERT_EQ(3u, list.size());
    struct Case {
        int aid;
        bool complete;
        bool isCounter;
        int counter;
        int total;
    };
    // The counter stands at 2: achievement 1 is complete with 2 of 2, and achievement 2 is still
    // open with 2 of 3. Achievement 3 has no counter, so its numbers read as 0.
    const Case cases[] = {{1, true, true, 2, 2}, {2, false, true, 2, 3}, {3, false, false, 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const Case &c = cases[i];
        const Variant &row = list.at(i);
        SCOPED_TRACE(c.aid);
        EXPECT_EQ(c.aid, row.get("aid").asInt());
        EXPECT_EQ(c.complete, row.get("complete").asBool());
        // The presence of the `isCounter` entry is what counts here, not its value.
        EXPECT_EQ(c.isCounter, !row.get("isCounter").isNull());
        EXPECT_EQ(c.counter, row.get("counter").asInt());
        EXPECT_EQ(c.total, row.get("total").asInt());
    }
}
