// Buildings, workers, the gain settled from real time and manual gathering.
#include "Classes/data/Buiding.h"

#include "Classes/data/LessonIds.h"
#include "Classes/data/ModuleInstance.h"

#include "Classes/core/LibDate.h"
#include "Classes/data/ButtonIds.h"
#include "Classes/data/EventBatch.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Localized.h"
#include "Classes/data/Task.h"
#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace data {

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

// Keeps the player's buildings and assigned workers in the database and turns elapsed time and
// manual gathering into items. Catalogue rows are read once and memoised with their costs, workers
// and gains nested inside, and the player's lists are built by joining them to the player's own
// rows. The larger changes, build, gain and gather, each run in one EventBatch that holds the
// stock changes made through Item, the table writes and the event for listeners, and a failed step
// keeps the batch from being committed. Stock, worker counts and costs are checked before anything
// is taken. init must run first, since every query uses its connection and player id.
const custom::EventName<platform::VariantMap> Building::BUILD{"buildingBuild"};
const custom::EventName<> Building::WORKER_CHANGE{"workerChange"};
const custom::EventName<platform::VariantList> Building::EVENT_GATHER{"eventGather"};
// Carries a map keyed by item id, each entry with the net amount of this settlement and the stock
// after it.
const custom::EventName<platform::VariantMap> Building::GAIN{"userBuidingGain"};

namespace {
ModuleInstance<Building> instance;

// An mdate equal to this marks a building the player has not yet tried to build; getUserBuildList
// flags such rows as new.
const char *const NOT_SET = custom::LibDate::NOT_SET;
// The housing is one user_build row whose bid climbs through this range, so queries for it match
// the range and not a single id. The upper end must agree with the CASE in userBuildPlus.
const std::string SUPPORT_RANGE = "bid BETWEEN 110101 AND 110138";

// Reads through a const map, so asking for an absent key adds no entry, as operator[] would.
int intOf(const VariantMap &row, const std::string &key) { return platform::lookup(row, key).asInt(); }
} // namespace

Building *Building::getInstance() { return instance.get(); }

void Building::destroyInstance() { instance.destroy(); }

Building::Building() = default;
Building::~Building() = default;

void Building::init() {
    uid = User::getInstance()->getUID();
    db = DBConnector::shared();
    upgradeStaticTables(db, {"building", "build", "worker", "worker_gain"});
    upgradePlayerTables(db, {"user_build", "user_worker", "user_gain"});
}

// ---- catalogue ----

VariantList Building::itemRowsWithAmount(const VariantList &rows) {
    VariantList out;
    Item *items = Item::getInstance();
    for (const Variant &row : rows) {
        // Each result is the item's catalogue row with the amount of the cost or gain row put in.
        // Other columns of the source row, such as bid or wid, are not carried over; the order is
        // kept.
        VariantMap item = items->getItemByIID(row.get("iid").asInt()).asMap();
        item["amount"] = row.get("amount").asInt();
        out.push_back(item);
    }
    return out;
}

VariantMap Building::getBuildingByBID(int bid) {
    Variant cached = getMem(bid);
    if (!cached.isNull()) return cached.asMap();
    VariantMap row = localized(db->getRow("SELECT * FROM building WHERE bid = ? LIMIT 1", {bid})).asMap();
    if (!row.empty()) {
        // The nested lists are added only for a building that exists, so an unknown id yields a
        // truly empty map, which build() tests for.
        row["build"] = getBuildByBID(bid);
        row["isSupport"] = isSupport(bid);
        row["workers"] = getWorkersByBID(bid);
    }
    // An unknown id is stored too, as an empty map.
    setMem(bid, Variant(row));
    return row;
}

VariantList Building::getBuildByBID(int bid) {
    return itemRowsWithAmount(db->getAll("SELECT * FROM build WHERE bid = ? ORDER BY rowid", {bid}).asList());
}

