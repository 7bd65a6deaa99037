// The expedition against a real save: departure, walking, food, fog, encounters, fields, spoils, wipe-out,
// the return home and a restart in the middle of a walk.
#include "Classes/data/Crusade.h"

#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/data/User.h"
#include "Classes/db/DBSqlite.h"
#include "platform/base/Random.h"
#include "tests/fixtures/data/FixtureIds.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

using data::Crusade;
using data::Item;
using data::Stage;
using platform::Variant;
using platform::VariantList;
using platform::VariantMap;
using testing_support::EventRecorder;
using testing_support::TempSave;

namespace {

using namespace fixture_ids::crusade;

Crusade *crusade() { return Crusade::getInstance(); }
Item *items() { return Item::getInstance(); }
int manor(int iid) { return items()->getUserItemAmountByIID(iid); }
// Before the departure a loaded amount shows up here and in manor() at once, because loading only
// reserves. The two can be added up only while the party is under way.
int pack(int iid) { return crusade()->getPackageCurrent(iid); }
// What the tutorial says now, as the map hands it to every step.
data::ExpeditionLessons lessons() { return data::Guid::getInstance()->expeditionLessons(); }

// Tests mostly call this after their setup steps, so the recorder holds just the events of the
// steps under test. CARRIAGE_CHANGE is not among them; a test that needs it listens for it
// separately.
void listenAll(EventRecorder &events) {
    events.listen(crusade(), Crusade::ENCOUNTER);
    events.listen(crusade(), Crusade::NOTHING_HAPPEN);
    events.listen(crusade(), Crusade::FIELD_ENTER);
    events.listen(crusade(), Crusade::FIELD_CLEAR);
    events.listen(crusade(), Crusade::FOG_CLEAR);
    events.listen(crusade(), Crusade::ACE);
    events.listen(crusade(), Crusade::SHELTER_DROP);
    events.listen(crusade(), Crusade::PACKAGE_CHANGE);
}

// Food loaded from the manor, then the departure onto the stage's portal.
void departWith(int sid, int manorFood, int loadedFood) {
    // Zero skips the stock and the loading, so departWith(sid, 0, 0) sends the party off with an
    // empty pack.
    if (manorFood > 0) items()->userItemPlus(FOOD, manorFood);
    if (loadedFood > 0) {
        ASSERT_EQ(0, crusade()->packageIn(FOOD, loadedFood));
    }
    // The codes differ: depart answers 1 for success and 0 for failure, while packageIn answers 0
    // for success. A failed ASSERT here ends the helper, not the calling test.
    ASSERT_EQ(1, crusade()->depart(sid));
}

// Looks for the item's pile in the spoils. An item with no pile counts as 0, so a test can compare
// amounts without first asking whether the pile exists.
int dropOf(int iid) {
    for (const Variant &d : crusade()->getDrops().asList())
        if (d.get("iid").asInt() == iid) return d.get("amount").asInt();
    return 0;
}

// Keeps the order of the events and drops their payloads, which is enough to compare two walks
// step by step.
std::vector<std::string> names(const EventRecorder &events) {
    std::vector<std::string> out;
    for (const auto &h : events.heard)
        out.push_back(h.name);
    return out;
}

} // namespace

// Follows 10 food through the departure: 6 are loaded while the manor still shows 10, and only
// depart moves them, leaving 4 at home and 6 in the pack.
TEST(CrusadeDepart, TakesTheLoadedSuppliesAndTheHeroesOntoThePortal) {
    TempSave save({"crusade"});
    data::Role::getInstance()->addRole(HERO);
    items()->userItemPlus(FOOD, 10);
    EXPECT_EQ(0, crusade()->packageIn(FOOD, 6));
    EXPECT_EQ(0, crusade()->carriageIn(HERO, 1));
    EXPECT_EQ(10, manor(FOOD)) << "loading only reserves the food";

    EXPECT_EQ(1, crusade()->depart(STAGE));
    const Variant record = crusade()->getUserCrusadeWithoutInit();
    EXPECT_EQ(1, record.get("depart").asInt());
    EXPECT_EQ(STAGE, record.get("sid").asInt());
    EXPECT_EQ(7, record.get("x").asInt());
    EXPECT_EQ(7, record.get("y").asInt());
    EXPECT_EQ(4, manor(FOOD));
    EXPECT_EQ(6, pack(FOOD));
    EXPECT_FLOAT_EQ(6.0f, crusade()->getFood());
    EXPECT_EQ(1, crusade()->getCarriageCurrent(HERO));
    // The map is a list of lines, each a list of cells, so this counts the lines.
    EXPECT_EQ(14, static_cast<int>(crusade()->getStageMap().size()));
}

// Loading 5 of 6 and then losing 4 at home leaves 2. The departure cuts the load to those 2, so
// the pack never carries food that the manor could not give.
TEST(CrusadeDepart, TakesOnlyWhatTheManorStillHolds) {
    TempSave save({"crusade"});
    items()->userItemPlus(FOOD, 6);
    ASSERT_EQ(0, crusade()->packageIn(FOOD, 5));
    items()->userItemReduce(FOOD, 4); // the workers ate some after loading
    ASSERT_EQ(1, crusade()->depart(STAGE));
    EXPECT_EQ(0, manor(FOOD));
    EXPECT_EQ(2, pack(FOOD));
    crusade()->townPortal();
    EXPECT_EQ(2, manor(FOOD)) << "no food came home that never left";
}

// With 3 of 10 food gone along, the manor holds 7. The refused loading must change neither side,
// and the return adds the 3 back to make 10.
TEST(CrusadeDepart, LoadingUnderWayReservesNothingMore) {
    // The preparation panel can still take a tap as the map opens: the manor's food has already left.
    TempSave save({"crusade"});
    departWith(STAGE, 10, 3);
    EXPECT_EQ(1, crusade()->packageIn(FOOD, 1));
    EXPECT_EQ(3, pack(FOOD));
    EXPECT_EQ(7, manor(FOOD));
    crusade()->townPortal();
    EXPECT_EQ(0, crusade()->packageIn(FOOD, 1)) << "home again, the next trip is loaded as before";
    // Still 10 after the new loading, because that is a reservation again and takes nothing out of
    // the manor.
    EXPECT_EQ(10, manor(FOOD));
}

