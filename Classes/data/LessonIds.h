// The tutorial's ids, named once here for the progress module, the screens that report to it, the tutorial's
// step table and the tests: the lessons (guide groups, the gid rows of Resources/sql/user_guid.csv, in the
// order a new player meets them; Guid compares some of them as ranges) and the actions a screen reports.
// tools/validate-content checks that each lesson is a row of that table.
#pragma once

namespace data::lesson {

// The manor: each lesson named by what its finger leads to.
constexpr int MINT = 110101;
constexpr int WATER_STATION = 110102;
constexpr int GATHER = 110103;
constexpr int WAREHOUSE = 110104;
constexpr int HOUSING = 110105;
constexpr int ASSIGN_WORKERS = 110106;
constexpr int LUMBER_YARD = 110107;
constexpr int ENERGY_WORKSHOP = 110108;
constexpr int HOUSING_SECOND = 110109;
constexpr int HOUSING_THIRD = 110110;
constexpr int MINE = 110111;
constexpr int RECRUIT = 110112;
constexpr int RATIONS = 110113;
// The map: walking and its tips.
constexpr int MAP_WALK = 110114;
constexpr int MAP_BASE_TIP = 110115;
constexpr int MAP_ENERGY_TIP = 110116;
constexpr int MAP_MOVING_TIP = 110117;
constexpr int MAP_WALK_AGAIN = 110118;
constexpr int WALK_SOUTH = 110119; // the step before which walking meets no monster
// The first battle.
constexpr int BATTLE_SKILL = 110120;
constexpr int BATTLE_SKILL_AGAIN = 110121;
constexpr int BATTLE_AUTO = 110122;
constexpr int BATTLE_BREAD = 110123;
// After it.
constexpr int SETTLEMENT = 110124;
constexpr int SHELTER = 110125;
constexpr int SALE = 110126;
constexpr int LAST = 110127;

} // namespace data::lesson

// What a screen reports to the tutorial (Guid::updateGuidInfo): a press or an outcome that may be a step.
namespace data::lesson_step {

constexpr int DONE = 0; // a step with nothing to tell apart (a tip touched, a map step taken)
constexpr int BATTLE_SELECT_SURE = 18;
constexpr int BATTLE_CHOICE_SURE = 20;
constexpr int BUILD_OPENED = 100002;
constexpr int BUILT = 100003;
constexpr int BUILD_BACK = 100004;
constexpr int COLLECTION_OPENED = 100005;
constexpr int GATHERED = 100006;
constexpr int COLLECTION_BACK = 100007;
constexpr int WAREHOUSE_OPENED = 100008;
constexpr int GOOD_CHOSEN = 100009;
constexpr int WAREHOUSE_CLOSED = 100010;
constexpr int WORKER_PLUS = 100011;
constexpr int WORKER_MINUS = 100012;
constexpr int WORKER_INFO = 100013;
constexpr int VENTURE_OPENED = 100014;
constexpr int DEPART = 100015;
constexpr int VENTURE_BACK = 100016;
constexpr int HERO_OPENED = 100017;
constexpr int RECRUIT_ASKED = 100018;
constexpr int RECRUITED = 100019;
constexpr int HERO_BACK = 100020;
constexpr int SUPPLY_LOADED = 100021;
constexpr int HERO_LOADED = 100022;
constexpr int AUTO_BATTLE = 100023;
constexpr int BREAD = 100024;

} // namespace data::lesson_step