VariantList Building::getWorkersByBID(int bid) {
    VariantList rows = localized(db->getAll("SELECT * FROM worker WHERE bid = ? ORDER BY rowid", {bid})).asList();
    for (Variant &row : rows)
        row.map()["gain"] = getWorkerGainByWID(row.get("wid").asInt());
    return rows;
}

VariantList Building::getWorkerGainByWID(int wid) {
    // Kept like the building rows (the catalogue does not change while the game runs), under a key of its own.
    const std::string key = "gain" + std::to_string(wid);
    Variant cached = getMem(key);
    if (!cached.isNull()) return cached.get("gain").asList();
    // What is used up comes first, so that a settlement knows its limits before it makes anything.
    VariantList gains = itemRowsWithAmount(
        db->getAll("SELECT * FROM worker_gain WHERE wid = ? ORDER BY amount ASC, rowid", {wid}).asList());
    // The list is wrapped in a map under "gain", and the cached branch above unwraps it with the
    // same key.
    setMem(key, Variant(VariantMap{{"gain", gains}}));
    return gains;
}

// ---- the player's buildings and workers ----

int Building::getUserBuildAmountByBID(int bid) {
    return db->getOne("SELECT amount FROM user_build WHERE uid = ? AND bid = ? LIMIT 1", {uid, bid}).asInt();
}

int Building::getUserWorkerAmountByWID(int wid) {
    return db->getOne("SELECT amount FROM user_worker WHERE uid = ? AND wid = ? LIMIT 1", {uid, wid}).asInt();
}

VariantMap Building::getUserBuildByBID(int bid) {
    VariantMap row;
    // Any housing id finds the one housing row, so the bid in the result can differ from the one
    // asked for.
    if (isSupport(bid))
        row = db->getRow("SELECT * FROM user_build WHERE uid = ? AND " + SUPPORT_RANGE + " LIMIT 1", {uid}).asMap();
    else
        row = db->getRow("SELECT * FROM user_build WHERE uid = ? AND bid = ? LIMIT 1", {uid, bid}).asMap();
    // Housing is left out because it can be raised many times; any other building is complete once
    // it has been built.
    if (!isSupport(bid) && intOf(row, "amount") >= 1) row["complete"] = 1;
    return row;
}

VariantList Building::getUserBuildList() {
    // The housing sorts first, then buildings whose amount is not 1, then those built once; within
    // each group the newest unlock leads.
    VariantList rows = db->getAll("SELECT * FROM user_build WHERE uid = ? ORDER BY (NOT (" + SUPPORT_RANGE +
                                      ")) ASC, (amount = 1) ASC, cdate DESC, rowid DESC",
                                  {uid})
                           .asList();
    Item *items = Item::getInstance();
    for (Variant &row : rows) {
        VariantMap &r = row.map();
        int bid = intOf(r, "bid");
        // Bid and amount are taken now because the merge at the end of the loop overwrites every
        // key the catalogue row shares with the player's row.
        int amount = intOf(r, "amount");
        VariantMap building = getBuildingByBID(bid);
        if (r["mdate"].asString() == NOT_SET) r["new"] = 1;
        if ((!isSupport(bid) && amount >= 1) || amount == SUPPORT_MAX) r["complete"] = 1;
        // The shortage flag compares each cost with the stock at this moment, so a list already
        // fetched goes stale when the stock changes.
        for (Variant &entry : building["build"].list())
            entry.map()["shortage"] =
                items->getUserItemAmountByIID(entry.get("iid").asInt()) < entry.get("amount").asInt();
        for (const auto &[key, value] : building)
            r[key] = value;
    }
    return rows;
}

int Building::getWorkTotal() {
    return db->getOne("SELECT amount FROM user_build WHERE uid = ? AND " + SUPPORT_RANGE + " LIMIT 1", {uid}).asInt() *
           WORKERS_PER_LEVEL;
}

int Building::getWorkFree() {
    // COALESCE turns the sum of no rows into 0, so with nobody assigned the whole total is free.
    return getWorkTotal() - db->getOne("SELECT COALESCE(SUM(amount), 0) FROM user_worker WHERE uid = ?", {uid}).asInt();
}