// Calling depart while an expedition is under way only changes the stage. Were the loaded 5
// charged a second time, the manor would drop from 5 to 0.
TEST(CrusadeDepart, AGateOnTheWayChargesNoSuppliesAgain) {
    TempSave save({"crusade"});
    departWith(STAGE, 10, 5);
    ASSERT_EQ(5, manor(FOOD));
    ASSERT_EQ(1, crusade()->depart(FIERCE));
    EXPECT_EQ(5, manor(FOOD));
    EXPECT_EQ(5, pack(FOOD));
    EXPECT_EQ(FIERCE, crusade()->getSid());
    EXPECT_EQ(6, crusade()->getX());
}

// Five steps on five rations: from the portal at (7, 7) to (8, 7), then up to (8, 11). Only the
// last step borders on fogged cells, so one FOG_CLEAR is expected for the whole walk.
TEST(CrusadeMove, AWalkEatsFromThePackAndLiftsTheFogAtTheEdge) {
    TempSave save({"crusade"});
    departWith(STAGE, 10, 5);
    // With the switch off no monster is rolled, so each plain step ends in NOTHING_HAPPEN and the
    // events can be counted exactly.
    crusade()->encounterSwitch = false;
    EventRecorder events;
    listenAll(events);

    // East once, then north to the last clear row (11): the cells of row 12 lie under the fog.
    crusade()->moveEast(lessons());
    for (int i = 0; i < 4; ++i)
        crusade()->moveNorth(lessons());
    EXPECT_EQ(8, crusade()->getX());
    EXPECT_EQ(11, crusade()->getY());
    EXPECT_EQ(0, pack(FOOD));
    EXPECT_EQ(5, manor(FOOD)) << "the pack's food already left the manor";
    EXPECT_EQ(5, events.count(Crusade::NOTHING_HAPPEN));
    ASSERT_EQ(1, events.count(Crusade::FOG_CLEAR));
    // The payload lists just the cells uncovered by this step: the three of row 12 next to x = 8,
    // that is x = 7, 8 and 9.
    const VariantList uncovered = events.last(Crusade::FOG_CLEAR).asList();
    ASSERT_EQ(3u, uncovered.size());
    for (const Variant &cell : uncovered) {
        EXPECT_EQ(12, cell.get("y").asInt());
        EXPECT_EQ(0, cell.get("fog").asInt());
    }
    // The event could be right while the save is not, so the same three cells are looked up in the
    // table as well.
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM user_stage_map WHERE sid = 110101 AND y = 12 AND x BETWEEN 7 AND 9 "
                            "AND fog = 1"));
    EXPECT_EQ(8, crusade()->getUserCrusadeWithoutInit().get("x").asInt());
}

// Running out is not yet starving: the fifth step takes the pack from 1 to 0 and the party lives.
// Only the next step, which finds nothing to eat, wipes it out.
TEST(CrusadeMove, FiveRationsLastFiveStepsAndTheSixthStarves) {
    TempSave save({"crusade"});
    departWith(STAGE, 5, 5);
    crusade()->encounterSwitch = false;
    EventRecorder events;
    listenAll(events);
    const int expectedPack[] = {4, 3, 2, 1, 0};
    // Back and forth between two open cells south-east of the portal.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        if (step % 2 == 0)
            crusade()->move(8, 6, false, lessons());
        else
            crusade()->move(8, 5, false, lessons());
        EXPECT_EQ(expectedPack[step], pack(FOOD));
        EXPECT_EQ(0, events.count(Crusade::ACE));
    }
    // The loop ended on (8, 6), so this call names the cell the party already stands on. It counts
    // as a step all the same and finds the pack empty.
    crusade()->move(8, 6, false, lessons());
    ASSERT_EQ(1, events.count(Crusade::ACE));
    EXPECT_EQ(Crusade::CAUSE_STARVED, events.last(Crusade::ACE).get("cause").asInt());
    EXPECT_EQ(0, crusade()->getUserCrusadeWithoutInit().get("depart").asInt());
}

