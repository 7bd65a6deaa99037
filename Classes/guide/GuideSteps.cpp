// The step table itself, screen by screen.
#include "Classes/guide/GuideSteps.h"

#include "Classes/data/ButtonIds.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/TutorialAnchors.h"

#include <algorithm>

namespace guide_steps {

namespace lesson = data::lesson;
namespace button = data::button;
namespace text = data::text;

namespace {
// Holds the tutorial's script as data: each row names a screen and the lesson groups it serves,
// and lists what to do at which step. find turns a screen, group and step into one action or null.
// Two smaller tables cover the stretches where the player must first build or afford something.
// The tables are built on first use and only read afterwards, so the references and pointers
// handed out stay valid while the program runs.
Action F(int step, int id) { return {step, Op::Finger, id}; }
// Taking the finger away needs no button, so arg is just filled with 0.
Action R(int step) { return {step, Op::Remove, 0}; }
// In the table this closes a row: the screen has no further step in that lesson, so its buttons
// can be given back.
Action RE(int step) { return {step, Op::RemoveAndFree, 0}; }
} // namespace

const std::vector<Row> &table() {
    // Steps are numbered through a whole lesson, not per screen, so the rows of one group
    // interleave. The warehouse lesson starts on screen 2 (steps 1 and 2), goes to screen 0 (2,
    // 3), screen 3 (3 to 5), screen 0 (5, 6), screen 1 (6 to 8), screen 0 (8 to 10) and ends on
    // screen 1 (10, 11). The shared numbers are the handovers: at step 5 screen 3 drops its finger
    // while screen 0 points at the build button. Renumbering a step in one row therefore means
    // changing the other screens' rows as well.
    static const std::vector<Row> rows = {
        // The manor's main panel.
        {0, {lesson::MINT}, {F(1, button::MINT), R(2)}},
        {0, {lesson::WATER_STATION}, {F(1, button::BUILD), R(2)}},
        {0, {lesson::GATHER}, {F(2, button::COLLECTION), R(3)}},
        {0,
         {lesson::WAREHOUSE},
         {F(2, button::WAREHOUSE), R(3), F(5, button::BUILD), R(6), F(8, button::MINT), F(9, button::BUILD), R(10)}},
        {0, {lesson::HOUSING}, {F(3, button::MINT), F(4, button::BUILD), R(5)}},
        {0, {lesson::ASSIGN_WORKERS}, {F(2, button::COLLECTION), R(3)}},
        {0,
         {lesson::LUMBER_YARD},
         {F(1, button::BUILD), R(2), F(4, button::MINT), F(5, button::COLLECTION), R(6), F(8, button::BUILD), RE(9)}},
        {0,
         {lesson::ENERGY_WORKSHOP, lesson::HOUSING_SECOND, lesson::HOUSING_THIRD},
         {F(2, button::COLLECTION), RE(3)}},
        {0, {lesson::MINE}, {F(2, button::VENTURE), R(3), F(4, button::BUILD), RE(5)}},
        {0, {lesson::RECRUIT}, {F(2, button::HERO), RE(3)}},
        {0, {lesson::RATIONS}, {{2, Op::RationsFinger, button::VENTURE}, R(3)}},
        // The build screen.
        {1, {lesson::WATER_STATION}, {F(2, 111801), R(3)}},
        {1, {lesson::GATHER}, {F(1, 1), R(2)}},
        {1, {lesson::WAREHOUSE}, {F(6, 111101), F(7, 1), R(8), F(10, 111101), RE(11)}},
        {1, {lesson::HOUSING}, {{1, Op::FingerIfThere, 2}, F(2, 1), R(3), F(5, 2), RE(6)}},
        {1,
         {lesson::ASSIGN_WORKERS, lesson::ENERGY_WORKSHOP, lesson::HOUSING_SECOND, lesson::HOUSING_THIRD,
          lesson::RECRUIT},
         {F(1, 1), RE(2)}},
        {1, {lesson::LUMBER_YARD}, {F(2, 111601), F(3, 1), R(4), F(9, 111601), RE(10)}},
        {1, {lesson::MINE}, {F(1, 1), R(2), F(5, 111701), RE(6)}},
        // The collection screen.
        {2, {lesson::GATHER}, {F(3, 4), R(4)}},
        {2, {lesson::WAREHOUSE}, {F(1, 3), RE(2)}},
        {2, {lesson::ASSIGN_WORKERS}, {F(3, 110101), F(4, 3), RE(5)}},
        {2, {lesson::LUMBER_YARD}, {F(6, 4), F(7, 3), RE(8)}},
        {2, {lesson::ENERGY_WORKSHOP}, {F(3, 1101010), F(4, 110102), F(5, 11010200), F(6, 3), RE(7)}},
        {2, {lesson::HOUSING_SECOND, lesson::HOUSING_THIRD}, {F(3, 0), RE(4)}},
        // The warehouse.
        {3, {lesson::WAREHOUSE}, {F(3, 10), {4, Op::WarehouseFinger, 0}, RE(5)}},
        {3, {lesson::SALE}, {{1, Op::SaleFinger, 0}, RE(2)}},
        // The heroes and the recruit popup.
        {4, {lesson::RECRUIT}, {F(3, 12), RE(4)}},
        {4, {lesson::RATIONS}, {F(1, 11), RE(2)}},
        {5, {lesson::RECRUIT}, {F(4, 13), RE(5)}},
        // The expedition's preparation.
        // The mine opens the preparation panel, whose departure stays locked until a hero is recruited: the
        // lesson shows the panel and leads back.
        {6, {lesson::MINE}, {F(3, 6), RE(4)}},
        {6, {lesson::RATIONS}, {F(3, 110104), F(4, 110001), F(5, 5), RE(6)}},
        // The expedition map.
        {7,
         {lesson::MAP_WALK, lesson::MAP_WALK_AGAIN, lesson::WALK_SOUTH},
         {{1, Op::PointPlayer, 0}, {2, Op::PointPlayerOff, 0}}},
        {7, {lesson::MAP_BASE_TIP}, {{1, Op::Tip, text::TIP_BASE}, {2, Op::TipRemove, 0}}},
        {7, {lesson::MAP_ENERGY_TIP}, {{1, Op::Tip, text::TIP_SPACE_ENERGY}, {2, Op::TipRemove, 0}}},
        {7, {lesson::MAP_MOVING_TIP}, {{1, Op::Tip, text::TIP_MOVING}, {2, Op::TipRemove, 0}}},
        {7, {lesson::SHELTER}, {{1, Op::Tip, text::TIP_SHELTER}, {2, Op::TipRemoveFree, 0}}},
        {7, {2}, {{1, Op::HomeHint, 0}}},
        // The battle.
        {8, {lesson::BATTLE_SKILL, lesson::BATTLE_SKILL_AGAIN}, {{1, Op::BattleFinger, 1}, {2, Op::BattleRemove, 0}}},
        {8, {lesson::BATTLE_AUTO}, {{1, Op::BattleFinger, tutorial::AUTO_BATTLE}, {2, Op::BattleRemoveOff, 0}}},
        {8, {lesson::BATTLE_BREAD}, {{1, Op::BattleFinger, tutorial::BREAD_BUTTON}, {2, Op::BattleRemoveOn, 0}}},
        // The settlement and the two field popups.
        {9, {lesson::SETTLEMENT}, {F(1, 17), RE(2)}},
        {10, {0}, {F(1, 18), R(2)}},
        {11, {1}, {F(1, 20), R(2)}},
    };
    return rows;
}

// The order of the entries is part of the data, so a new lead goes where the player meets it, not
// at the end. The last entry carries the same number, 111701, that the mine lesson points at on
// screen 1 in its step 5.
const std::vector<BuildLead> &buildLeads() {
    // The energy workshop, the housing's second and third levels, the mine, the assembly workshop.
    static const std::vector<BuildLead> leads = {
        {lesson::ENERGY_WORKSHOP, 111201}, {lesson::HOUSING_SECOND, 110102},
        {lesson::HOUSING_THIRD, 110103},   {lesson::MINE, 111301},
        {lesson::RECRUIT, 111701},
    };
    return leads;
}

// The second number counts finished steps, so it is one less than the step in the main table: 2
// goes with step 3 (button 12 on screen 4) and 3 with step 4 (button 13 on screen 5). Both wait
// for the same recruit.
const std::vector<RecruitWait> &recruitWaits() {
    // The heroes lesson: the recruit button, then the popup's "sure".
    static const std::vector<RecruitWait> waits = {{lesson::RECRUIT, 2, 110001}, {lesson::RECRUIT, 3, 110001}};
    return waits;
}

// A linear search, first match wins. The result points into the static table: callers must not
// free it, and null simply means that this screen has nothing to do at that step.
const Action *find(int screen, int group, int step) {
    for (const Row &row : table()) {
        // Both the screen and the group must match; a row with several groups serves each of them
        // with the same actions.
        if (row.screen != screen || std::find(row.groups.begin(), row.groups.end(), group) == row.groups.end())
            continue;
        for (const Action &a : row.actions)
            if (a.step == step) return &a;
        // The search ends at the first row for this screen and group, even if the step is not in
        // it. All steps of such a pair must therefore stand in a single row, as a second row would
        // never be reached.
        return nullptr;
    }
    return nullptr;
}

} // namespace guide_steps
