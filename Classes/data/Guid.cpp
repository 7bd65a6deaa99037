// Tutorial progress: one row per guide group (steps done, steps in all), the current group in the player's
// settings, and the rules that pick, advance or repeat the step the tutorial layers show.
#include "Classes/data/Guid.h"

#include "Classes/data/LessonIds.h"
#include "Classes/data/ModuleInstance.h"

#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Transaction.h"

#include <utility>

using platform::Variant;
using platform::VariantMap;

namespace data {

const std::string Guid::TABLE_GUID = "user_guid";
const custom::EventName<platform::VariantMap> Guid::UPDATE_GUID{"updateGuid"};
const custom::EventName<> Guid::DELETE_GUID{"deleteGuid"};
const std::string Guid::TABLE_GIFT = "user_guid_gift";

namespace {
ModuleInstance<Guid> instance;

constexpr int GOLD = 100101;
constexpr int RATION = 110104;
constexpr int FARMER = 110101;
// The lessons' first askings for a building: (group, steps done).
constexpr std::pair<int, int> FIRST_BUILD_ASKS[] = {
    {lesson::WAREHOUSE, 5}, {lesson::HOUSING, 0}, {lesson::LUMBER_YARD, 1}};
// Lessons that ask last for the build that starts the next lesson: that build ends them too, also when it
// came before the lesson's other steps (the workshop stands; left open, the lesson would never end).
constexpr std::pair<int, int> ENDED_BY_NEXT[] = {{lesson::RECRUIT, lesson::MINE}};
constexpr int SHELTER_FIELD = 110202;
// The kind of field the stages' shelters (and the camps that cleared nests become) are.
constexpr int SHELTER_KIND = 110102;
constexpr int BATTLE_GROUPS[] = {lesson::BATTLE_SKILL, lesson::BATTLE_SKILL_AGAIN, lesson::BATTLE_AUTO,
                                 lesson::BATTLE_BREAD};
// The last walking lesson: random monsters wait for it.
constexpr int LAST_WALK_LESSON = lesson::WALK_SOUTH;
// The last of the battle lessons; they are all finished together by their battle's victory.
constexpr int LAST_BATTLE_LESSON = lesson::BATTLE_BREAD;
constexpr int MAP_GROUPS[] = {lesson::MAP_WALK,       lesson::MAP_BASE_TIP,   lesson::MAP_ENERGY_TIP,
                              lesson::MAP_MOVING_TIP, lesson::MAP_WALK_AGAIN, lesson::WALK_SOUTH};

// Manor layer codes by group and steps done (-1: none).
struct LayerRow {
    int gid;
    int codes[10];
};
constexpr LayerRow LAYERS[] = {
    {lesson::MINT, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::WATER_STATION, {0, 1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::GATHER, {1, 0, 2, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::WAREHOUSE, {2, 0, 3, 3, 0, 1, 1, 0, 0, 1}},
    {lesson::HOUSING, {1, 1, 0, 0, 1, -1, -1, -1, -1, -1}},
    {lesson::ASSIGN_WORKERS, {1, 0, 2, 2, -1, -1, -1, -1, -1, -1}},
    {lesson::LUMBER_YARD, {0, 1, 1, 0, 0, 2, 2, 0, 1, -1}},
    {lesson::ENERGY_WORKSHOP, {1, 0, 2, 2, 2, 2, -1, -1, -1, -1}},
    {lesson::HOUSING_SECOND, {1, 0, 2, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::HOUSING_THIRD, {1, 2, 2, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::MINE, {1, 0, 6, 0, 1, -1, -1, -1, -1, -1}},
    {lesson::RECRUIT, {1, 0, 4, 4, -1, -1, -1, -1, -1, -1}},
    {lesson::RATIONS, {4, 0, 6, 6, 6, -1, -1, -1, -1, -1}},
    {lesson::MAP_WALK, {7, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::MAP_BASE_TIP, {7, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::MAP_ENERGY_TIP, {7, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::MAP_MOVING_TIP, {7, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {lesson::SALE, {3, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
};
} // namespace

Guid *Guid::getInstance() { return instance.get(); }

void Guid::destroyInstance() { instance.destroy(); }

int Guid::getCurrentGuidId() { return User::getInstance()->getGuideID(); }

bool Guid::isGuidFinish() { return User::getInstance()->getGuide(); }

Guid::Guid() = default;

void Guid::init() {
    db = DBConnector::shared();
    // The shipped file gives the groups and their sizes; the steps the player has done are progress and are
    // kept by gid whenever the file or its schema changes.
    UpgradeOptions keepProgress;
    keepProgress.keyColumns = {"gid"};
    keepProgress.keepColumns = {"cstep"};
    upgradeStaticTable(db, TABLE_GUID, keepProgress);
    upgradePlayerTables(db, {TABLE_GIFT});
    lastAction = -1;
    unfinishedAtStart = 0;
    finishedSinceStart = 0;
    isFinishBattleGuide();
    unfinishedAtStart = db->getOne("SELECT COUNT(*) FROM user_guid WHERE cstep < tstep /* Guid::init */").asInt();
}

void Guid::isFinishBattleGuide() {
    if (isGuidFinish()) return;
    bool allDone = true;
    for (int gid : BATTLE_GROUPS)
        allDone = allDone && isFinished(gid);
    if (allDone) return;
    for (int gid : BATTLE_GROUPS)
        setStepByGuidId(gid, 0);
    if (isFinished(lesson::MAP_MOVING_TIP)) User::getInstance()->setGuideID(lesson::MAP_MOVING_TIP);
    User::getInstance()->setAutoBattle(false);
}

int Guid::getStepByGuidId(int gid) {
    return db->getOne("SELECT cstep FROM user_guid WHERE gid = ? LIMIT 1 /* Guid::getStep */", {gid}).asInt();
}

void Guid::setStepByGuidId(int gid, int step) {
    db->query("UPDATE user_guid SET cstep = ? WHERE gid = ? /* Guid::setStep */", {step, gid});
}

int Guid::getMaxStepByGuidId(int gid) {
    return db->getOne("SELECT tstep FROM user_guid WHERE gid = ? LIMIT 1 /* Guid::getMaxStep */", {gid}).asInt();
}

bool Guid::isFinished(int gid) {
    Variant row = db->getRow("SELECT cstep, tstep FROM user_guid WHERE gid = ? LIMIT 1 /* Guid::isFinished */", {gid});
    return row.get("cstep").asInt() >= row.get("tstep").asInt();
}

bool Guid::getGuideTaskFinishState(int gid) { return isGuidFinish() || isFinished(gid); }

ExpeditionLessons Guid::expeditionLessons() {
    if (isGuidFinish()) return {};
    return {true, isFinished(LAST_WALK_LESSON), isFinished(LAST_BATTLE_LESSON)};
}

bool Guid::onShelterField() {
    // The shelter lesson was written for field 110202, which no stage places: any field of the shelter kind
    // is one, or the lesson could never be shown and the tutorial never end.
    const Variant view = Crusade::getInstance()->fieldView();
    const int fid = view.get("fid").asInt();
    return fid == SHELTER_FIELD || (fid != 0 && view.get("field").get("type").asInt() == SHELTER_KIND);
}

void Guid::announce(int gid, int step) {
    VariantMap payload{{"guidId", Variant(gid)}, {"step", Variant(step)}};
    dispatch(UPDATE_GUID, payload);
}

bool Guid::showGuid(int gid) {
    if (isGuidFinish()) return false;
    User *user = User::getInstance();
    const int before = getCurrentGuidId();
    switch (gid) {
    case lesson::BATTLE_BREAD:
        if (isFinished(lesson::BATTLE_AUTO)) user->setGuideID(lesson::BATTLE_BREAD);
        break;
    case lesson::BATTLE_SKILL:
        for (int g : {lesson::BATTLE_SKILL, lesson::BATTLE_SKILL_AGAIN, lesson::BATTLE_AUTO}) {
            if (!isFinished(g)) {
                user->setGuideID(g);
                break;
            }
        }
        break;
    case lesson::SHELTER:
        if (isCanShowShelterGuid()) user->setGuideID(lesson::SHELTER);
        break;
    case 0:
        if (getCurrentGuidId() == lesson::SALE) return false;
        break;
    default:
        for (const auto &[next, ended] : ENDED_BY_NEXT) {
            if (gid != next || isFinished(ended)) continue;
            setStepByGuidId(ended, getMaxStepByGuidId(ended));
            announce(ended, getMaxStepByGuidId(ended) + 1);
            if (++finishedSinceStart >= unfinishedAtStart) user->setGuide(true);
        }
        user->setGuideID(gid);
    }
    int current = getCurrentGuidId();
    // A lesson that takes over hears its first report even when the lesson before ended on the same one (the
    // settlement's take-all and the map's steps both report 0).
    if (current != before) lastAction = -1;
    if (isFinished(current)) return false;
    if (current == lesson::SHELTER && !onShelterField()) return false;
    announce(current, getStepByGuidId(current) + 1);
    return true;
}

void Guid::restartTask(int gid, int step) { announce(gid, step + 1); }

void Guid::setOnHold(bool hold) {
    if (hold == onHold) return;
    onHold = hold;
    if (!hold) showGuid(0);
}

void Guid::updateGuidInfo(int action) {
    if (isGuidFinish() || onHold) return;
    int a = getCurrentGuidId();
    int s = getStepByGuidId(a);
    if (action == lesson_step::BATTLE_SELECT_SURE) {
        battleSelectSure();
        return;
    }
    if (action == lesson_step::BATTLE_CHOICE_SURE) {
        battleChoiceSure();
        return;
    }
    if (isFinished(a)) return;
    Item *items = Item::getInstance();
    bool repeat = false;
    if (a == lesson::WAREHOUSE && s == 7) {
        repeat = items->getUserItemAmountByIID(GOLD) <= 9;
    } else if (a == lesson::HOUSING && s == 2) {
        repeat = items->getUserItemAmountByIID(GOLD) <= 4;
    } else if (a == lesson::ASSIGN_WORKERS && s == 2) {
        repeat = Building::getInstance()->getUserWorkerAmountByWID(FARMER) <= 4;
    } else if (a == lesson::LUMBER_YARD && s == 3) {
        repeat = items->getUserItemAmountByIID(GOLD) <= 4;
    } else if (a == lesson::RATIONS && s == 2) {
        Crusade *crusade = Crusade::getInstance();
        int packed = crusade->getPackageCurrent(RATION);
        repeat = packed < items->getUserItemAmountByIID(RATION) && packed <= 14 && crusade->getPackageSpace() <= 14;
    }
    if (repeat) {
        restartTask(a, s);
        return;
    }
    // These lessons first ask for a building, then lead the player to earn its cost and ask again. A build
    // the player could pay at the first asking ends the lesson there: the second asking would point at a
    // building already standing.
    if (action == lesson_step::BUILT) {
        for (const auto &[gid, firstAsk] : FIRST_BUILD_ASKS) {
            if (a == gid && s == firstAsk) {
                setStepByGuidId(a, getMaxStepByGuidId(a) - 1);
                // The screens hear the lesson's last step (it gives every button back) before the lesson ends.
                announce(a, getMaxStepByGuidId(a));
                // A new building, not the last one reported again.
                lastAction = 0;
            }
        }
    }
    nextTask(action);
}

void Guid::nextTask(int action) {
    int b = getCurrentGuidId();
    if (action == lastAction && action != lesson::BATTLE_SKILL && b != lesson::MAP_WALK_AGAIN &&
        b != lesson::WALK_SOUTH)
        return;
    lastAction = action;
    int e = getStepByGuidId(b) + 1;
    setStepByGuidId(b, e);
    announce(b, e + 1);
    if (e < getMaxStepByGuidId(b)) return;
    if (++finishedSinceStart >= unfinishedAtStart) User::getInstance()->setGuide(true);
    if (b <= lesson::ASSIGN_WORKERS || (b >= lesson::RATIONS && b <= lesson::MAP_WALK_AGAIN)) {
        int next = b + 1;
        User::getInstance()->setGuideID(next);
        if (next == lesson::LUMBER_YARD || (next >= lesson::MAP_BASE_TIP && next <= lesson::WALK_SOUTH)) showGuid(0);
    }
    if (b == lesson::SALE) User::getInstance()->setGuideID(lesson::LAST);
}

bool Guid::isLessonGiftGiven(int gid, int step) {
    return db->getOne("SELECT COUNT(*) FROM user_guid_gift WHERE gid = ? AND step = ? /* Guid::isLessonGiftGiven */",
                      {gid, step})
               .asInt() > 0;
}

bool Guid::giveLessonGift(int gid, int step, int iid, int n) {
    db::Transaction tx(db);
    if (!db->query(
            "INSERT OR IGNORE INTO user_guid_gift (gid, step, cdate) VALUES (?, ?, ?) /* Guid::giveLessonGift */",
            {gid, step, User::getTimeDate(0)})) {
        tx.rollback();
        return false;
    }
    if (db->changes() != 1) {
        tx.rollback();
        return false;
    }
    if (!Item::getInstance()->userItemPlus(iid, n)) {
        tx.rollback();
        return false;
    }
    return tx.commit();
}

void Guid::showBattleSelectGuid() {
    if (isGuidFinish()) return;
    announce(0, 1);
}

void Guid::showBattleChoiceGuid() {
    if (isGuidFinish()) return;
    announce(1, 1);
}

void Guid::showHomeGuid() {
    if (isGuidFinish()) return;
    announce(2, 1);
}

void Guid::battleSelectSure() { announce(0, 2); }

void Guid::battleChoiceSure() { announce(1, 2); }

void Guid::FinishBattleGuide() {
    if (isGuidFinish()) return;
    for (int gid : BATTLE_GROUPS) {
        // A group finished here has finished in this run, as if its last step had been played.
        if (!isFinished(gid)) ++finishedSinceStart;
        setStepByGuidId(gid, 1);
    }
    if (unfinishedAtStart > 0 && finishedSinceStart >= unfinishedAtStart) User::getInstance()->setGuide(true);
}

void Guid::clearAllGuid() {
    User::getInstance()->setGuide(true);
    dispatch(DELETE_GUID);
}

int Guid::getGuideLayer() {
    if (isGuidFinish()) return -1;
    int gid = getCurrentGuidId();
    int step = getStepByGuidId(gid);
    if (step < 0 || step > 9) return -1;
    for (const LayerRow &row : LAYERS) {
        if (row.gid != gid) continue;
        // Step 3 of the hero lesson is shown again from step 2 when the manor is restored.
        if (gid == lesson::RECRUIT && step == 3) setStepByGuidId(gid, 2);
        return row.codes[step];
    }
    return -1;
}

bool Guid::isNeedClearData() {
    if (isGuidFinish()) return false;
    int gid = getCurrentGuidId();
    if (gid == lesson::MINT) {
        int step = getStepByGuidId(gid);
        return step > 0 && step < getMaxStepByGuidId(gid);
    }
    if (gid >= lesson::WATER_STATION && gid <= lesson::RECRUIT) return true;
    if (gid == lesson::RATIONS) return !isFinished(gid);
    return false;
}

bool Guid::isCanFastOperateWorkers() {
    if (isGuidFinish()) return true;
    int gid = getCurrentGuidId();
    if (gid == lesson::ASSIGN_WORKERS || gid == lesson::ENERGY_WORKSHOP || gid == lesson::HOUSING_SECOND ||
        gid == lesson::HOUSING_THIRD)
        return isFinished(gid);
    return true;
}

bool Guid::isCanShowMapGuid() {
    if (isGuidFinish()) return false;
    for (int gid : MAP_GROUPS) {
        if (!isFinished(gid)) {
            User::getInstance()->setGuideID(gid);
            return true;
        }
    }
    return false;
}

bool Guid::isCanMoveOtherDirection() { return isGuidFinish() || isFinished(lesson::WALK_SOUTH); }

bool Guid::isCanShowShelterGuid() {
    return !isGuidFinish() && onShelterField() && !isFinished(lesson::SHELTER) && isFinished(lesson::MAP_MOVING_TIP);
}

bool Guid::isCanShowHomeGuid() {
    if (isGuidFinish() || homeHintDismissed || isCanShowShelterGuid()) return false;
    // Asking whether the map guide can show must not make one of its groups current.
    for (int gid : MAP_GROUPS) {
        if (!isFinished(gid)) return false;
    }
    return Crusade::getInstance()->getPackageCurrent(RATION) <= 2;
}

} // namespace data