// A target outside the map gives back the old position, the portal at (7, 7), and leaves the
// tables untouched. The quiet flag is mixed over the cases because both kinds of move have to
// refuse.
TEST(CrusadeMove, OffTheMapIsRefusedAndWritesNothing) {
    struct Case {
        const char *name;
        int x;
        int y;
        bool quiet;
    };
    const Case cases[] = {
        {"west of the map", -1, 3, true},   {"east of the map", 14, 0, true},        {"north of the map", 0, 99, false},
        {"south of the map", 5, -2, false}, {"far corner", 1000000, -1000000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each case, so that a step wrongly taken in one cannot shift the starting
        // point of the next.
        TempSave save({"crusade"});
        departWith(STAGE, 3, 3);
        const std::string before = save.dumpAll({"user_crusade", "user_crusade_package", "user_stage_map"});
        const data::CrusadePoint at = crusade()->move(c.x, c.y, c.quiet, lessons());
        EXPECT_FLOAT_EQ(7.0f, at.x);
        EXPECT_FLOAT_EQ(7.0f, at.y);
        EXPECT_EQ(before, save.dumpAll({"user_crusade", "user_crusade_package", "user_stage_map"}));
        // getCoord answers null for the same coordinates, so callers can tell a missing cell from
        // an empty one.
        EXPECT_TRUE(crusade()->getCoord(c.x, c.y).isNull());
    }
}

// The quiet move puts the party on x = 0 without eating, so all 3 rations are left when the step
// west is tried. That step would lead to x = -1 and must neither eat nor raise an event.
TEST(CrusadeMove, AStepAgainstTheWestEdgeStaysAndCostsNothing) {
    TempSave save({"crusade"});
    departWith(STAGE, 3, 3);
    crusade()->move(0, 7, true, lessons());
    // Listening starts after the quiet move, so the empty list at the end speaks for the refused
    // step alone.
    EventRecorder events;
    listenAll(events);
    const data::CrusadePoint at = crusade()->moveWest(lessons());
    EXPECT_FLOAT_EQ(0.0f, at.x);
    EXPECT_EQ(3, pack(FOOD));
    EXPECT_TRUE(events.heard.empty());
}

// The same stage gives a monster on each of four steps in the next test once the lessons allow it.
// Ten quiet steps here are therefore the tutorial's doing and not a lucky roll.
TEST(CrusadeMove, NoRandomMonstersBeforeTheTutorialAllowsThem) {
    TempSave save({"crusade"});
    departWith(FIERCE, 18, 18);
    // setGuide(false) stands for a tutorial still under way, setGuide(true) for one that is over.
    data::User::getInstance()->setGuide(false);
    EventRecorder events;
    listenAll(events);
    for (int step = 0; step < 10; ++step)
        crusade()->move(step % 2 ? 7 : 6, 5, false, lessons());
    EXPECT_EQ(0, events.count(Crusade::ENCOUNTER));
    EXPECT_EQ(10, events.count(Crusade::NOTHING_HAPPEN));
}

// The roll hears only what its caller says of the tutorial: the save's own tutorial says the opposite here.
TEST(CrusadeMove, TheRollFollowsTheLessonsItIsHanded) {
    // The encounter's mid is compared with this id to tell a lesson fight from an ordinary one.
    constexpr int LESSON_MONSTER = 110001;
    struct Case {
        const char *what;
        data::ExpeditionLessons lessons;
        int encounters;
        int lessonMonsters;
    };
    // The first and last rows frame the rule: early lessons give no encounter at all, and after
    // the tutorial there are four encounters but none with the lesson monster.
    const Case cases[] = {
        {"walking lessons under way", {true, false, false}, 0, 0},
        {"battle lessons due", {true, true, false}, 4, 4},
        {"later in the tutorial", {true, true, true}, 4, 4},
        {"tutorial over", {false, true, true}, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempSave save({"crusade"});
        // The fixture has no lesson monster of its own.
        data::Monster::getInstance();
        ASSERT_TRUE(save.db()->query("INSERT INTO monster (mid, name, summary, img, blood, power, speed, accuracy) "
                                     "VALUES (?, 'lesson', '', 'm110101.png', 10, 1, 1, 0.5)",
                                     {LESSON_MONSTER}));
        departWith(FIERCE, 18, 18);
        // Passing running straight through makes the save contradict the lessons, since true means
        // the tutorial is over. A roll that read the save instead of its argument would miss the
        // expected counts.
        data::User::getInstance()->setGuide(c.lessons.running);
        EventRecorder events;
        listenAll(events);
        int lessonMonsters = 0;
        for (int step = 0; step < 4; ++step) {
            crusade()->move(step % 2 ? 7 : 6, 5, false, c.lessons);
            // The outcome of a step is the last event heard, after any change of the pack. The
            // name has to be checked first: last(ENCOUNTER) alone could return the monster of an
            // earlier step.
            if (events.heard.back().name == Crusade::ENCOUNTER.name() &&
                events.last(Crusade::ENCOUNTER).get("mid").asInt() == LESSON_MONSTER)
                ++lessonMonsters;
        }
        EXPECT_EQ(c.encounters, events.count(Crusade::ENCOUNTER));
        EXPECT_EQ(c.lessonMonsters, lessonMonsters);
    }
}

// Walks the same twelve steps twice in separate saves and compares the event names in order.
// Eighteen rations outlast the walk, so hunger cannot cut either run short.
TEST(CrusadeMove, TheSeededRollGivesTheSameEncountersEveryRun) {
    std::vector<std::string> runs[2];
    for (auto &run : runs) {
        TempSave save({"crusade"});
        data::User::getInstance()->setGuide(true);
        departWith(STAGE, 18, 18);
        // The generator is shared, so the second run would go on from where the first left it.
        // Seeding after the departure also keeps random draws made during the setup out of the
        // comparison.
        platform::Random::shared().seed(2024);
        EventRecorder events;
        listenAll(events);
        for (int step = 0; step < 12; ++step) {
            crusade()->move(step % 2 ? 8 : 9, 5, false, lessons());
            if (events.heard.back().name == Crusade::ENCOUNTER.name()) {
                // An encounter sets the counter back, and right after it the value is 1, not 0.
                EXPECT_FLOAT_EQ(1.0f, crusade()->getStepsSinceEncounter());
                EXPECT_EQ(110101, events.last(Crusade::ENCOUNTER).get("mid").asInt());
            }
        }
        run = names(events);
        // Both outcomes must occur at least once. Two runs without a single encounter would also
        // be equal and would prove nothing about the roll.
        EXPECT_GT(events.count(Crusade::ENCOUNTER), 0);
        EXPECT_GT(events.count(Crusade::NOTHING_HAPPEN), 0);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// The party leaves with no food at all, so its first step starves it. On this stage a fed party
// would be likely to meet a monster, which shows that the wipe-out comes instead of the roll and
// not along with it.
TEST(CrusadeMove, TheStepThatStarvesMeetsNoMonster) {
    TempSave save({"crusade"});
    data::User::getInstance()->setGuide(true);
    departWith(FIERCE, 0, 0);
    EventRecorder events;
    listenAll(events);
    crusade()->move(7, 6, false, lessons());
    EXPECT_EQ(1, events.count(Crusade::ACE));
    EXPECT_EQ(0, events.count(Crusade::ENCOUNTER));
}

// With the tutorial over and the switch left on, a roll is allowed, but the stage has no monster
// to offer. The step must then end in NOTHING_HAPPEN, so that the listener still gets an outcome
// and no encounter without an opponent.
TEST(CrusadeMove, AStageWithoutMonstersOffersNoEmptyFight) {
    TempSave save({"crusade"});
    data::User::getInstance()->setGuide(true);
    departWith(SMALL, 5, 5);
    EventRecorder events;
    listenAll(events);
    crusade()->move(5, 4, false, lessons());
    EXPECT_EQ(0, events.count(Crusade::ENCOUNTER));
    EXPECT_EQ(1, events.count(Crusade::NOTHING_HAPPEN));
}

// Spoils of several fights gather in one pile per item: 2 ore from each kill make 4, and the gold
// reaches 20. They stay until dropsClear empties them.
TEST(CrusadeBattle, AVictoryLeavesSpoilsThatAddUp) {
    TempSave save({"crusade"});
    departWith(STAGE, 5, 5);
    crusade()->move(8, 6, true, lessons());
    crusade()->killMonster(110101);
    crusade()->killMonster(110101);
    EXPECT_EQ(20, dropOf(GOLD));
    EXPECT_EQ(4, dropOf(ORE));
    crusade()->dropsClear();
    EXPECT_TRUE(crusade()->getDrops().empty());
}

// Plays a lair of two rounds to its end. Winning a round adds that monster's spoils, the last
// round adds the lair's own reward on top, and fieldSiege then changes the cell.
TEST(CrusadeBattle, TheLastRoundOfALairAddsItsRewardsAndTurnsItIntoACamp) {
    TempSave save({"crusade"});
    departWith(STAGE, 5, 5);
    EventRecorder events;
    listenAll(events);
    crusade()->move(7, 10, false, lessons());
    ASSERT_EQ(1, events.count(Crusade::FIELD_ENTER));
    // A visit of -1 marks a field nobody has entered yet. Moving onto the cell only announces it;
    // the fight starts with fieldEnter.
    EXPECT_EQ(-1, events.last(Crusade::FIELD_ENTER).get("visit").asInt());
    EXPECT_EQ(5, pack(FOOD)) << "a field step eats nothing";

    ASSERT_TRUE(crusade()->fieldEnter(7, 10));
    EXPECT_EQ(110105, events.last(Crusade::ENCOUNTER).get("mid").asInt());
    EXPECT_EQ(1, events.last(Crusade::ENCOUNTER).get("field").asInt());
    // The id of the cell's row in the stage map. Handing it to killMonster counts the victory as a
    // round of this lair; the call without it is a plain fight in the open.
    const int lair = crusade()->getCoord(7, 10).get("id").asInt();
    crusade()->killMonster(110105, lair);
    // One round is still to be won, so fieldSiege answers false and the cell stays a lair.
    EXPECT_FALSE(crusade()->fieldSiege(7, 10));
    EXPECT_EQ(20, dropOf(GOLD));

    crusade()->killMonster(110106, lair);
    EXPECT_EQ(20 + 30 + 50, dropOf(GOLD)) << "round two's gold plus the lair's reward";
    EXPECT_TRUE(crusade()->fieldSiege(7, 10));
    EXPECT_EQ(1, events.count(Crusade::FIELD_CLEAR));
    // Read again after the siege, because the cell now has a new fid and a visit of 0.
    const Variant cell = crusade()->getCoord(7, 10);
    EXPECT_EQ(201102, cell.get("fid").asInt());
    EXPECT_EQ(0, cell.get("visit").asInt());
}

// A game stopped on the spoils screen, before it closes: the round won is in the save with its spoils, and
// a lair whose last round was won is cleared when its cell plays out again, not fought again.
TEST(CrusadeBattle, ALairRoundIsWonWithItsSpoilsEvenIfTheSpoilsScreenNeverCloses) {
    // The last round is the hard case: both kills are saved, but fieldSiege was not reached before
    // the stop. Replaying the cell must finish the change from 201101 to 201102, which also takes
    // the round from 2 back to 0.
    struct Case {
        const char *name;
        int roundsWon; // kills before the stop
        int roundAfter;
        int fidAfter;
    };
    const Case cases[] = {
        {"first round", 1, 1, 201101},
        {"last round", 2, 0, 201102},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"crusade"});
        departWith(STAGE, 5, 5);
        crusade()->move(7, 10, false, lessons());
        const int lair = crusade()->getCoord(7, 10).get("id").asInt();
        const int mids[] = {110105, 110106};
        for (int k = 0; k < c.roundsWon; ++k) {
            ASSERT_TRUE(crusade()->fieldEnter(7, 10));
            crusade()->killMonster(mids[k], lair);
        }
        const int gold = dropOf(GOLD);
        // Checked before the restart and straight from the table: the round is written by
        // killMonster itself, not when the spoils are put away.
        EXPECT_EQ(c.roundsWon, save.count("SELECT round FROM user_stage_map WHERE id = " + std::to_string(lair)));

        save.restart();
        EventRecorder events;
        listenAll(events);
        // Loads the stopped expedition from the save; moveOrigin then plays out the cell the party
        // stands on without taking a step.
        crusade()->getUserCrusade();
        crusade()->moveOrigin(lessons());
        EXPECT_EQ(gold, dropOf(GOLD)) << "the spoils wait as they were";
        const Variant cell = crusade()->getCoord(7, 10);
        EXPECT_EQ(c.roundAfter, cell.get("round").asInt());
        EXPECT_EQ(c.fidAfter, cell.get("fid").asInt());
        EXPECT_EQ(c.roundsWon == 2 ? 0 : 1, events.count(Crusade::FIELD_ENTER)) << "a won lair asks nothing";
    }
}

// The amounts grow with the distance from the portal: (10, 7) is three cells from (7, 7), so 2
// food become 6 and 1 ore becomes 3. They go to the spoils, not into the pack.
TEST(CrusadeField, AShelterThreeCellsOutGivesThreefold) {
    TempSave save({"crusade"});
    departWith(STAGE, 5, 5);
    EventRecorder events;
    listenAll(events);
    ASSERT_TRUE(crusade()->fieldEnter(10, 7));
    EXPECT_EQ(6, dropOf(FOOD));
    EXPECT_EQ(3, dropOf(ORE));
    EXPECT_EQ(1, events.count(Crusade::SHELTER_DROP));
    // A visit of 1 closes the shelter, which is why the second entry is refused.
    EXPECT_EQ(1, crusade()->getCoord(10, 7).get("visit").asInt());
    EXPECT_FALSE(crusade()->fieldEnter(10, 7)) << "finished for this expedition";
}

// The field asks for two items from two places: the KEY is paid from the manor's stock and the
// PASS out of the pack. Having only one of them must leave that one unspent, as the two middle
// rows check.
TEST(CrusadeField, KeysAreAllCheckedBeforeAnyIsPaid) {
    struct Case {
        const char *name;
        int manorKeys;
        int packedPasses;
        bool entered;
        int keysAfter;
        int passesAfter;
    };
    const Case cases[] = {
        {"no keys at all", 0, 0, false, 0, 0},
        {"the free key but not the pass", 1, 0, false, 1, 0},
        {"the pass but not the free key", 0, 1, false, 0, 1},
        {"both", 1, 1, true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"crusade"});
        if (c.manorKeys) items()->userItemPlus(KEY, c.manorKeys);
        if (c.packedPasses) {
            items()->userItemPlus(PASS, c.packedPasses);
            // Loaded before departWith, because the pack takes nothing from the manor once the
            // party is under way.
            ASSERT_EQ(0, crusade()->packageIn(PASS, c.packedPasses));
        }
        departWith(STAGE, 2, 2);
        EventRecorder events;
        listenAll(events);
        crusade()->move(4, 7, false, lessons());
        // The event already tells whether the keys are there, so a listener knows the answer
        // before fieldEnter is called.
        EXPECT_EQ(c.entered ? 1 : 0, events.last(Crusade::FIELD_ENTER).get("key").asInt());
        EXPECT_EQ(c.entered, crusade()->fieldEnter(4, 7));
        EXPECT_EQ(c.keysAfter, manor(KEY));
        EXPECT_EQ(c.passesAfter, pack(PASS));
        // Refused, the field keeps its visit of -1 and can be tried again later; entered, it goes
        // to 0.
        EXPECT_EQ(c.entered ? 0 : -1, crusade()->getCoord(4, 7).get("visit").asInt());
    }
}

// Inside the tutorial the heroes come home alive (a lesson never costs one for good); the pack is lost alike.
TEST(CrusadeAce, AWipeOutLosesThePartyAndWhatTakesRoom) {
    for (const bool inTutorial : {false, true}) {
        SCOPED_TRACE(inTutorial ? "inside the tutorial" : "after the tutorial");
        TempSave save({"crusade"});
        // The flag is the reverse of inTutorial, as true means the tutorial is over. lessons()
        // reads it later, when ace is called.
        data::User::getInstance()->setGuide(!inTutorial);
        data::Role::getInstance()->addRole(HERO);
        ASSERT_EQ(0, crusade()->carriageIn(HERO, 1));
        departWith(STAGE, 5, 5);
        // Goods found on the way go into the pack without leaving the manor, so whatever turns up
        // at home afterwards was brought back.
        ASSERT_EQ(0, crusade()->packageInByPickup(ORE, 2));
        ASSERT_EQ(0, crusade()->packageInByPickup(KEY, 1));
        // Gold picked up on the way has space -1: it takes no room, but only space 0 is saved at a wipe-out.
        ASSERT_EQ(0, crusade()->packageInByPickup(GOLD_COIN, 3));
        // Taken before the wipe-out, so that coins wrongly brought home would show up as a
        // difference.
        const int goldAtHome = manor(GOLD_COIN);
        EventRecorder events;
        listenAll(events);

        crusade()->ace(Crusade::CAUSE_DEFEATED, lessons());
        ASSERT_EQ(1, events.count(Crusade::ACE));
        const Variant payload = events.last(Crusade::ACE);
        EXPECT_EQ(Crusade::CAUSE_DEFEATED, payload.get("cause").asInt());
        EXPECT_EQ(inTutorial, payload.get("spared").asBool());
        if (inTutorial) {
            EXPECT_EQ(0u, payload.get("roles").size());
        } else {
            ASSERT_EQ(1u, payload.get("roles").size());
            EXPECT_EQ(HERO, payload.get("roles").at(0).get("rid").asInt());
        }
        std::vector<int> lost;
        for (const Variant &item : payload.get("items").asList())
            lost.push_back(item.get("iid").asInt());
        // The order counts in this comparison. The KEY is missing from the list because it has
        // space 0, and it turns up in the manor instead.
        EXPECT_EQ((std::vector<int>{FOOD, ORE, GOLD_COIN}), lost);
        EXPECT_EQ(goldAtHome, manor(GOLD_COIN));
        // The fallen and the living are counted apart: after the tutorial the hero moves from one
        // count to the other, inside it he stays among the living.
        EXPECT_EQ(inTutorial ? 0 : 1, data::Role::getInstance()->getUserRoleDeadByRID(HERO));
        EXPECT_EQ(inTutorial ? 1 : 0, data::Role::getInstance()->getUserRoleAmountByRID(HERO));
        EXPECT_EQ(0, crusade()->getCarriageCurrent());
        EXPECT_EQ(1, manor(KEY)) << "what takes no room is never lost";
        EXPECT_EQ(0, manor(ORE));
        EXPECT_EQ(0, crusade()->getPackageCurrent());
        EXPECT_EQ(0, crusade()->getUserCrusadeWithoutInit().get("depart").asInt());
    }
}

// The step back onto the portal ends the expedition by itself, without a call to townPortal. Goods
// found on the way go into stock, and the supplies are booked back and reserved again.
TEST(CrusadeHome, SteppingOnThePortalBringsThePackHome) {
    TempSave save({"crusade"});
    std::vector<std::string> board;
    Crusade::setBoardPoster([&board](const std::string &line) { board.push_back(line); });
    departWith(STAGE, 5, 3);
    // A quiet move puts the party one cell east of the portal and eats nothing, so all 3 rations
    // are still there to be carried home.
    crusade()->move(8, 7, true, lessons());
    crusade()->killMonster(110101);
    ASSERT_EQ(0, crusade()->dropToPackage(ORE, 2));
    EXPECT_EQ(0, dropOf(ORE));
    EXPECT_EQ(2, pack(ORE));

    EventRecorder events;
    listenAll(events);
    crusade()->moveWest(lessons()); // back onto the portal
    // The poster holds a reference to the local board, so it has to be removed before the test
    // ends and the board is gone.
    Crusade::setBoardPoster(nullptr);
    EXPECT_EQ(100101, events.last(Crusade::FIELD_ENTER).get("type").asInt());
    EXPECT_EQ(0, crusade()->getUserCrusadeWithoutInit().get("depart").asInt());
    EXPECT_EQ(0, crusade()->getSid());
    EXPECT_EQ(2, manor(ORE));
    // The 2 left behind plus the 3 brought back. The 3 still shown in the pack are a reservation
    // on these 5 and not extra food.
    EXPECT_EQ(5, manor(FOOD));
    EXPECT_EQ(3, pack(FOOD)) << "the supplies stay loaded for the next expedition";
    EXPECT_EQ(0, pack(ORE));
    ASSERT_EQ(1u, board.size());
    // One line for the whole return, with the name and amount of each item followed by a space.
    EXPECT_EQ("远征带回: 太空能量x3 陨铁碎片x2 ", board[0]);
}

// Deleting from the pack is refused, so the goods cannot be unloaded. Stock already booked into
// the manor has to be taken back, or the same ore would exist at home and in the pack.
TEST(CrusadeHome, AFailedUnloadingLeavesTheExpeditionAsItWas) {
    TempSave save({"crusade"});
    departWith(STAGE, 5, 3);
    ASSERT_EQ(0, crusade()->packageInByPickup(ORE, 2));
    const std::vector<std::string> tables = {"user_crusade", "user_crusade_package", "user_item"};
    const std::string before = save.dumpAll(tables);
    ASSERT_TRUE(save.refuseWrites("BEFORE DELETE ON user_crusade_package"));
    crusade()->townPortal();
    EXPECT_EQ(before, save.dumpAll(tables));
    // The party is still on its stage, so the return can be tried again.
    EXPECT_EQ(STAGE, crusade()->getSid());
}

// The stock is one short of the largest int, and 2 more would overflow it. The pile stays in the
// pack whole, although one piece would still fit.
TEST(CrusadeHome, GoodsAFullStockCannotTakeStayInThePack) {
    TempSave save({"crusade"});
    std::vector<std::string> board;
    Crusade::setBoardPoster([&board](const std::string &line) { board.push_back(line); });
    departWith(STAGE, 5, 3);
    ASSERT_EQ(0, crusade()->packageInByPickup(ORE, 2));
    save.setStock(ORE, 2147483647 - 1);
    crusade()->townPortal();
    Crusade::setBoardPoster(nullptr);
    EXPECT_EQ(2147483647 - 1, manor(ORE));
    EXPECT_EQ(2, pack(ORE)) << "nothing vanishes when the warehouse cannot hold it";
    // The food did come home, so a line is posted, but it must not name the ore that stayed
    // behind.
    ASSERT_EQ(1u, board.size());
    EXPECT_EQ(std::string::npos, board[0].find("陨铁碎片"));
}

// Three steps take 8 loaded rations down to 5 and end on (8, 9). The restart has to bring back
// position, food and map from the save alone.
TEST(CrusadeRestart, ResumesExactlyWhereTheWalkStopped) {
    TempSave save({"crusade"});
    departWith(STAGE, 10, 8);
    crusade()->encounterSwitch = false;
    crusade()->moveEast(lessons());
    crusade()->moveNorth(lessons());
    crusade()->moveNorth(lessons());
    const std::string map = save.dump("user_stage_map");
    save.restart();

    const Variant record = crusade()->getUserCrusade();
    EXPECT_EQ(1, record.get("depart").asInt());
    EXPECT_EQ(STAGE, crusade()->getSid());
    EXPECT_EQ(8, crusade()->getX());
    EXPECT_EQ(9, crusade()->getY());
    EXPECT_FLOAT_EQ(5.0f, crusade()->getFood());
    EXPECT_EQ(map, save.dump("user_stage_map"));
    // Switched off again after the restart, so the cell played out again and the next step cannot
    // roll a monster.
    crusade()->encounterSwitch = false;
    EventRecorder events;
    listenAll(events);
    // Plays out the current cell so the walk can go on. It is no step, so the pack stays at 5
    // until the move north takes it to 4.
    crusade()->moveOrigin(lessons());
    EXPECT_EQ(1, events.count(Crusade::NOTHING_HAPPEN));
    EXPECT_EQ(5, pack(FOOD)) << "a restart costs no food";
    crusade()->moveNorth(lessons());
    EXPECT_EQ(4, pack(FOOD));
    EXPECT_EQ(10, crusade()->getY());
}

// Nine DUST fill 18 of the 20 places at 2 each. One CORE needs 3 and is refused with code 2, one
// more DUST fits exactly, and amounts of zero or less are refused with -1 before space matters.
TEST(CrusadePackage, PickingUpFitsTheFreeSpaceOnly) {
    struct Case {
        const char *name;
        int iid;
        int n;
        int code;
        int spaceAfter;
    };
    const Case cases[] = {
        {"three more do not fit", CORE, 1, 2, 18}, {"two more fit exactly", DUST, 1, 0, 20},
        {"gold takes no room", GOLD, 500, 0, 18},  {"zero is refused", ORE, 0, -1, 18},
        {"negative is refused", ORE, -3, -1, 18},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"crusade"});
        ASSERT_EQ(0, crusade()->packageInByPickup(DUST, 9));
        ASSERT_EQ(18, crusade()->getPackageSpace());
        EXPECT_EQ(c.code, crusade()->packageInByPickup(c.iid, c.n));
        EXPECT_EQ(c.spaceAfter, crusade()->getPackageSpace());
    }
}