// Owning the building halves the cycle: an elapsed time of 65 holds 3 cycles of 20 but 6 of 10.
int Building::getGainInterval() { return getUserBuildAmountByBID(FAST_GAIN_BUILDING) <= 0 ? 20 : 10; }

VariantMap Building::getUserGain() {
    VariantMap row = db->getRow("SELECT * FROM user_gain WHERE uid = ? LIMIT 1", {uid}).asMap();
    // The row is created on first use and read again so that the caller sees the column defaults.
    // gain() and gather() depend on this, because they only UPDATE the row.
    if (!row.count("uid")) {
        db->query("REPLACE INTO user_gain (uid) VALUES (?)", {uid});
        row = db->getRow("SELECT * FROM user_gain WHERE uid = ? LIMIT 1", {uid}).asMap();
    }
    return row;
}

VariantList Building::getUserGainList() {
    std::string built = db->getOne("SELECT GROUP_CONCAT(bid) FROM user_build WHERE uid = ?", {uid}).asString();
    VariantList joined =
        localized(db->getAll("SELECT * FROM user_worker u JOIN worker w ON u.wid = w.wid WHERE u.uid = ?", {uid}))
            .asList();
    // Sums are kept in 64 bits for each item over all worker kinds. Five workers making 3 and two
    // using 4 of the same item give 15 - 8 = 7.
    std::unordered_map<std::string, long long> totals;
    VariantList kept;
    for (Variant &row : joined) {
        VariantMap &r = row.map();
        int workers = intOf(r, "amount");
        VariantList gains = getWorkerGainByWID(intOf(r, "wid"));
        for (const Variant &g : gains) {
            std::string key = g.get("iid").asString();
            int a = g.get("amount").asInt();
            totals[key] += static_cast<long long>(a) * workers;
            // Gains come in ascending amount, so the last positive one wins and the row is keyed
            // by its largest output. A worker that only uses things up gets no key and later no
            // "gather" entry.
            if (a > 0) r["key"] = key;
        }
        r["gain"] = gains;
        if (built.find(r["bid"].asString()) != std::string::npos) kept.push_back(row);
    }
    Item *items = Item::getInstance();
    // A second pass is needed because the totals are complete only after every worker row has been
    // added.
    for (Variant &row : kept) {
        VariantMap &r = row.map();
        if (!r.count("key")) continue;
        std::string key = r["key"].asString();
        VariantMap item = items->getItemByIID(std::atoi(key.c_str())).asMap();
        item["amount"] = static_cast<int>(std::clamp<long long>(totals[key], INT_MIN, INT_MAX));
        r["gather"] = item;
    }
    return kept;
}

void Building::addUserBuild(int bid) {
    Task::getInstance()->setBtnShowNew(button::BUILD);
    // The housing's one row moves along its range as it grows: unlocking it again must not add a second row.
    std::string same = isSupport(bid) ? SUPPORT_RANGE : "bid = " + std::to_string(bid);
    // The check keeps an existing row from being replaced by one with amount 0. A new row is
    // written without an mdate, which leaves it to the column's default.
    if (db->getOne("SELECT COUNT(*) FROM user_build WHERE uid = ? AND " + same, {uid}).asInt() == 0)
        db->query("REPLACE INTO user_build (uid, bid, amount, cdate) VALUES (?, ?, 0, ?)",
                  {uid, bid, User::getTimeDate(0)});
}

void Building::addUserWorker(int wid) {
    if (db->getOne("SELECT COUNT(*) FROM user_worker WHERE uid = ? AND wid = ?", {uid, wid}).asInt() == 0)
        db->query("REPLACE INTO user_worker (uid, wid, amount, cdate) VALUES (?, ?, 0, ?)",
                  {uid, wid, User::getTimeDate(0)});
}

// ---- changes ----

