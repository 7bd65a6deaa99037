// Tasks and sudden events: matching the game's deeds to task causes, recording completions once, granting
// results, and raising and answering the manor's sudden events.
#include "Classes/data/Task.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/data/ModuleInstance.h"

#include "Classes/core/LibDate.h"
#include "Classes/data/Achievement.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/EventBatch.h"
#include "Classes/data/Item.h"
#include "Classes/data/Localized.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/data/Talent.h"
#include "Classes/data/TextIds.h"
#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Transaction.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/tasks/TaskPool.h"

#include <atomic>
#include <climits>
#include <memory>

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

namespace data {

const std::string Task::TABLE_TASK = "task";
const std::string Task::TABLE_TASK_TYPE = "task_type";
const std::string Task::TABLE_TASK_BUTTON = "task_button";
const std::string Task::TABLE_TASK_CAUSE = "task_cause";
const std::string Task::TABLE_TASK_CONDITION = "task_condition";
const std::string Task::TABLE_TASK_RESULT = "task_result";
const std::string Task::TABLE_TASK_SUDDEN = "task_sudden";
// A row here means the task is recorded. For an ordinary task the row itself is what counts, with
// `complete` left at 0. For a sudden event `complete` is the answer: 0 while waiting, 1 once
// confirmed, -1 once cancelled.
const std::string Task::TABLE_USER_TASK = "user_task";
const std::string Task::TABLE_USER_BUTTON = "user_button";

// All four events carry the task map from getTaskByTID(). SUDDEN_OCCUR has the percent events'
// `num` already turned into an amount, and SUDDEN_CONFIRM may have a result text filled into
// `board`.
const custom::EventName<platform::VariantMap> Task::TASK_COMPLETE{"taskComplete"};
const custom::EventName<platform::VariantMap> Task::SUDDEN_OCCUR{"suddenOccur"};
const custom::EventName<platform::VariantMap> Task::SUDDEN_CONFIRM{"suddenConfirm"};
const custom::EventName<platform::VariantMap> Task::SUDDEN_CANCEL{"suddenCancel"};

namespace {
ModuleInstance<Task> instance;
// Bumped when the module goes (a reset of the save): answers of jobs queued before then are dropped.
std::atomic<unsigned> generation{0};

constexpr int GOLD = 100101;
constexpr int WORMHOLE_TASK = 160101;

// Cause types.
constexpr int CAUSE_BASE = 110101;
constexpr int CAUSE_GAMBLING = 210202;
constexpr int CAUSE_BUTTON = 310101;
constexpr int CAUSE_STAGE_CLEAR = 320203;
constexpr int CAUSE_ITEM = 410101;
constexpr int CAUSE_BUILD = 410201;
constexpr int CAUSE_ROLE = 410301;
constexpr int CAUSE_BURIED = 410304;
constexpr int CAUSE_STAGE_ENTER = 430201;
constexpr int CAUSE_SCAN = 430203;
constexpr int CAUSE_TALENT = 510101;
constexpr int CAUSE_ACHIEVEMENT = 510201;
// These four reach fieldCheck() as its `type`, so one lookup serves entering, clearing, quitting
// and failing a field.
constexpr int CAUSE_FIELD_ENTER = 810101;
constexpr int CAUSE_FIELD_CLEAR = 810102;
constexpr int CAUSE_FIELD_QUIT = 810103;
constexpr int CAUSE_FIELD_FAILED = 810104;
constexpr int CAUSE_TOWER = 810201;
constexpr int CAUSE_EAT = 810202;
constexpr int CAUSE_KILL = 810401;

// Condition types.
constexpr int COND_TASK = 210101;
// These values belong to the `type` column of task_condition, a separate set from the cause types:
// 430203 is CAUSE_SCAN in task_cause but COND_FIELDS here.
constexpr int COND_ITEM = 410101;
constexpr int COND_FIELDS = 430203;
constexpr int COND_COUNTER = 510202;
// A counter id, not a condition type: COND_FIELDS reads this one counter, whatever the row's
// type_id says.
constexpr int FIELDS_COUNTER = 110202;

// For these events suddenAchieve() turns the percent in `num` into an amount before the popup is
// announced.
bool isPercentSudden(int tid) { return tid == 160304 || tid == 160305 || tid == 160306; }

// floor(have × percent / 100) without overflow, capped at INT_MAX.
int percentOf(int have, long long percent) {
    // The product is taken in 64 bits and the division drops the fraction: 7 held at 50 percent
    // gives 350 / 100 = 3. The cap matters for percents above 100, where the result can pass the
    // range of int.
    long long d = static_cast<long long>(have) * percent / 100;
    if (d < 0) return 0;
    return d > INT_MAX ? INT_MAX : static_cast<int>(d);
}
} // namespace

Task *Task::getInstance() { return instance.get(); }

void Task::destroyInstance() {
    // Bumped before the instance goes, so a listener or a queued answer that compares its number
    // from here on sees the change and leaves the module alone.
    ++generation;
    instance.destroy();
}

Task::Task() = default;

void Task::init() {
    db = DBConnector::shared();
    uid = User::getInstance()->getUID();
    upgradeStaticTables(db, {TABLE_TASK, TABLE_TASK_TYPE, TABLE_TASK_BUTTON, TABLE_TASK_CAUSE, TABLE_TASK_CONDITION,
                             TABLE_TASK_RESULT, TABLE_TASK_SUDDEN});
    upgradePlayerTables(db, {TABLE_USER_TASK, TABLE_USER_BUTTON});
    // Heard for as long as this task module lives: a later one registers its own.
    const unsigned made = generation;
    // Wraps a check as a listener tied to the generation at registration. Nothing here unregisters
    // the listeners, so one left from an earlier module must find the number changed and do
    // nothing; otherwise a single gain could run the same check several times. The call goes
    // through getInstance() and does not hold a pointer to this object.
    auto whileThisModule = [made](void (Task::*check)(int)) {
        return [made, check](const int &id) {
            if (made == generation) (Task::getInstance()->*check)(id);
        };
    };
    Item *items = Item::getInstance();
    // itemCheck() queues its match on the worker, so items granted by runResult() can lead to
    // further tasks without completing them inside the running completion.
    items->addListener(Item::GAIN, whileThisModule(&Task::itemCheck));
    items->addListener(Item::BUTTON_NEWS, whileThisModule(&Task::setBtnShowNew));
    Achievement::getInstance()->addListener(Achievement::TASK_CHECK, whileThisModule(&Task::counterCheck));
}

// ---- reads

VariantList Task::getCause(int tid) {
    return db->getAll("SELECT * FROM task_cause WHERE tid = ? ORDER BY id /* Task::getCause */", {tid}).asList();
}

VariantList Task::getCondition(int tid) {
    return db->getAll("SELECT * FROM task_condition WHERE tid = ? ORDER BY id /* Task::getCondition */", {tid})
        .asList();
}

VariantList Task::getResult(int tid) {
    return db->getAll("SELECT * FROM task_result WHERE tid = ? ORDER BY id /* Task::getResult */", {tid}).asList();
}

Variant Task::getSudden(int tid) {
    // An ordinary task has no task_sudden row and gets an empty map, so `sudden` is a map in the
    // task either way and its fields can be asked for without a test.
    Variant row = localized(db->getRow("SELECT * FROM task_sudden WHERE tid = ? LIMIT 1 /* Task::getSudden */", {tid}));
    if (!row.isMap()) return Variant(VariantMap{});
    if (!row.empty()) row.map()["item"] = Item::getInstance()->getItemByIID(row.get("iid").asInt());
    return row;
}

Variant Task::getTaskByTID(int tid) {
    Variant cached = getMem(tid);
    if (!cached.isNull()) return cached;
    Variant row = localized(db->getRow("SELECT * FROM task WHERE tid = ? LIMIT 1 /* Task::getTaskByTID */", {tid}));
    if (!row.isMap()) row = Variant(VariantMap{});
    VariantMap &m = row.map();
    m["cause"] = Variant(getCause(tid));
    m["condition"] = Variant(getCondition(tid));
    m["result"] = Variant(getResult(tid));
    m["sudden"] = getSudden(tid);
    // An id with no task row still gets its tid, as text, so a listener can tell which task the
    // map is for.
    if (!m.count("tid")) m["tid"] = Variant(std::to_string(tid));
    // The player's state in user_task is not part of the cached map, so recording or answering a
    // task does not make it stale.
    setMem(tid, row);
    return row;
}

// True for a row in any state: a sudden event that is waiting or was cancelled counts as existing
// too.
bool Task::isUserTaskExist(int tid) {
    return !db->getRow("SELECT tid FROM user_task WHERE uid = ? AND tid = ? LIMIT 1 /* Task::isUserTaskExist */",
                       {uid, tid})
                .empty();
}

bool Task::isMultiple(int tid) {
    return db->getOne("SELECT multiple FROM task WHERE tid = ? LIMIT 1 /* Task::isMultiple */", {tid}).asInt() != 0;
}

// ---- completing

bool Task::conditionsHold(int tid, bool multiple) {
    int complete =
        db->getOne("SELECT complete FROM user_task WHERE uid = ? AND tid = ? LIMIT 1 /* Task::checkCondition */",
                   {uid, tid})
            .asInt();
    // This stops a one-time task whose `complete` is 1, which is a confirmed sudden event. An
    // ordinary task done before has 0 and passes, so callers must rule it out with
    // isUserTaskExist() or let record() refuse it.
    if (!multiple && complete == 1) return false;
    Variant rows = db->getAll(
        "SELECT type, type_id, num FROM task_condition WHERE tid = ? ORDER BY id /* Task::checkCondition */", {tid});
    // Every condition row must hold. The first that fails ends the check, and a task with no rows
    // may complete.
    for (const Variant &row : rows.asList()) {
        int type = row.get("type").asInt();
        int typeId = row.get("type_id").asInt();
        long long num = row.get("num").asInt64();
        auto counter = [&](int cid) {
            return db
                ->getOne("SELECT amount FROM user_counter WHERE uid = ? AND cid = ? LIMIT 1 /* Task::checkCondition */",
                         {uid, cid})
                .asInt64();
        };
        bool holds = true;
        switch (type) {
        case COND_TASK:
            // The other task's row is enough, whatever its `complete` says, and `num` plays no
            // part.
            holds =
                !db->getRow("SELECT tid FROM user_task WHERE uid = ? AND tid = ? LIMIT 1 /* Task::checkCondition */",
                            {uid, typeId})
                     .empty();
            break;
        case COND_ITEM:
            // The amount held is compared and nothing is taken: a condition is a test, not a
            // price.
            holds = db->getOne("SELECT amount FROM user_item WHERE uid = ? AND iid = ? LIMIT 1 "
                               "/* Task::checkCondition */",
                               {uid, typeId})
                        .asInt64() >= num;
            break;
        case COND_FIELDS:
            holds = counter(FIELDS_COUNTER) >= num;
            break;
        case COND_COUNTER:
            holds = counter(typeId) >= num;
            break;
        // An unknown type leaves `holds` true, so such a row does not block its task.
        default:
            break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Task::checkCondition(int tid) { return conditionsHold(tid, isMultiple(tid)); }

bool Task::record(int tid, bool multiple) {
    // Inside the transaction the change count belongs to this statement, whatever other threads do.
    db::Transaction tx(db);
    // REPLACE gives a repeatable task a new date each time. INSERT OR IGNORE leaves an existing
    // row alone and reports no change, which is how a second completion of a one-time task is
    // noticed.
    const char *sql = multiple
                          ? "REPLACE INTO user_task (uid, tid, date, complete) VALUES (?, ?, ?, 0) /* Task::achieve */"
                          : "INSERT OR IGNORE INTO user_task (uid, tid, date, complete) VALUES (?, ?, ?, 0) "
                            "/* Task::achieve */";
    if (!db->query(sql, {uid, tid, User::getTimeDate(0)})) {
        tx.rollback();
        return false;
    }
    // A task recorded already is not a failure: nothing changed, so an outer change the check runs in stays whole.
    bool recorded = db->changes() == 1 || multiple;
    // The commit stands first so that it runs even when nothing was recorded. Swapped round, the
    // && would skip it for a task recorded already.
    return tx.commit() && recorded;
}

// Checks and records, but grants nothing and posts no event. completed() does both and calls
// record() directly, so a task taken through here gets its row without its results.
bool Task::achieveUncached(int tid) {
    bool multiple = isMultiple(tid);
    if (!conditionsHold(tid, multiple)) return false;
    return record(tid, multiple);
}

bool Task::achieve(int tid) { return achieveUncached(tid); }

bool Task::runResult(int tid) {
    EventBatch batch(db);
    Variant rows =
        db->getAll("SELECT type, type_id, num FROM task_result WHERE tid = ? ORDER BY id /* Task::runResult */", {tid});
    for (const Variant &row : rows.asList()) {
        int type = row.get("type").asInt();
        int id = row.get("type_id").asInt();
        int num = row.get("num").asInt();
        switch (type) {
        case RES_ITEM:
            // An item row with no number grants one: `num` 0 gives 1 item, `num` 5 gives 5.
            Item::getInstance()->userItemPlus(id, num == 0 ? 1 : num);
            break;
        case RES_PRODUCT_ADD:
            Item::getInstance()->addUserProduct(id);
            break;
        case RES_PRODUCT_DEL:
            Item::getInstance()->delUserProduct(id);
            break;
        case RES_BUILD:
            Building::getInstance()->addUserBuild(id);
            break;
        case RES_WORKER:
            Building::getInstance()->addUserWorker(id);
            break;
        case RES_ROLE:
            Role::getInstance()->train(id);
            break;
        case RES_SHOP:
            Item::getInstance()->shopItemShow(id);
            break;
        case RES_STAGE:
            Stage::getInstance()->addUserStage(id);
            break;
        case RES_TALENT:
            Talent::getInstance()->addTalent(id);
            break;
        case RES_ACHIEVEMENT:
            Achievement::getInstance()->addAchievement(id);
            break;
        case RES_BUTTON: // shown through getButtons()
        default:
            break;
        }
    }
    // The commit's result goes back to the caller: on false, completed() fails its own batch,
    // which holds the task's record as well.
    return batch.commit();
}

// Conditions are not tested again here, so callers pass tids that have qualified. A list that
// names a one-time task twice grants it once, since the second record() changes nothing. The
// result counts the tasks both recorded and granted.
int Task::completed(const std::vector<int> &tids) {
    int n = 0;
    for (int tid : tids) {
        // The task is recorded in the same change as its grants: a kill or a refused write between the two would
        // leave it done for ever with nothing granted. One recorded already (a second check that saw it open
        // too) grants nothing again.
        EventBatch batch(db);
        if (!record(tid, isMultiple(tid))) {
            batch.commit(); // nothing changed: an outer change this runs in stays whole
            continue;
        }
        // The completion's tips and board lines announce what was granted: a grant the save refused (a full
        // disk) announces nothing, and the task stays open.
        if (!runResult(tid) || !batch.commit()) {
            batch.fail();
            platform::log(platform::LogLevel::Warn, "task %d: its results could not be saved", tid);
            continue;
        }
        ++n;
        EventBatch::post(this, TASK_COMPLETE, getTaskByTID(tid).asMap());
    }
    return n;
}

std::vector<int> Task::tidsOf(int type, const std::string &match, const std::vector<Variant> &params) {
    // The type is bound first because its ? comes first in the statement. `match` must hold one ?
    // for each entry of `params`, in the same order.
    std::vector<Variant> bound{type};
    bound.insert(bound.end(), params.begin(), params.end());
    std::string sql = "SELECT DISTINCT tid FROM task_cause WHERE type = ?";
    // The brackets keep an OR inside the type filter. scanCheck(3) gives type = ? AND (type_id = 0
    // OR type_id = ?); without them, a type_id of 3 would match causes of other types too. `match`
    // goes into the SQL as it stands, so it must be a fixed fragment, with the values passed in
    // `params`.
    if (!match.empty()) sql += " AND (" + match + ")";
    sql += " ORDER BY tid ASC /* Task::check */";
    std::vector<int> tids;
    for (const Variant &row : db->getAll(sql, bound).asList())
        tids.push_back(row.get("tid").asInt());
    return tids;
}

bool Task::immediate(int type, const std::string &match, const std::vector<Variant> &params, bool lowestOnly) {
    // tidsOf() sorts ascending and completable() keeps that order, which makes the first entry the
    // lowest. Of tids 5, 7 and 9, with 5 done and 9 short of its target, 7 is left. With 7 and 9
    // both open, `lowestOnly` completes 7 and leaves 9 to a later check.
    std::vector<int> tids = tidsOf(type, match, params);
    std::vector<int> open = completable(tids);
    // The lowest task that can complete now: one done already, or one whose counter is still short, must not
    // hold back the ones after it.
    if (lowestOnly && open.size() > 1) open.resize(1);
    return completed(open) > 0;
}

// Whether the task may complete now; the completion itself (record and grants) is left to completed().
bool Task::canComplete(int tid) { return conditionsHold(tid, isMultiple(tid)); }

std::vector<int> Task::completable(const std::vector<int> &tids) {
    std::vector<int> open;
    for (int tid : tids) {
        bool multiple = isMultiple(tid);
        // A task done once is left out here, so a check that takes only the first one finds one still open.
        if ((multiple || !isUserTaskExist(tid)) && conditionsHold(tid, multiple)) open.push_back(tid);
    }
    return open;
}

void Task::backgroundMatch(int type, const std::string &match, std::vector<Variant> params) {
    // `match` and `params` are captured by copy, because the job runs after this call has returned
    // and its arguments are gone.
    background([this, type, match, params] { return completable(tidsOf(type, match, params)); });
}

void Task::background(std::function<std::vector<int>()> job) {
    // The two callbacks share this list: the job fills it and the second callback reads it. The
    // shared pointer keeps it alive for both after this method returns.
    auto tids = std::make_shared<std::vector<int>>();
    unsigned queuedIn = generation;
    platform::TaskPool::getInstance()->enqueueSerial([tids, job] { *tids = job(); },
                                                     [this, tids, queuedIn] {
                                                         // The generation is compared before the module is
                                                         // touched. Another check may have completed the same
                                                         // one-time task since the job searched; record()
                                                         // then refuses it, so it is not granted twice.
                                                         if (queuedIn == generation) completed(*tids);
                                                     });
}

// ---- checks that complete at once

bool Task::baseCheck() { return immediate(CAUSE_BASE, "", {}, true); }

// There is no type_id = 0 branch here, unlike in scanCheck(): a build cause has to name its
// building.
bool Task::buildCheck(int bid) { return immediate(CAUSE_BUILD, "type_id = ?", {bid}, false); }

// A type_id of 0 stands for any value, so scanCheck(3) finds the causes for 3 and those open to
// every n.
bool Task::scanCheck(int n) { return immediate(CAUSE_SCAN, "type_id = 0 OR type_id = ?", {n}, false); }

bool Task::talentCheck(int id) { return immediate(CAUSE_TALENT, "type_id = 0 OR type_id = ?", {id}, true); }

bool Task::acheivementCheck(int id) { return immediate(CAUSE_ACHIEVEMENT, "type_id = 0 OR type_id = ?", {id}, true); }

bool Task::fieldCheck(int fid, int type) { return immediate(type, "type_id = 0 OR type_id = ?", {fid}, false); }

bool Task::fieldEnterCheck(int fid) { return fieldCheck(fid, CAUSE_FIELD_ENTER); }

bool Task::fieldClearCheck(int fid) { return fieldCheck(fid, CAUSE_FIELD_CLEAR); }

bool Task::fieldQuitCheck(int fid) { return fieldCheck(fid, CAUSE_FIELD_QUIT); }

bool Task::fieldFailedCheck(int fid) { return fieldCheck(fid, CAUSE_FIELD_FAILED); }

bool Task::wormholeCheck() {
    // canComplete() can pass for a task recorded earlier, as an ordinary row has `complete` 0. If
    // the task is a one-time one, record() then refuses it and the result is false.
    if (!canComplete(WORMHOLE_TASK)) return false;
    return completed({WORMHOLE_TASK}) > 0;
}

// ---- checks on the background worker

void Task::gamblingCheck() { backgroundMatch(CAUSE_GAMBLING, "", {}); }

void Task::buttonCheck(int btid) {
    backgroundMatch(CAUSE_BUTTON, "type_id = ?", {btid});
    // The first touch of a button is kept; pressing it again leaves that time alone.
    DBSqlite *conn = db;
    // Taken at the press and not inside the job, so a wait in the queue does not shift the time.
    std::string now = User::getTimeDate(0);
    // Writes a date where no real one is kept: a missing row is inserted, a blank one or one reset
    // by setBtnShowNew() gets this time, and a row with a date stays as it is. The job uses the
    // copied connection pointer and does not go through `this`.
    platform::TaskPool::getInstance()->enqueueSerial([conn, btid, now] {
        conn->query("INSERT INTO user_button (btid, mdate) VALUES (?, ?) ON CONFLICT (btid) DO UPDATE SET "
                    "mdate = excluded.mdate WHERE mdate = '' OR mdate = '0000-00-00 00:00:00' /* Task::buttonCheck */",
                    {btid, now});
    });
}

void Task::counterCheck(int cid) {
    // Every achievement and talent on the counter (on any counter for 0) whose target it has reached, all at
    // once: the worker runs this after the increment that was queued before it.
    background([this, cid] {
        // Names the counter a condition row reads: the fixed FIELDS_COUNTER for COND_FIELDS, else
        // the row's type_id. This must agree with conditionsHold(), or tasks that have reached
        // their target would not be found.
        const std::string counterOf = "(CASE k.type WHEN " + std::to_string(COND_FIELDS) + " THEN " +
                                      std::to_string(FIELDS_COUNTER) + " ELSE k.type_id END)";
        // A task is picked when at least one of its counter conditions is reached. The NOT IN
        // leaves out tasks with a user_task row, repeatable ones included.
        std::string sql = "SELECT DISTINCT c.tid AS tid FROM task_cause c JOIN task_condition k ON k.tid = c.tid "
                          "WHERE c.type IN (?, ?) AND k.type IN (?, ?) AND (? = 0 OR ";
        // The same expression serves the filter on `cid` and the lookup of the amount. Where the
        // counter has no row the amount is NULL, the comparison is not true, and the task is left
        // out.
        sql += counterOf + " = ?) AND k.num <= (SELECT amount FROM user_counter WHERE uid = ? AND cid = ";
        sql += counterOf + ") AND c.tid NOT IN (SELECT tid FROM user_task WHERE uid = ?) ORDER BY c.tid ASC "
                           "/* Task::counterCheck */";
        // The values follow the ? marks in order: two cause types, two condition types, `cid`
        // twice (the test for 0, then the match) and `uid` twice (the counter, then the recorded
        // tasks).
        Variant rows =
            db->getAll(sql, {CAUSE_ACHIEVEMENT, CAUSE_TALENT, COND_COUNTER, COND_FIELDS, cid, cid, uid, uid});
        std::vector<int> tids;
        for (const Variant &row : rows.asList())
            tids.push_back(row.get("tid").asInt());
        // The query needs one reached condition, while a task may have several, so all are tested
        // here. With targets of 10 and 5 on two counters, amounts of 12 and 3 pass the query but
        // not this.
        return completable(tids);
    });
}

void Task::stageClearCheck(int sid) { backgroundMatch(CAUSE_STAGE_CLEAR, "type_id = ?", {sid}); }

void Task::itemCheck(int iid) { backgroundMatch(CAUSE_ITEM, "type_id = ?", {iid}); }

void Task::roleCheck(int rid) { backgroundMatch(CAUSE_ROLE, "type_id = ? OR type_id = 0", {rid}); }

void Task::buriedCheck(int rid) {
    background([this, rid] {
        // The hero's level straight from the catalogue: the job must not touch the heroes' memo cache.
        int level = db->getOne("SELECT level FROM role WHERE rid = ? LIMIT 1 /* Task::buriedCheck */", {rid}).asInt();
        // Causes of this type hold a hero level in type_id, not a hero id, which is why the level
        // is looked up first; 0 takes any level.
        return completable(tidsOf(CAUSE_BURIED, "type_id = ? OR type_id = 0", {level}));
    });
}

void Task::stageEnterCheck(int sid) { backgroundMatch(CAUSE_STAGE_ENTER, "type_id = ?", {sid}); }

void Task::eatCheck() { backgroundMatch(CAUSE_EAT, "", {}); }

void Task::towerCheck(int round) {
    background([this, round] {
        std::vector<int> done;
        for (int tid : tidsOf(CAUSE_TOWER, "", {})) {
            // The goal round is the task's first condition row.
            int goal = db->getOne("SELECT num FROM task_condition WHERE tid = ? ORDER BY id LIMIT 1 "
                                  "/* Task::towerCheck */",
                                  {tid})
                           .asInt();
            // The round is compared directly and conditionsHold() is not called, so further
            // condition rows have no say. With a goal of 10, round 12 completes the task and round
            // 9 does not.
            if (round >= goal && (isMultiple(tid) || !isUserTaskExist(tid))) done.push_back(tid);
        }
        return done;
    });
}

void Task::killEnemyCheck(int mid) {
    background([this, mid] {
        std::vector<int> done;
        // Ordered by cause id and not by tid: the scan below can stop early, so this order decides
        // which causes are still reached.
        Variant rows = db->getAll("SELECT tid, type_id FROM task_cause WHERE type = ? AND (type_id = ? OR type_id = 0) "
                                  "ORDER BY id /* Task::killEnemyCheck */",
                                  {CAUSE_KILL, mid});
        for (const Variant &row : rows.asList()) {
            int tid = row.get("tid").asInt();
            if (row.get("type_id").asInt() == mid) {
                // Killing the named monster is the whole deed: no conditions; a task already done ends the scan.
                if (!isMultiple(tid) && isUserTaskExist(tid)) break;
                done.push_back(tid);
            } else if (canComplete(tid)) {
                // A cause open to any monster does need its conditions. A one-time task recorded
                // before can still get into the list here; record() drops it in completed().
                done.push_back(tid);
            }
        }
        return done;
    });
}

// ---- buttons

std::vector<int> Task::getButtons() {
    // Buttons are derived from recorded tasks, not stored: each RES_BUTTON result row gives one,
    // which is why runResult() has nothing to do for that type. There is no DISTINCT, so a button
    // given by two recorded tasks is listed twice.
    Variant rows = db->getAll("SELECT r.type_id AS btid FROM task_result r WHERE r.type = ? AND r.tid IN "
                              "(SELECT tid FROM user_task WHERE uid = ?) ORDER BY r.id /* Task::getButtons */",
                              {RES_BUTTON, uid});
    buttons.clear();
    for (const Variant &row : rows.asList())
        buttons.push_back(row.get("btid").asInt());
    return buttons;
}

bool Task::BtnIsTouched(int btid) {
    // An empty date and the unset date both read as untouched.
    std::string mdate =
        db->getOne("SELECT mdate FROM user_button WHERE btid = ? LIMIT 1 /* Task::BtnIsTouched */", {btid}).asString();
    return !mdate.empty() && mdate != custom::LibDate::NOT_SET;
}

void Task::setBtnShowNew(int btid) {
    // This is an UPDATE, so a button with no row stays without one until buttonCheck() inserts it.
    // The date written here is one that buttonCheck() replaces, so the next press stamps the
    // button again.
    db->query("UPDATE user_button SET mdate = '0000-00-00 00:00:00' WHERE btid = ? /* Task::setBtnShowNew */", {btid});
}

// ---- sudden events

int Task::lastAnsweredType(long now, bool &tooSoon) {
    tooSoon = false;
    // The pause runs from the latest answer to a sudden event, so an earlier event with a higher id cannot cut it
    // short, and an ordinary task's reward taken meanwhile does not start it again.
    Variant row = db->getRow("SELECT t.tid AS tid, t.date AS date, s.type AS type FROM user_task t "
                             "JOIN task_sudden s ON s.tid = t.tid WHERE t.uid = ? AND t.complete IN (1, -1) "
                             "ORDER BY t.date DESC, t.tid DESC LIMIT 1 /* Task::suddenCheck */",
                             {uid});
    // With nothing answered yet the result is 4, which suddenCheck() follows with type 1, the
    // start of the cycle. A stored type outside 1 to 4 is turned into 4 below, with the same
    // effect.
    if (row.empty()) return 4;
    custom::LibDate answered;
    answered.set(row.get("date").asString(), "-", " ", ":");
    // The comparison is strict, so a new event is allowed from the very moment the pause ends.
    if (now < answered.when + SUDDEN_PAUSE) tooSoon = true;
    int type = row.get("type").asInt();
    return type >= 1 && type <= 4 ? type : 4;
}

int Task::suddenCheck() {
    bool tooSoon = false;
    int t = lastAnsweredType(static_cast<long>(platform::Clock::now()), tooSoon);
    if (tooSoon) return 0;
    platform::Random &random = platform::Random::shared();
    // Up to four tries walk through the types: one with no events left is put in `t`, and the next
    // try goes on from there. After an answer of type 2 with type 3 empty, the second try looks at
    // type 4, or at 1 if the draw skips it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int type = 1;
        if (t != 4) {
            type = t + 1;
            // About three times in ten type 4 is passed over and the cycle starts again at 1.
            if (type == 4 && random.uniform01() < 0.3f) type = 1;
        }
        // Confirmed events are left out, repeatable ones too. One that was cancelled or still
        // waits for its answer can be drawn again.
        Variant rows = db->getAll("SELECT tid, weight FROM task_sudden WHERE type = ? AND tid NOT IN "
                                  "(SELECT tid FROM user_task WHERE uid = ? AND complete = 1) ORDER BY tid ASC "
                                  "/* Task::suddenCheck */",
                                  {type, uid});
        const VariantList &list = rows.asList();
        if (list.empty()) {
            t = type;
            continue;
        }
        // Summed in 64 bits, then capped to fit the draw. Negative weights count as 0 here and in
        // the loop below; the two must treat them alike, or the draw and the running sum would no
        // longer match.
        long long total = 0;
        for (const Variant &row : list)
            total += std::max(0, row.get("weight").asInt());
        int d = random.uniformInt(0, static_cast<int>(std::min<long long>(total, INT_MAX)));
        // The first event is the answer when no running sum exceeds the draw, as when all weights
        // are 0.
        int tid = list.front().get("tid").asInt();
        long long running = 0;
        for (const Variant &row : list) {
            // With weights 10, 30 and 60 and a draw of 35, the sum goes to 10 and then 40; 35 < 40
            // picks the second event.
            running += std::max(0, row.get("weight").asInt());
            if (d < running) {
                tid = row.get("tid").asInt();
                break;
            }
        }
        // If the drawn event cannot be opened, the check ends with 0 and no other event is tried.
        return suddenAchieve(tid) ? tid : 0;
    }
    return 0;
}

// Opens the event and leaves the results to suddenConfirm(). Writing `complete` 0 also reopens one
// that was cancelled before, as both answers look for a row with 0.
bool Task::suddenAchieve(int tid) {
    bool multiple = isMultiple(tid);
    if (!conditionsHold(tid, multiple)) return false;
    if (!multiple && !db->getRow("SELECT tid FROM user_task WHERE uid = ? AND tid = ? AND complete = 1 LIMIT 1 "
                                 "/* Task::suddenAchieve */",
                                 {uid, tid})
                          .empty())
        return false;
    // Recorded first: the popup only comes up for an event the save knows is waiting for an answer.
    if (!db->query("REPLACE INTO user_task (uid, tid, date, complete) VALUES (?, ?, ?, 0) /* Task::suddenAchieve */",
                   {uid, tid, User::getTimeDate(0)}))
        return false;
    Variant task = getTaskByTID(tid);
    if (isPercentSudden(tid)) {
        VariantMap &sudden = task.map()["sudden"].map();
        int have = Item::getInstance()->getUserItemAmountByIID(sudden["iid"].asInt());
        // The popup gets an amount in place of the percent: 30 percent of 250 held is announced as
        // 75. suddenConfirm() works out its own amount from what is held at that time.
        sudden["num"] = Variant(percentOf(have, sudden["num"].asInt64()));
    }
    EventBatch::post(this, SUDDEN_OCCUR, task.asMap());
    return true;
}

bool Task::suddenConfirm(int tid) {
    Variant task = getTaskByTID(tid);
    VariantMap &m = task.map();
    const Variant &sudden = m["sudden"];
    int iid = sudden.get("iid").asInt();
    long long num = sudden.get("num").asInt64();
    Item *items = Item::getInstance();
    // Tested before anything is written, so a refusal here leaves the event waiting for its
    // answer. An event without an item skips the test.
    if (iid > 0 && items->getUserItemAmountByIID(iid) < num) return false;

    std::string text;
    {
        // The answer and its effects share this batch. The block ends it before SUDDEN_CONFIRM is
        // posted.
        EventBatch batch(db);
        // Only an event still waiting for its answer is confirmed, so a second confirm grants nothing.
        if (!db->query("UPDATE user_task SET complete = 1, date = ? WHERE uid = ? AND tid = ? AND complete = 0 "
                       "/* Task::suddenConfirm */",
                       {User::getTimeDate(0), uid, tid}) ||
            db->changes() != 1) {
            batch.fail();
            return false;
        }
        runResult(tid);
        std::string gold = items->getItemByIID(GOLD).get("name").asString();
        std::string item = iid > 0 ? items->getItemByIID(iid).get("name").asString() : "";
        // Counted after runResult(), so any of this item granted there is part of the amount the
        // percent is taken from. With 40 held and `num` 25, d is 10.
        int d = iid > 0 ? percentOf(items->getUserItemAmountByIID(iid), num) : 0;
        platform::Random &random = platform::Random::shared();
        Lang *lang = Lang::getInstance();
        switch (tid) {
        case 160301:
            Crusade::getInstance()->scan(random.uniformInt(0, 25), random.uniformInt(0, 25));
            break;
        case 160302:
        case 160303: {
            int sold = items->sell(iid, d).count();
            // The text uses the count sell() reports, not d, and the product is taken in 64 bits
            // because price times count can pass the range of int.
            long long earned = static_cast<long long>(items->getItemByIID(iid).get("price").asInt()) * sold;
            text = custom::formatText(lang->getWord(text::SUDDEN_SOLD),
                                      {item, static_cast<std::int64_t>(sold), gold, static_cast<std::int64_t>(earned)});
            break;
        }
        case 160304:
        case 160305:
            // Even odds: d is either added or taken away, so 40 held with d at 10 ends as 50 or
            // 30.
            if (random.uniform01() < 0.5f) {
                items->userItemPlus(iid, d);
                text = custom::formatText(lang->getWord(text::SUDDEN_MORE_BACK),
                                          {item, item, static_cast<std::int64_t>(d)});
            } else {
                items->userItemReduce(iid, d);
                text = custom::formatText(lang->getWord(text::SUDDEN_NEVER_BACK),
                                          {item, item, static_cast<std::int64_t>(d)});
            }
            break;
        case 160306:
            if (random.uniform01() < 0.5f) {
                items->userItemPlus(iid, d);
                // The win is counted before gamblingCheck() queues its search. Keep this order,
                // since gambling tasks may have conditions on a counter.
                Achievement::getInstance()->count(110303, 1);
                gamblingCheck();
                text = custom::formatText(lang->getWord(text::SUDDEN_WON), {gold, static_cast<std::int64_t>(d)});
            } else {
                items->userItemReduce(iid, d);
                text = custom::formatText(lang->getWord(text::SUDDEN_LOST), {gold, static_cast<std::int64_t>(d)});
            }
            break;
        default:
            break;
        }
        if (!batch.commit()) return false;
    }
    // A `board` text from the task's own row wins; the line built above fills it when that is
    // empty. For 160301 and for events without a case of their own, the built text is empty too.
    if (m["board"].asString().empty()) m["board"] = Variant(text);
    EventBatch::post(this, SUDDEN_CONFIRM, task.asMap());
    return true;
}

void Task::suddenCancel(int tid) {
    // The test for `complete` = 0 keeps a confirmed event from turning into a cancelled one. The
    // new date matters as well: lastAnsweredType() runs the pause from it, so a refusal delays the
    // next event just as a confirmation does.
    db->query("UPDATE user_task SET complete = -1, date = ? WHERE uid = ? AND tid = ? AND complete = 0 "
              "/* Task::suddenCancel */",
              {User::getTimeDate(0), uid, tid});
    EventBatch::post(this, SUDDEN_CANCEL, getTaskByTID(tid).asMap());
}

} // namespace data