// The pack may reserve no more than the manor owns. With 12 at home and 10 loaded, asking for 5
// loads the 2 that are left and still counts as success; code 1 means there was nothing to load.
TEST(CrusadePackage, LoadingStopsAtTheManorStock) {
    struct Case {
        const char *name;
        int home;
        int loaded;
        int ask;
        int code;
        int packAfter;
    };
    const Case cases[] = {
        {"all loaded already", 10, 10, 5, 1, 10},
        {"two left to load", 12, 10, 5, 0, 12},
        {"manor fell below the pack", 8, 10, 5, 1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"crusade"});
        items()->userItemPlus(ORE, 20);
        ASSERT_EQ(0, crusade()->packageIn(ORE, c.loaded));
        // Reduces the stock after the loading, so the load can end up equal to, below or above
        // what is at home.
        items()->userItemReduce(ORE, 20 - c.home);
        EXPECT_EQ(c.code, crusade()->packageIn(ORE, c.ask));
        EXPECT_EQ(c.packAfter, pack(ORE));
    }
}

// Asking for 4 of 3 is refused with code 3 instead of handing out the 3.
TEST(CrusadePackage, TakingOutMoreThanThePackHoldsChangesNothing) {
    TempSave save({"crusade"});
    ASSERT_EQ(0, crusade()->packageInByPickup(ORE, 3));
    EXPECT_EQ(3, crusade()->packageOut(ORE, 4));
    EXPECT_EQ(3, pack(ORE));
    // The sign is ignored when taking out: -2 removes 2 and leaves 1. Picking up differs, as it
    // refuses a negative amount.
    EXPECT_EQ(0, crusade()->packageOut(ORE, -2));
    EXPECT_EQ(1, pack(ORE));
}