Outcome Building::build(int bid) {
    VariantMap own = getUserBuildByBID(bid);
    // Stamping the row ends its "new" mark. This happens before the checks and outside the batch,
    // so it stays even when the build is refused.
    if (platform::lookup(own, "mdate").asString() == NOT_SET)
        db->query("UPDATE user_build SET mdate = ? WHERE uid = ? AND bid = ?", {User::getTimeDate(0), uid, bid});
    VariantMap building = getBuildingByBID(bid);
    // A building the player never unlocked has no row to raise.
    if (building.empty() || own.empty()) return Outcome::refused(reason::NOT_BUILDABLE);
    // Two different amounts decide here: for ordinary buildings the catalogue row's amount must be
    // 0, while for housing the player's own level must be below the maximum.
    bool support = isSupport(bid);
    // The housing at its top level cannot be raised any further.
    if ((intOf(building, "amount") != 0 && !support) || (support && intOf(own, "amount") >= SUPPORT_MAX))
        return Outcome::refused(reason::NOT_BUILDABLE);
    // The BUILD notice carries the cost by item id (what is paid) and the building.
    VariantMap result;
    result["code"] = 0;
    result["name"] = building["name"];
    result["data"] = VariantMap();
    Item *items = Item::getInstance();
    // This is a reference into the result, so filling the cost also fills the "data" part of the
    // BUILD notice.
    VariantMap &cost = result["data"].map();
    VariantList shortfall;
    for (const Variant &entry : building["build"].asList()) {
        int iid = entry.get("iid").asInt();
        int need = entry.get("amount").asInt();
        int d = items->getUserItemAmountByIID(iid) - need;
        // With 80 in stock and 50 needed, d is 30 and the cost is 50. With 30 in stock, d is -20,
        // the entry holds -20 and 20 are reported missing; such an entry is never paid, because
        // any shortfall refuses the build first.
        cost[std::to_string(iid)] = d < 0 ? d : need;
        if (d >= 0) continue;
        VariantMap missing = entry.asMap();
        missing["missing"] = -d;
        shortfall.push_back(missing);
    }
    // A refused build is no step done: the lesson keeps its finger until the player can pay.
    if (!shortfall.empty()) return Outcome::refused(reason::NOT_ENOUGH, std::move(shortfall));

    // The batch opens only after all checks have passed, so a refusal takes nothing. Payment,
    // lesson, new level and notice then succeed or fail together.
    EventBatch batch(db);
    bool ok = true;
    // The first payment that fails clears ok, which skips the remaining payments and every later
    // step.
    for (const auto &[iid, need] : cost)
        if (ok && need.asInt() > 0) ok = items->userItemReduce(std::atoi(iid.c_str()), need.asInt()) == 1;
    result["builddata"] = building;
    if (ok) tutorialAfterBuild(bid);
    ok = ok && userBuildPlus(bid);
    if (ok) EventBatch::post(this, BUILD, result);
    if (!ok) batch.fail();
    if (!ok || !batch.commit()) return Outcome::refused(reason::SAVE_FAILED);
    return Outcome::done(1);
}

void Building::tutorialAfterBuild(int bid) {
    Guid *guide = Guid::getInstance();
    // The id is the one the caller asked to build, not the one the housing row moves on to
    // afterwards. Buildings without a lesson of their own only report that something was built.
    switch (bid) {
    case 110102:
        guide->showGuid(lesson::HOUSING_SECOND);
        break;
    case 110103:
        guide->showGuid(lesson::HOUSING_THIRD);
        break;
    case 111201:
        guide->showGuid(lesson::ENERGY_WORKSHOP);
        break;
    case 111301:
        guide->showGuid(lesson::MINE);
        break;
    case 111701:
        guide->showGuid(lesson::RECRUIT);
        break;
    default:
        guide->updateGuidInfo(lesson_step::BUILT);
        break;
    }
}

