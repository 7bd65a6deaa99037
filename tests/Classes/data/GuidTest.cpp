// Tutorial progress: steps advance one reported action at a time, repeat while the player lacks what the step
// needs, and survive a restart and an upgrade of the shipped groups.
#include "Classes/data/Guid.h"

#include "Classes/data/Item.h"
#include "Classes/data/User.h"
#include "tests/support/ProgressModules.h"

#include <gtest/gtest.h>

using data::Guid;
using data::User;
using platform::VariantMap;
using testing_support::EventRecorder;
using testing_support::ProgressSave;

namespace {
// Makes gid the current group with `done` steps behind it.
void standAt(int gid, int done) {
    // Reports go to the current group, so setting the steps alone would not be enough.
    User::getInstance()->setGuideID(gid);
    Guid::getInstance()->setStepByGuidId(gid, done);
}
} // namespace

TEST(Guid, TheSameActionTwiceAdvancesOnceExceptTheSkillButton) {
    struct Case {
        const char *name;
        int action;
        int stepAfterTwo;
    };
    // The first report takes the group from 0 to 1 in both cases. An equal second one is dropped
    // as a repeat, except for the skill button, which a player presses again and again, so it
    // reaches 2.
    const Case cases[] = {{"an ordinary button", 100002, 1}, {"the battle's skill button", 110120, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressSave s({"guid"});
        standAt(110104, 0);
        Guid *guid = Guid::getInstance();
        guid->updateGuidInfo(c.action);
        guid->updateGuidInfo(c.action);
        EXPECT_EQ(c.stepAfterTwo, guid->getStepByGuidId(110104));
    }
}

// The step shown is the number of finished steps plus one. With 9 gold the eighth step is not
// passed: 7 stay finished and step 8 is announced again. With 10 gold it is passed, and step 9 is
// announced.
TEST(Guid, AStepThatNeedsGoldRepeatsUntilThePlayerHasIt) {
    struct Case {
        int gold;
        int stepAfter;
        int shownStep;
    };
    const Case cases[] = {{9, 7, 8}, {10, 8, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gold);
        ProgressSave s({"guid", "items"});
        EventRecorder heard;
        heard.listen(Guid::getInstance(), Guid::UPDATE_GUID);
        data::Item::getInstance()->userItemPlus(100101, c.gold);
        standAt(110104, 7);
        Guid::getInstance()->updateGuidInfo(100002);
        EXPECT_EQ(c.stepAfter, Guid::getInstance()->getStepByGuidId(110104));
        EXPECT_EQ(110104, heard.last(Guid::UPDATE_GUID).get("guidId").asInt());
        EXPECT_EQ(c.shownStep, heard.last(Guid::UPDATE_GUID).get("step").asInt());
    }
}

TEST(Guid, FinishingAGroupMovesOnAndShowsOnlyWhereTheTutorialSaysSo) {
    struct Case {
        int gid;
        int next;
        int announcements; // the finished step, plus the next group's first step when it is shown at once
    };
    // Both groups hand over to the next one, but 110107 is announced straight away while 110114
    // becomes current silently.
    const Case cases[] = {{110106, 110107, 2}, {110113, 110114, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gid);
        ProgressSave s({"guid", "items"});
        EventRecorder heard;
        Guid *guid = Guid::getInstance();
        heard.listen(guid, Guid::UPDATE_GUID);
        // One step short of the maximum, so a single report finishes the group. The recorder
        // already listens here, so the exact count below also shows that standing at a step
        // announces nothing.
        standAt(c.gid, guid->getMaxStepByGuidId(c.gid) - 1);
        guid->updateGuidInfo(100011);
        EXPECT_TRUE(guid->getGuideTaskFinishState(c.gid));
        EXPECT_EQ(c.next, Guid::getCurrentGuidId());
        // The count must be right before the last event is read, as it is taken to be the next
        // group's.
        ASSERT_EQ(c.announcements, heard.count(Guid::UPDATE_GUID));
        if (c.announcements == 2) {
            EXPECT_EQ(c.next, heard.last(Guid::UPDATE_GUID).get("guidId").asInt());
            EXPECT_EQ(1, heard.last(Guid::UPDATE_GUID).get("step").asInt());
        }
    }
}

TEST(Guid, ProgressSurvivesARestartAndAnUpgradeOfTheShippedGroups) {
    ProgressSave s({"guid", "items"});
    standAt(110104, 3);
    // The fourth step is earned by a report, not set directly, so the restart is tested on
    // progress stored the way play stores it.
    Guid::getInstance()->updateGuidInfo(100002);
    ASSERT_EQ(4, Guid::getInstance()->getStepByGuidId(110104));

    s.restart();
    EXPECT_EQ(4, Guid::getInstance()->getStepByGuidId(110104));
    EXPECT_EQ(110104, Guid::getCurrentGuidId());

    // A new release ships one more group and gives another more steps: the player's steps stay.
    s.save.writeCsv("user_guid", "gid,cstep,tstep\n110101,0,1\n110104,0,12\n110106,0,4\n110107,0,9\n"
                                 "110111,0,5\n110112,0,4\n110113,0,5\n110114,0,1\n110117,0,1\n110119,0,1\n"
                                 "110120,0,1\n110121,0,1\n110122,0,1\n110123,0,1\n110124,0,1\n");
    // The start merges the shipped table into the player's: tstep is taken from the file, but its
    // cstep of 0 must not overwrite the 4 steps already done. Group 110104 ends up at 4 of 12, and
    // the new 110124 at 0 of 1.
    s.restart();
    Guid *guid = Guid::getInstance();
    EXPECT_EQ(4, guid->getStepByGuidId(110104));
    EXPECT_EQ(12, guid->getMaxStepByGuidId(110104));
    EXPECT_EQ(1, guid->getMaxStepByGuidId(110124));
    EXPECT_EQ(0, guid->getStepByGuidId(110124));
}

// A battle does not survive a restart, so a lesson left in the middle of one goes back to its
// start, and the auto battle it had switched on goes off.
TEST(Guid, AnInterruptedBattleLessonStartsAgain) {
    ProgressSave s({"guid", "items"});
    Guid::getInstance()->setStepByGuidId(110120, 1);
    Guid::getInstance()->setStepByGuidId(110121, 1);
    User::getInstance()->setAutoBattle(true);
    s.restart();
    Guid *guid = Guid::getInstance();
    EXPECT_EQ(0, guid->getStepByGuidId(110120));
    EXPECT_EQ(0, guid->getStepByGuidId(110121));
    EXPECT_FALSE(User::getInstance()->isAutoBattle());

    // Once the battle lessons are finished, the reset at start must leave them alone, or the
    // player would be taught again after every restart.
    guid->FinishBattleGuide();
    s.restart();
    EXPECT_TRUE(Guid::getInstance()->getGuideTaskFinishState(110123));
}

TEST(Guid, AFinishedTutorialShowsNothing) {
    ProgressSave s({"guid"});
    EventRecorder heard;
    Guid *guid = Guid::getInstance();
    // Listening starts before the clearing, so the zero at the end covers clearAllGuid as well as
    // the refused showGuid.
    heard.listen(guid, Guid::UPDATE_GUID);
    guid->clearAllGuid();
    EXPECT_TRUE(Guid::isGuidFinish());
    EXPECT_FALSE(guid->showGuid(110104));
    EXPECT_TRUE(guid->getGuideTaskFinishState(110107));
    EXPECT_EQ(-1, guid->getGuideLayer());
    EXPECT_EQ(0, heard.count(Guid::UPDATE_GUID));
}

TEST(Guid, TheWorkshopThatStartsTheHeroesLessonEndsTheMineLessonThatAskedForIt) {
    // However far the mine lesson had come when the workshop was built (its last step asks for it).
    for (int done : {2, 4}) {
        SCOPED_TRACE(done);
        ProgressSave s({"guid", "items"});
        Guid *guid = Guid::getInstance();
        // Neither 2 nor 4 finished steps ends the group by itself, so it is showGuid that has to
        // close it.
        standAt(110111, done);
        EXPECT_TRUE(guid->showGuid(110112));
        EXPECT_TRUE(guid->getGuideTaskFinishState(110111));
        EXPECT_EQ(110112, Guid::getCurrentGuidId());
        // Being shown is not progress: the new lesson starts with no step done.
        EXPECT_EQ(0, guid->getStepByGuidId(110112));
    }
}

TEST(Guid, ALessonThatTakesOverHearsItsFirstReportEvenWhenTheLessonBeforeEndedOnIt) {
    ProgressSave s({"guid", "items"});
    Guid *guid = Guid::getInstance();
    // The walking lesson's last step is reported as 0 (as the spoils' take-all is, for the lesson after it).
    standAt(110119, 0);
    // This 0 finishes 110119 and is now the last action reported.
    guid->updateGuidInfo(0);
    ASSERT_TRUE(guid->getGuideTaskFinishState(110119));
    ASSERT_TRUE(guid->showGuid(110113));
    // The same action again, but for another group. If the repeat filter still remembered the 0
    // from the lesson before, this report would be dropped and 110113 would stay at 0.
    guid->updateGuidInfo(0);
    EXPECT_EQ(1, guid->getStepByGuidId(110113));
}

TEST(Guid, AHeldLessonTakesNoReportAndIsShownAgainWhenTheHoldIsLifted) {
    ProgressSave s({"guid", "items"});
    EventRecorder heard;
    Guid *guid = Guid::getInstance();
    heard.listen(guid, Guid::UPDATE_GUID);
    standAt(110104, 5);
    guid->setOnHold(true);
    // Two different actions are reported, so the filter for repeats cannot be what stops the
    // second one.
    guid->updateGuidInfo(100004);
    guid->updateGuidInfo(100003);
    EXPECT_EQ(5, guid->getStepByGuidId(110104));
    EXPECT_EQ(0, heard.count(Guid::UPDATE_GUID));
    // Lifting the hold announces the waiting step once: 5 are done, so step 6 is shown.
    guid->setOnHold(false);
    ASSERT_EQ(1, heard.count(Guid::UPDATE_GUID));
    EXPECT_EQ(110104, heard.last(Guid::UPDATE_GUID).get("guidId").asInt());
    EXPECT_EQ(6, heard.last(Guid::UPDATE_GUID).get("step").asInt());
    // An action that was ignored during the hold counts now, taking 5 to 6.
    guid->updateGuidInfo(100004);
    EXPECT_EQ(6, guid->getStepByGuidId(110104));
}