// A move between spoils and pack is all or nothing. Seven CORE need 21 places and none is taken,
// while six need 18 and leave one in the spoils.
TEST(CrusadePackage, SpoilsThatDoNotFitStayInTheSpoils) {
    TempSave save({"crusade"});
    crusade()->drop(CORE, 7);
    EXPECT_EQ(2, crusade()->dropToPackage(CORE, 7)) << "21 space in a pack of 20";
    EXPECT_EQ(7, dropOf(CORE));
    EXPECT_EQ(0, pack(CORE));
    EXPECT_EQ(0, crusade()->dropToPackage(CORE, 6));
    EXPECT_EQ(1, dropOf(CORE));
    // Only one is left in the spoils, so asking for 2 gives code 3, unlike the code 2 for lack of
    // room.
    EXPECT_EQ(3, crusade()->dropToPackage(CORE, 2));
    // Throwing away joins the existing pile: 1 + 2 makes 3 in the spoils and 6 - 2 leaves 4 in the
    // pack.
    EXPECT_EQ(0, crusade()->packageToDrop(CORE, 2));
    EXPECT_EQ(3, dropOf(CORE));
    EXPECT_EQ(4, pack(CORE));
}

// Two limits with their own codes: 1 when too few heroes of the kind are alive, 2 when the seats
// run out. With two seats taken, two more would make four for three seats, while one still fits.
TEST(CrusadeCarriage, HoldsNoMoreThanTheLivingHeroesAndTheSeats) {
    TempSave save({"crusade"});
    data::Role *roles = data::Role::getInstance();
    roles->addRole(HERO);
    roles->addRole(HERO);
    roles->addRole(110201);
    roles->addRole(110201);
    EXPECT_EQ(1, crusade()->carriageIn(HERO, 3)) << "only two alive";
    EXPECT_EQ(0, crusade()->carriageIn(HERO, 2));
    EXPECT_EQ(2, crusade()->carriageIn(110201, 2)) << "three seats";
    EXPECT_EQ(0, crusade()->carriageIn(110201, 1));
    EXPECT_EQ(1, crusade()->carriageOut(110201, 2));
    // As with the pack, the sign is ignored: one HERO gets out, which leaves one of each kind and
    // a total of 2.
    EXPECT_EQ(0, crusade()->carriageOut(HERO, -1));
    EXPECT_EQ(2, crusade()->getCarriageCurrent());
    roles->dead(HERO); // the one left at home keeps the kind alive; the next fall empties the seat
    roles->dead(HERO);
    // Called for its effect: it brings the seats in line with the heroes still alive before they
    // are counted.
    crusade()->getCarriage();
    EXPECT_EQ(0, crusade()->getCarriageCurrent(HERO));
}