bool Building::userBuildPlus(int bid) {
    std::string now = User::getTimeDate(0);
    bool support = isSupport(bid);
    bool ok;
    // Level and id rise in one statement, so they cannot drift apart: a row at 110105 moves to
    // 110106, while one at 110138 keeps its id.
    if (support)
        ok = db->query("UPDATE user_build SET amount = amount + 1, mdate = ?, "
                       "bid = CASE WHEN bid < 110138 THEN bid + 1 ELSE bid END "
                       "WHERE uid = ? AND " +
                           SUPPORT_RANGE + " /*building->userBuildPlus*/",
                       {now, uid});
    else
        ok = db->query("UPDATE user_build SET amount = amount + 1, mdate = ? WHERE uid = ? AND bid = ? "
                       "/*building->userBuildPlus*/",
                       {now, uid, bid});
    // A building the player never unlocked has no row to raise.
    if (!ok || db->changes() == 0) return false;
    // Tasks are checked against the first housing id, whatever id the row has climbed to.
    Task::getInstance()->buildCheck(support ? SUPPORT_FIRST : bid);
    // A higher housing level raises getWorkTotal, so listeners to the worker numbers must hear of
    // it.
    if (support) EventBatch::post(this, WORKER_CHANGE);
    return true;
}

int Building::workerPlus(int wid, int n) {
    // It is all or nothing: with 3 free workers a request for 5 changes nothing and returns 0.
    if (n <= 0 || getWorkFree() < n) return 0;
    std::string now = User::getTimeDate(0);
    bool ok;
    // A worker kind without a row gets one that starts at n; an existing row is raised.
    if (db->getOne("SELECT COUNT(*) FROM user_worker WHERE uid = ? AND wid = ?", {uid, wid}).asInt() > 0)
        ok = db->query("UPDATE user_worker SET amount = amount + ?, mdate = ? WHERE uid = ? AND wid = ? "
                       "/*building->workerPlus*/",
                       {n, now, uid, wid});
    else
        ok = db->query("REPLACE INTO user_worker (uid, wid, amount, mdate, cdate) VALUES (?, ?, ?, ?, ?)",
                       {uid, wid, n, now, now});
    if (!ok) return 0;
    EventBatch::post(this, WORKER_CHANGE);
    return 1;
}

int Building::workerReduce(int wid, int n) {
    // Asking for more than are assigned is refused outright, which keeps the amount from falling
    // below zero.
    if (n <= 0 || getUserWorkerAmountByWID(wid) < n) return 0;
    if (!db->query("UPDATE user_worker SET amount = amount - ?, mdate = ? WHERE uid = ? AND wid = ? "
                   "/*building->workerReduce*/",
                   {n, User::getTimeDate(0), uid, wid}))
        return 0;
    EventBatch::post(this, WORKER_CHANGE);
    return 1;
}

