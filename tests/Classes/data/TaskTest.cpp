// Tasks: a deed completes the task it names, its results are granted once, background checks finish on the
// main thread, and the manor's buttons follow completed tasks.
#include "Classes/data/Task.h"

#include "Classes/data/ButtonIds.h"
#include "Classes/data/EventBatch.h"
#include "Classes/data/Item.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "tests/support/ProgressModules.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using data::Item;
using data::Task;
using platform::Variant;
using platform::VariantMap;
using testing_support::EventRecorder;
using testing_support::ProgressSave;
using testing_support::settleJobs;
using testing_support::stock;

// Each deed is done twice on a new save. The second run tells a one-time task from a repeatable
// one: the stock stays the same for the first and grows for the second. The number of
// announcements must follow the stock, so a reward without a notice, or a notice without a reward,
// fails.
TEST(Task, ADeedCompletesItsTaskAndGrantsTheResultOnce) {
    struct Case {
        const char *name;
        std::function<void(Task *)> deed;
        // True when the check is answered by a worker. Such a deed must show no effect until
        // settleJobs has run, while buildCheck works on the calling thread and is not held to
        // that.
        bool background;
        int tid;
        int iid;
        // Stock of iid after the first and after the second deed. Equal numbers mark a one-time
        // task.
        int afterOne;
        int afterTwo;
    };
    const Case cases[] = {
        {"building raised, once only", [](Task *t) { t->buildCheck(111801); }, false, 900001, 110101, 5, 5},
        {"repeatable task, result num 0 gives one", [](Task *t) { t->buildCheck(111101); }, false, 900002, 110101, 1,
         2},
        {"item gained, on the worker", [](Task *t) { t->itemCheck(110103); }, true, 900003, 110102, 2, 2},
        {"item gained in the stock, heard by the tasks", [](Task *) { Item::getInstance()->userItemPlus(110103, 1); },
         true, 900003, 110102, 2, 2},
        {"named monster killed, on the worker", [](Task *t) { t->killEnemyCheck(700001); }, true, 900004, 100101, 10,
         10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each case keeps the expected stocks absolute: the reward item starts at
        // 0, so 5 after one deed is exactly one grant.
        ProgressSave s({"items", "tasks"});
        EventRecorder heard;
        Task *task = Task::getInstance();
        // The recorder has to listen before the deed, because a check on this thread may announce
        // its task before it returns.
        heard.listen(task, Task::TASK_COMPLETE);

        c.deed(task);
        if (c.background) {
            // Nothing is granted or announced before the main thread takes the worker's answer.
            EXPECT_EQ(0, stock(c.iid));
            EXPECT_EQ(0, heard.count(Task::TASK_COMPLETE));
        }
        // Run for the cases on this thread too, so that a late second grant or notice would have
        // arrived before the counts are read.
        settleJobs();
        EXPECT_EQ(c.afterOne, stock(c.iid));
        // An assertion rather than an expectation, since the next line reads the last event and
        // needs one to have been heard.
        ASSERT_EQ(1, heard.count(Task::TASK_COMPLETE));
        EXPECT_EQ(c.tid, heard.last(Task::TASK_COMPLETE).get("tid").asInt());

        c.deed(task);
        settleJobs();
        EXPECT_EQ(c.afterTwo, stock(c.iid));
        // With stocks 5 and 5 the second deed did nothing and the total stays at one notice. With
        // 1 and 2 the task was granted again, so two notices are expected.
        EXPECT_EQ(c.afterTwo == c.afterOne ? 1 : 2, heard.count(Task::TASK_COMPLETE));
        // Holds for the repeatable task as well: completing 900002 twice must still leave a single
        // row for it.
        EXPECT_EQ(1, s.save.count("SELECT COUNT(*) FROM user_task WHERE tid = " + std::to_string(c.tid)));
    }
}

// The same deed earns 5 of item 110101 in the first test. With the insert refused, both the stock
// and the announcement must stay at nothing, so the notice has to depend on the write having
// succeeded.
TEST(Task, AGrantTheSaveRefusesAnnouncesNothing) {
    ProgressSave s({"items", "tasks"});
    EventRecorder heard;
    Task *task = Task::getInstance();
    heard.listen(task, Task::TASK_COMPLETE);
    // The task's reward cannot be written, as on a full disk.
    data::Item::getInstance();
    // The trigger is added only once Item exists, so it meets the task's grant and not anything
    // Item does while starting. BEFORE INSERT stops the row before it is written.
    ASSERT_TRUE(s.save.refuseWrites("BEFORE INSERT ON user_item"));
    task->buildCheck(111801);
    settleJobs();
    EXPECT_EQ(0, stock(110101));
    EXPECT_EQ(0, heard.count(Task::TASK_COMPLETE)) << "no tip or board line for a reward that did not come";
}

// The deed is done once while the trigger blocks the reward and once after it is gone. The task's
// row and its reward have to be kept or dropped together, and this must hold on the calling thread
// and on the worker alike.
TEST(Task, AGrantTheSaveRefusesLeavesTheTaskOpenForTheNextDeed) {
    // A task recorded in one change and granted in another stayed done for ever with nothing granted when the
    // game died (or the disk filled) in between.
    struct Case {
        const char *name;
        std::function<void(Task *)> deed;
        int tid;
        int iid;
        int granted;
    };
    const Case cases[] = {
        {"on this thread", [](Task *t) { t->buildCheck(111801); }, 900001, 110101, 5},
        {"on the worker", [](Task *t) { t->itemCheck(110103); }, 900003, 110102, 2},
        {"named monster, on the worker", [](Task *t) { t->killEnemyCheck(700001); }, 900004, 100101, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressSave s({"items", "tasks"});
        EventRecorder heard;
        Task *task = Task::getInstance();
        heard.listen(task, Task::TASK_COMPLETE);
        data::Item::getInstance();
        // The refusal hits the reward's table and not user_task, so a task row written as a
        // separate change would survive and be caught by the count below.
        ASSERT_TRUE(s.save.refuseWrites("BEFORE INSERT ON user_item"));
        c.deed(task);
        settleJobs();
        // This count is the heart of the test. A row left behind would mark the one-time task as
        // done, and the second deed would then grant nothing.
        EXPECT_EQ(0, s.save.count("SELECT COUNT(*) FROM user_task WHERE tid = " + std::to_string(c.tid)));

        // The trigger set up by refuseWrites is named refuse. Dropping it lets the same deed
        // succeed on the same save, without a restart in between.
        s.save.db()->query("DROP TRIGGER refuse");
        c.deed(task);
        settleJobs();
        EXPECT_EQ(c.granted, stock(c.iid));
        // Counted over both deeds, so a notice sent for the failed attempt would make this 2.
        EXPECT_EQ(1, heard.count(Task::TASK_COMPLETE));
        EXPECT_EQ(1, s.save.count("SELECT COUNT(*) FROM user_task WHERE tid = " + std::to_string(c.tid)));
    }
}

// Gaining the item and raising the building can both complete the same task. Whichever check comes
// first, the other has to find the task recorded and grant nothing. The order is left open on
// purpose, so the expectations must hold for both outcomes.
TEST(Task, TwoCausesRacingForOneTaskGrantItOnce) {
    ProgressSave s({"items", "tasks"});
    EventRecorder heard;
    Task *task = Task::getInstance();
    heard.listen(task, Task::TASK_COMPLETE);
    task->itemCheck(110103);  // on the worker
    task->buildCheck(111301); // on this thread, while the worker may be checking the same task
    settleJobs();
    // One grant is 2 units; a grant from each cause would leave 4.
    EXPECT_EQ(2, stock(110102));
    EXPECT_EQ(1, heard.count(Task::TASK_COMPLETE));
}

// The building task depends on event 160401. Starting the event gives it a row, and cancelling it
// does not take the condition away again: what counts is that a row is there, not how the event
// was answered.
TEST(Task, ConditionOnAnotherTaskHoldsOnceThatTaskHasAnyRow) {
    ProgressSave s({"items", "tasks"});
    Task *task = Task::getInstance();
    // With no row for the event yet the check must refuse, and its return value says so. Without
    // this first call the later success would not prove that the condition was looked at.
    EXPECT_FALSE(task->buildCheck(111401));
    ASSERT_TRUE(task->suddenAchieve(160401));
    task->suddenCancel(160401);
    EXPECT_TRUE(task->buildCheck(111401));
    EXPECT_EQ(1, stock(110101));
}

// A button goes through three states here: unlocked by a completed task, touched once by
// buttonCheck, and shown as new again by setBtnShowNew.
TEST(Task, CompletedTasksUnlockButtonsThatRememberTheirFirstTouch) {
    ProgressSave s({"items", "tasks"});
    Task *task = Task::getInstance();
    EXPECT_TRUE(task->getButtons().empty());
    task->buildCheck(111801);
    // The whole list is compared, so a task that unlocked a second button by mistake would show as
    // well.
    EXPECT_EQ(std::vector<int>{110200}, task->getButtons());

    EXPECT_FALSE(task->BtnIsTouched(110200));
    task->buttonCheck(110200);
    settleJobs();
    EXPECT_TRUE(task->BtnIsTouched(110200));
    // The whole table is kept as text after the first touch. The clock then moves on by 60
    // seconds, so a second touch that wrote the current time again would make the two texts
    // differ.
    std::string touched = s.save.dump("user_button");

    s.save.advance(60);
    task->buttonCheck(110200);
    settleJobs();
    EXPECT_EQ(touched, s.save.dump("user_button"));

    task->setBtnShowNew(110200);
    EXPECT_FALSE(task->BtnIsTouched(110200));
}

// The items module lists something new under a manor button without knowing the tasks: they hear it and show
// the button as new again.
TEST(Task, ANewListingShowsItsButtonAsNewAgain) {
    struct Case {
        const char *name;
        int button;
        // The call goes to Item alone and is handed no Task, so the button can only change if the
        // tasks hear about the listing themselves.
        std::function<void()> list;
    };
    const Case cases[] = {
        {"a shop listing", data::button::STORE, [] { Item::getInstance()->shopItemShow(110103); }},
        {"a product to make", data::button::PRODUCE, [] { Item::getInstance()->addUserProduct(110103); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressSave s({"items", "tasks"});
        // Task is created before the listing; it has to exist by then to hear it.
        Task *task = Task::getInstance();
        task->buttonCheck(c.button);
        settleJobs();
        // The button must really count as touched first, or the false expected after the listing
        // would prove nothing.
        ASSERT_TRUE(task->BtnIsTouched(c.button));
        c.list();
        // There is no settleJobs between the listing and this line: the button has to be new again
        // as soon as the call returns.
        EXPECT_FALSE(task->BtnIsTouched(c.button));
    }
}

// suddenCheck returns the id of the event it starts, or 0 when none may come, and announces the
// start. suddenConfirm grants the reward and announces the board text. The waiting time runs from
// the answer, not from the start of the event.
TEST(Sudden, OccursIsAnsweredAndCannotComeBackWithinAHundredSeconds) {
    ProgressSave s({"items", "tasks"});
    EventRecorder heard;
    Task *task = Task::getInstance();
    heard.listen(task, Task::SUDDEN_OCCUR);
    heard.listen(task, Task::SUDDEN_CONFIRM);

    // With nothing answered yet the first sudden is of type 1: the traveller.
    ASSERT_EQ(160401, task->suddenCheck());
    EXPECT_EQ(1, heard.count(Task::SUDDEN_OCCUR));
    EXPECT_EQ("迷途的旅人", heard.last(Task::SUDDEN_OCCUR).get("sudden").get("message").asString());

    // These 30 seconds separate the start from the answer. Without them the test could not tell
    // which of the two the hundred seconds are counted from.
    s.save.advance(30);
    ASSERT_TRUE(task->suddenConfirm(160401));
    EXPECT_EQ(1, stock(110103));
    EXPECT_EQ("旅人留下了清水", heard.last(Task::SUDDEN_CONFIRM).get("board").asString());
    // A second answer to the same event grants nothing.
    EXPECT_FALSE(task->suddenConfirm(160401));
    EXPECT_EQ(1, stock(110103));

    // The event started at second 0 and was answered at second 30. Now it is second 129: more than
    // a hundred since the start but only 99 since the answer, so nothing may come. One second
    // later the wait is over.
    s.save.advance(99);
    EXPECT_EQ(0, task->suddenCheck());
    s.save.advance(1);
    // Any event will do here; which one is picked is not part of what is tested.
    EXPECT_NE(0, task->suddenCheck());
    // The first event and the one at second 130. The check that returned 0 must not have announced
    // anything.
    EXPECT_EQ(2, heard.count(Task::SUDDEN_OCCUR));
}

// Events and ordinary tasks share the table user_task. The wait between events must look at rows
// of events only, or every reward taken would put the next event off.
TEST(Sudden, AnOrdinaryTaskAnsweredJustNowDoesNotHoldTheNextEventBack) {
    ProgressSave s({"items", "tasks"});
    Task *task = Task::getInstance();
    // An ordinary task whose reward the player has just taken.
    ASSERT_TRUE(s.save.db()->query("INSERT INTO user_task (uid, tid, date, complete) VALUES (1, 900001, ?, 1)",
                                   {platform::Variant(data::User::getTimeDate(0))}));
    // The same first event as on an untouched save, so the ordinary row neither holds it back nor
    // changes which one is chosen.
    EXPECT_EQ(160401, task->suddenCheck());
}

// Each event is started by its id, answered, and checked in stock, gold, board text and the row's
// complete mark. A tenth is rounded down: 95 gold stakes 9 and leaves 86. The sale takes half of
// 60, so 30 units at 3 gold give 90.
TEST(Sudden, ConfirmedItemEventsMoveATenthOrTheSaleAndSayHowMuch) {
    struct Case {
        const char *name;
        int tid;
        int iid;
        int have;
        bool confirmed;
        // In the gamble the item is gold itself (100101), so itemAfter and goldAfter read the same
        // stock and are both 86.
        int itemAfter;
        int goldAfter;
        const char *board;
    };
    // Seed 1 makes the gamble a loss. The sale takes 50 % of the wheat at 3 gold a unit.
    const Case cases[] = {
        {"gamble of 95 gold stakes 9", 160306, 100101, 95, true, 86, 86, "你输了......(金币 减少了 9)"},
        {"sale of 60 wheat sells 30", 160302, 110101, 60, true, 30, 90, "出售了 麦子x30，获得了 金币x90"},
        {"sale refused below the amount named", 160302, 110101, 20, false, 20, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressSave s({"items", "tasks"});
        EventRecorder heard;
        Task *task = Task::getInstance();
        heard.listen(task, Task::SUDDEN_CONFIRM);
        // The stock is given before the event starts, because the amounts are worked out from what
        // the player holds.
        Item::getInstance()->userItemPlus(c.iid, c.have);
        // Starts the named event directly instead of leaving the choice to suddenCheck.
        ASSERT_TRUE(task->suddenAchieve(c.tid));
        EXPECT_EQ(c.confirmed, task->suddenConfirm(c.tid));
        settleJobs();
        EXPECT_EQ(c.itemAfter, stock(c.iid));
        EXPECT_EQ(c.goldAfter, stock(100101));
        EXPECT_EQ(c.board, heard.last(Task::SUDDEN_CONFIRM).get("board").asString());
        // A refused answer must not mark the event as answered: with 20 wheat the sale fails, the
        // wheat and the empty purse stay as they were, and complete is still 0.
        EXPECT_EQ(c.confirmed ? 1 : 0,
                  s.save.count("SELECT complete FROM user_task WHERE tid = " + std::to_string(c.tid)));
    }
}

// The stake is already named when the event starts, so the player sees 9 of 95 before answering.
// It is the same amount that the lost gamble takes on confirmation.
TEST(Sudden, TheGambleOffersATenthOfThePurse) {
    ProgressSave s({"items", "tasks"});
    EventRecorder heard;
    Task *task = Task::getInstance();
    heard.listen(task, Task::SUDDEN_OCCUR);
    Item::getInstance()->userItemPlus(100101, 95);
    ASSERT_TRUE(task->suddenAchieve(160306));
    EXPECT_EQ(9, heard.last(Task::SUDDEN_OCCUR).get("sudden").get("num").asInt());
}

// Walks the shipped data from the first entry to the first expedition. Each step depends on the
// one before: the building a deed puts on the list is the one the next deed raises. Minting lists
// 111801, raising 111801 lists 111101, and so on to the assembly workshop. A broken link in the
// shipped tables fails at its own step.
TEST(Task, TheShippedManorOpensOneDeedAtATime) {
    struct Step {
        const char *deed;
        std::function<void(Task *)> act;
        int button;   // a button the deed unlocks
        int building; // a building it puts on the build list (0: none)
    };
    const Step steps[] = {
        {"entering the manor", [](Task *t) { t->baseCheck(); }, 110100, 0},
        {"minting", [](Task *t) { t->buttonCheck(110100); }, 110200, 111801},
        {"the water station", [](Task *t) { t->buildCheck(111801); }, 110900, 111101},
        {"the farm", [](Task *t) { t->buildCheck(111101); }, 110400, 111601},
        {"the lumber yard", [](Task *t) { t->buildCheck(111601); }, 110900, 111201},
        {"the energy workshop", [](Task *t) { t->buildCheck(111201); }, 110500, 111301},
        {"the mine", [](Task *t) { t->buildCheck(111301); }, 111000, 111701},
        {"the assembly workshop", [](Task *t) { t->buildCheck(111701); }, 110600, 0},
    };
    // One save for all steps, unlike the tests with a save per case, because progress has to build
    // up. It is filled with the shipped data and not with named fixtures.
    ProgressSave s({}, testing_support::TempSave::Fill::Shipped);
    Task *task = Task::getInstance();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.deed);
        step.act(task);
        settleJobs();
        std::vector<int> buttons = task->getButtons();
        // The list holds the buttons of earlier steps too, so each step only looks for its own.
        EXPECT_NE(buttons.end(), std::find(buttons.begin(), buttons.end(), step.button));
        if (step.building) {
            // Exactly one row: the building has to be on the list, and it must not be listed
            // twice.
            EXPECT_EQ(1, s.save.count("SELECT COUNT(*) FROM user_build WHERE bid = " + std::to_string(step.building)));
        }
    }
    // The first expedition has its stage.
    EXPECT_EQ(1, s.save.count("SELECT COUNT(*) FROM user_stage WHERE sid = 110101"));
}

// A check may run inside a change opened by someone else. Finding its task done already is an
// ordinary outcome there and must not make the outer change fail or roll back.
TEST(Task, ACheckOfATaskDoneAlreadyLeavesTheChangeItRunsInWhole) {
    ProgressSave s({"items", "tasks"});
    Task *task = Task::getInstance();
    task->buildCheck(111801); // a one-time task, recorded now
    settleJobs();
    // Taken after the first completion, so it includes that reward. The same number at the end
    // shows that the check inside the batch granted nothing more.
    int before = stock(110101);
    {
        // The batch is opened on the shared connection and lives in its own block, so it is over
        // before settleJobs runs.
        data::EventBatch batch(DBConnector::getInstance()->open());
        ASSERT_TRUE(Item::getInstance()->userItemPlus(110104, 3));
        task->buildCheck(111801); // recorded already: must not spoil the gift around it
        // If the check had spoiled the batch, this commit would fail and the 3 units of 110104
        // would be lost with it.
        EXPECT_TRUE(batch.commit());
    }
    settleJobs();
    EXPECT_EQ(3, stock(110104));
    EXPECT_EQ(before, stock(110101));
}