// Boarding and leaving are both refused with code 1 under way and raise no event. The party
// shrinks only when fewer heroes of a kind are alive than have seats.
TEST(CrusadeCarriage, UnderWayThePartyTakesNobodyOnAndLetsGoOnlyOfTheFallen) {
    // The preparation panel can still take a tap as the map opens: the party has left by then.
    TempSave save({"crusade"});
    data::Role *roles = data::Role::getInstance();
    for (int i = 0; i < 3; ++i)
        roles->addRole(HERO);
    ASSERT_EQ(0, crusade()->carriageIn(HERO, 2));
    departWith(STAGE, 5, 5);
    EventRecorder events;
    events.listen(crusade(), Crusade::CARRIAGE_CHANGE);
    EXPECT_EQ(1, crusade()->carriageIn(HERO, 1)) << "the third hero stays at home";
    EXPECT_EQ(1, crusade()->carriageOut(HERO, 1)) << "nobody walks off the map";
    EXPECT_EQ(2, crusade()->getCarriageCurrent(HERO));
    EXPECT_EQ(0, events.count(Crusade::CARRIAGE_CHANGE));

    // Two fall: one hero of the kind is left alive, and only he rides on.
    roles->dead(HERO);
    roles->dead(HERO);
    // Two seats are taken but one hero of the kind is alive, so one seat is cleared and a single
    // CARRIAGE_CHANGE is sent.
    crusade()->getCarriage();
    EXPECT_EQ(1, crusade()->getCarriageCurrent(HERO));
    EXPECT_EQ(1, events.count(Crusade::CARRIAGE_CHANGE));

    crusade()->townPortal();
    EXPECT_EQ(0, crusade()->carriageOut(HERO, 1)) << "home again, the next party is chosen as before";
    EXPECT_EQ(0, crusade()->carriageIn(HERO, 1));
}