VariantMap Building::gain() {
    VariantMap result;
    // Fetching the clock first also makes sure that the row exists, since the update below must
    // change a row to count as success.
    VariantMap clock = getUserGain();
    long long now = platform::Clock::now();
    // A clock set back leaves the gain clock in the future: nothing is settled until time catches up.
    long long elapsed = now - platform::lookup(clock, "gain_expire").asInt64();
    if (elapsed <= 0) return result;
    Item *items = Item::getInstance();
    long long cap = items->getValidOutGainTime();
    // Time beyond the cap yields nothing, and only whole cycles count: 50 at an interval of 20
    // gives 2.
    long long cycles = std::min(elapsed, cap) / getGainInterval();
    // With no full cycle the clock is left alone, so short waits between calls add up until one is
    // complete.
    if (cycles <= 0) return result;

    EventBatch batch(db);
    // The clock moves in the same batch as the stock, so a settlement that fails can be made again
    // for the same time.
    bool ok = db->query("UPDATE user_gain SET gain_expire = ? WHERE uid = ?", {now, uid}) && db->changes() > 0;
    // Worker kinds are settled in rowid order, each against the stock the earlier ones left, so
    // one kind can use what another has just made.
    VariantList assignments =
        ok ? db->getAll("SELECT wid, amount FROM user_worker WHERE uid = ? AND amount > 0 ORDER BY rowid", {uid})
                 .asList()
           : VariantList();
    for (const Variant &assignment : assignments) {
        if (!ok) break;
        VariantList gains = getWorkerGainByWID(assignment.get("wid").asInt());
        // Five workers over 3 cycles give a multiplier of 15.
        long long m = assignment.get("amount").asInt64() * cycles;
        // The multiplier is first lowered to what every input allows, so no input is taken without output.
        for (const Variant &g : gains) {
            long long a = g.get("amount").asInt64();
            // With 20 in stock and 2 used per unit, the multiplier drops from 15 to 10. The
            // smallest limit among the inputs wins.
            if (a < 0) m = std::min(m, items->getUserItemAmountByIID(g.get("iid").asInt()) / -a);
        }
        if (m <= 0) continue;
        for (const Variant &g : gains) {
            int iid = g.get("iid").asInt();
            long long change = g.get("amount").asInt64() * m;
            int stock = items->getUserItemAmountByIID(iid);
            // A stock already near the top keeps what fits.
            if (change > 0) change = std::min<long long>(change, static_cast<long long>(INT_MAX) - stock);
            // A full stock leaves no room, so the item is passed over without a write or an entry
            // in the result.
            if (change == 0) continue;
            ok = change < 0 ? items->userItemReduce(iid, static_cast<int>(change)) == 1
                            : items->userItemPlus(iid, static_cast<int>(change));
            // This leaves only the inner loop; the check of ok at the top of the outer loop ends
            // the settlement.
            if (!ok) break;
            std::string key = std::to_string(iid);
            // Several worker kinds can touch the same item, so their changes are merged into one
            // net entry: 15 made and 8 used show as 7.
            auto found = result.find(key);
            if (found == result.end()) {
                VariantMap entry = g.asMap();
                entry["amount"] = static_cast<int>(change);
                found = result.emplace(key, Variant(entry)).first;
            } else {
                VariantMap &entry = found->second.map();
                entry["amount"] = static_cast<int>(entry["amount"].asInt64() + change);
            }
            // Read again after each change, so the entry ends with the stock left by the last one.
            found->second.map()["total"] = items->getUserItemAmountByIID(iid);
        }
    }
    if (ok)
        EventBatch::post(this, GAIN, result);
    else
        batch.fail();
    // A failed settlement returns an empty map, just as when nothing was due.
    if (!ok || !batch.commit()) return VariantMap();
    return result;
}

VariantList Building::gather() {
    // Called only for its side effect: it creates the row that the update below needs.
    getUserGain();
    EventBatch batch(db);
    bool ok = db->query("UPDATE user_gain SET gather_expire = ? WHERE uid = ?", {platform::Clock::now(), uid});
    Item *items = Item::getInstance();
    VariantList yields = ok ? items->getUserGather() : VariantList();
    platform::Random &random = platform::Random::shared();
    for (Variant &entry : yields) {
        if (!ok) break;
        VariantMap &e = entry.map();
        float u = random.uniform01();
        // The factor runs from 0.9 to 1.1 and the result is rounded up. For an amount of 10, u =
        // 0.25 gives 9.5 and so 10, while u = 0.75 gives 10.5 and so 11.
        int k = static_cast<int>(std::ceil(static_cast<float>(e["amount"].asInt()) * (0.9f + 0.2f * u)));
        int iid = intOf(e, "iid");
        // The rolled number replaces the base amount, so the event and the caller see what was
        // really added.
        e["amount"] = k;
        if (k > 0) ok = items->userItemPlus(iid, k);
        e["total"] = items->getUserItemAmountByIID(iid);
    }
    if (ok)
        EventBatch::post(this, EVENT_GATHER, yields);
    else
        batch.fail();
    // An empty list is returned on failure, so the caller never shows yields that were not saved.
    if (!ok || !batch.commit()) return VariantList();
    return yields;
}

} // namespace data
