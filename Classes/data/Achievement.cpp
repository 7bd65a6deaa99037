// Counters and achievements: increments written by the background worker, achievements granted by tasks.
#include "Classes/data/Achievement.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/data/EventBatch.h"
#include "Classes/data/Localized.h"
#include "Classes/data/Task.h"

#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Transaction.h"
#include "platform/tasks/TaskPool.h"

#include <map>

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

namespace data {

const std::string Achievement::TABLE_ACHIEVEMENT = "achievement";
const std::string Achievement::TABLE_USER_ACHIEVEMENT = "user_achievement";
const std::string Achievement::TABLE_COUNTER = "counter";
const std::string Achievement::TABLE_USER_COUNTER = "user_counter";
const std::string Achievement::TASK_CHECK = "counterTaskCheck";

namespace {
ModuleInstance<Achievement> instance;
} // namespace

Achievement *Achievement::getInstance() { return instance.get(); }

void Achievement::destroyInstance() { instance.destroy(); }

Achievement::Achievement() = default;

void Achievement::init() {
    db = DBConnector::getInstance()->open("", false, false);
    uid = User::getInstance()->getUID();
    upgradeStaticTables(db, {TABLE_ACHIEVEMENT});
    upgradePlayerTables(db, {TABLE_USER_ACHIEVEMENT});
    upgradeStaticTables(db, {TABLE_COUNTER});
    upgradePlayerTables(db, {TABLE_USER_COUNTER});
    addListener(TASK_CHECK, [](const custom::NamedEvent &event) {
        Task::getInstance()->counterCheck(static_cast<Variant *>(event.data)->asInt());
    });
}

void Achievement::count(int cid, int n) {
    if (n <= 0) return;
    // The job holds what it needs by value: the module may be gone (a reset) by the time it runs.
    DBSqlite *conn = db;
    int player = uid;
    std::string now = User::getTimeDate(0);
    platform::TaskPool::getInstance()->enqueueSerial([conn, player, cid, n, now] {
        // One statement, so two increments can never both create the row; the amount stops at INT_MAX.
        conn->query("INSERT INTO user_counter (uid, cid, amount, mdate, cdate) VALUES (?, ?, ?, "
                    "'0000-00-00 00:00:00', ?) ON CONFLICT (uid, cid) DO UPDATE SET "
                    "amount = MIN(amount + excluded.amount, 2147483647), mdate = excluded.cdate "
                    "/* Achievement::count */",
                    {player, cid, n, now});
    });
    // The achievements and talents of this counter are checked right after the increment, wherever it
    // happened: a counter that reaches its target grants them there and then.
    EventBatch::post(this, TASK_CHECK, EventBatch::Payload::Variant, Variant(cid));
}

int Achievement::getCounterAmountByCid(int cid) {
    return db
        ->getOne("SELECT amount FROM user_counter WHERE uid = ? AND cid = ? LIMIT 1 /* Achievement::getCounter */",
                 {uid, cid})
        .asInt();
}

Variant Achievement::getAchievementByAID(int aid) {
    Variant cached = getMem(aid);
    if (!cached.isNull()) return cached;
    Variant row = localized(
        db->getRow("SELECT * FROM achievement WHERE aid = ? LIMIT 1 /* Achievement::getAchievement */", {aid}));
    if (!row.isMap()) return Variant(VariantMap{});
    if (!row.empty()) setMem(aid, row);
    return row;
}

Variant Achievement::getUserAchievementByAID(int aid) {
    Variant row = db->getRow(
        "SELECT * FROM user_achievement WHERE uid = ? AND aid = ? LIMIT 1 /* Achievement::getUserAchievement */",
        {uid, aid});
    return row.isMap() ? row : Variant(VariantMap{});
}

bool Achievement::addAchievement(int aid) {
    if (!getUserAchievementByAID(aid).empty()) return false;
    // Inside one transaction the row count belongs to this insert, so two grants racing write one row.
    db::Transaction tx(db);
    if (!db->query("INSERT OR IGNORE INTO user_achievement (uid, aid, cdate) VALUES (?, ?, ?) "
                   "/* Achievement::addAchievement */",
                   {uid, aid, User::getTimeDate(0)})) {
        tx.rollback();
        return false;
    }
    // Granted already by a racing check: nothing changed, and an outer change this runs in stays whole.
    bool granted = db->changes() == 1;
    return tx.commit() && granted;
}

Variant Achievement::getUserAchievements() {
    VariantList list;
    std::map<int, int> counters;
    Variant rows =
        db->getAll("SELECT a.aid AS aid, u.uid AS uid FROM achievement a LEFT JOIN user_achievement u "
                   "ON u.aid = a.aid AND u.uid = ? ORDER BY a.aid ASC /* Achievement::getUserAchievements */",
                   {uid});
    for (const Variant &row : rows.asList()) {
        Variant entry = getAchievementByAID(row.get("aid").asInt());
        VariantMap &m = entry.map();
        m["complete"] = Variant(row.get("uid").asInt() > 0);
        int cid = m["cid"].asInt();
        if (cid > 0) {
            auto found = counters.find(cid);
            if (found == counters.end()) found = counters.emplace(cid, getCounterAmountByCid(cid)).first;
            m["isCounter"] = Variant(true);
            m["counter"] = Variant(found->second);
            m["total"] = m["condition"];
        }
        list.push_back(std::move(entry));
    }
    return Variant(std::move(list));
}

} // namespace data