// The write that takes the loaded food out of the manor is refused. By then other tables may have
// been changed, so all four are compared to show that the departure was undone as a whole.
TEST(CrusadeDepart, ADepartureThatCannotTakeTheSuppliesChangesNothing) {
    TempSave save({"crusade"});
    items()->userItemPlus(FOOD, 6);
    ASSERT_EQ(0, crusade()->packageIn(FOOD, 4));
    // Called before the dump, so that anything it sets up on first use is not mistaken for a
    // change made by the failed departure.
    crusade()->getUserCrusade();
    const std::vector<std::string> tables = {"user_crusade", "user_crusade_package", "user_item", "user_stage_map"};
    const std::string before = save.dumpAll(tables);
    ASSERT_TRUE(save.refuseWrites("BEFORE UPDATE ON user_item WHEN NEW.iid = 110104"));
    EXPECT_EQ(0, crusade()->depart(STAGE));
    EXPECT_EQ(before, save.dumpAll(tables));
}

// The seats cannot be cleared, so the deaths are undone with them and no ACE is sent. The return
// home is not part of that: depart still goes to 0.
TEST(CrusadeAce, AWipeOutThatCannotBeWrittenFellsNobody) {
    TempSave save({"crusade"});
    data::Role::getInstance()->addRole(HERO);
    ASSERT_EQ(0, crusade()->carriageIn(HERO, 1));
    departWith(STAGE, 5, 5);
    EventRecorder events;
    listenAll(events);
    const std::string before = save.dumpAll({"user_role", "user_crusade_carriage"});
    ASSERT_TRUE(save.refuseWrites("BEFORE DELETE ON user_crusade_carriage"));
    crusade()->ace(Crusade::CAUSE_DEFEATED, lessons());
    EXPECT_EQ(0, events.count(Crusade::ACE));
    EXPECT_EQ(before, save.dumpAll({"user_role", "user_crusade_carriage"}));
    EXPECT_EQ(0, crusade()->getUserCrusadeWithoutInit().get("depart").asInt()) << "the party goes home all the same";
}

// Here the return itself is refused, and the casualties must be undone too. Otherwise a restart
// would resume an expedition that has nobody left in it.
TEST(CrusadeAce, AWipeOutThatCannotSendThePartyHomeFellsNobody) {
    TempSave save({"crusade"});
    data::Role::getInstance()->addRole(HERO);
    ASSERT_EQ(0, crusade()->carriageIn(HERO, 1));
    departWith(STAGE, 5, 5);
    const std::vector<std::string> tables = {"user_role", "user_crusade", "user_crusade_carriage",
                                             "user_crusade_package", "user_item"};
    const std::string before = save.dumpAll(tables);
    ASSERT_TRUE(save.refuseWrites("BEFORE UPDATE ON user_crusade WHEN NEW.depart = 0"));
    crusade()->ace(Crusade::CAUSE_DEFEATED, lessons());
    EXPECT_EQ(before, save.dumpAll(tables)) << "no expedition stays under way with its party fallen";
}

// Keeps a ledger of all the food, at home and in the pack. A departure, a gate and the return only
// move it, so the total may fall by exactly one for each step.
TEST(CrusadeLedger, EachStepEatsOneRationWhereverTheFoodWasCounted) {
    struct Case {
        const char *name;
        int manorFood;
        int loaded;
        int eatenAtHome; // by the workers, after loading
        int steps;
        bool gate;
    };
    // Steps never exceed the food that really left. In the third row 6 - 4 leaves 2 for a load of
    // 5, so 2 go along, one step eats 1 and 1 comes home.
    const Case cases[] = {
        {"out and home", 10, 5, 0, 3, false},
        {"through a gate", 10, 5, 0, 3, true},
        {"the manor ate some after loading", 6, 5, 4, 1, false},
        {"the manor ate some, then a gate", 6, 5, 3, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"crusade"});
        items()->userItemPlus(FOOD, c.manorFood);
        ASSERT_EQ(0, crusade()->packageIn(FOOD, c.loaded));
        if (c.eatenAtHome) items()->userItemReduce(FOOD, c.eatenAtHome);
        ASSERT_EQ(1, crusade()->depart(STAGE));
        crusade()->encounterSwitch = false;
        // Counted only after the departure, because until then the loaded food is in both numbers.
        const int afterDeparture = manor(FOOD) + pack(FOOD);
        EXPECT_EQ(c.manorFood - c.eatenAtHome, afterDeparture) << "the departure moves food, it eats none";
        for (int step = 0; step < c.steps; ++step)
            crusade()->move(8, step % 2 == 0 ? 6 : 5, false, lessons());
        EXPECT_EQ(afterDeparture - c.steps, manor(FOOD) + pack(FOOD));
        if (c.gate) {
            ASSERT_EQ(1, crusade()->depart(FIERCE));
        }
        EXPECT_EQ(afterDeparture - c.steps, manor(FOOD) + pack(FOOD));
        crusade()->townPortal();
        // Only the manor is counted now: the pack may show a reservation again, and adding it
        // would count that food twice.
        EXPECT_EQ(afterDeparture - c.steps, manor(FOOD)) << "what is left of the pack is home, counted once";
    }
}

// Refuses each of the two payments in turn. Whichever is made first, it has to be given back when
// the other fails, so neither item is lost for a field that stays shut.
TEST(CrusadeField, AKeyPaymentThatFailsHalfwayPaysNothing) {
    struct Case {
        const char *name;
        const char *refused;
    };
    const Case cases[] = {
        {"the pass cannot leave the pack", "BEFORE UPDATE ON user_crusade_package"},
        {"the key cannot leave the manor", "BEFORE UPDATE ON user_item WHEN NEW.iid = 119006"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"crusade"});
        items()->userItemPlus(KEY, 1);
        items()->userItemPlus(PASS, 1);
        ASSERT_EQ(0, crusade()->packageIn(PASS, 1));
        departWith(STAGE, 2, 2);
        crusade()->encounterSwitch = false;
        crusade()->move(4, 7, false, lessons());
        // The stage map is compared as well, so the field may not be marked as entered when the
        // payment fails.
        const std::vector<std::string> tables = {"user_item", "user_crusade_package", "user_stage_map"};
        const std::string before = save.dumpAll(tables);
        // Set up only after the walk to the field, so that the refusal hits the payment and not
        // the steps before it.
        ASSERT_TRUE(save.refuseWrites(c.refused));
        EXPECT_FALSE(crusade()->fieldEnter(4, 7));
        EXPECT_EQ(before, save.dumpAll(tables));
    }
}

// A pile of INT_MAX - 1 cannot take 2 more without overflowing. The KEY takes no room in the pack,
// so it is the size of the pile and not the space that stops the move.
TEST(CrusadePackage, AMoveOntoAFullPileIsRefusedAndLosesNothing) {
    struct Case {
        const char *name;
        int packed;
        int spoils;
        bool pickUp; // spoils into the pack, else the pack onto the spoils
    };
    const Case cases[] = {
        {"picking up onto a full pile in the pack", INT_MAX - 1, 2, true},
        {"throwing away onto a full pile of spoils", 2, INT_MAX - 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"crusade"});
        crusade()->getUserCrusade();
        // The piles are written straight into the tables, without going through the pack's own
        // checks. The four values fill the placeholders of both statements in order.
        ASSERT_TRUE(save.db()->query("INSERT INTO user_crusade_package (uid, iid, amount) VALUES (1, ?, ?);"
                                     "INSERT INTO user_crusade_drop (uid, iid, amount) VALUES (1, ?, ?)",
                                     {KEY, c.packed, KEY, c.spoils}));
        const std::vector<std::string> tables = {"user_crusade_package", "user_crusade_drop"};
        const std::string before = save.dumpAll(tables);
        // Only a code other than 0 is asked for. What matters is the dump after it: the source
        // pile may not shrink when the target cannot take the goods.
        EXPECT_NE(0, c.pickUp ? crusade()->dropToPackage(KEY, 2) : crusade()->packageToDrop(KEY, 2));
        EXPECT_EQ(before, save.dumpAll(tables));
    }
}
