// What the expedition carries: the pack of items (limited by space), the carriage of heroes (limited by head
// count and by the living heroes) and the spoils that fights and shelters leave for the party to pick up.
#include "Classes/core/TextFormat.h"
#include "Classes/data/Crusade.h"

#include "Classes/data/Amounts.h"
#include "Classes/data/EventBatch.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Role.h"
#include "Classes/data/TextIds.h"
#include "Classes/db/DBSqlite.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

namespace data {

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

namespace {
std::string num(long long v) { return std::to_string(v); }
} // namespace

bool Crusade::isSupply(int iid) const {
    return std::find(supplyItems.begin(), supplyItems.end(), iid) != supplyItems.end();
}

// Room an item takes in the pack: currencies and tools (space below 0) take none, like the free keys.
int Crusade::itemSpace(int iid) { return std::max(0, Item::getInstance()->getItemByIID(iid).get("space").asInt()); }

bool Crusade::goesHomeAlways(int iid) { return Item::getInstance()->getItemByIID(iid).get("space").asInt() == 0; }

// One statement adds to the row of `table` (creating it) and never lets the amount pass INT_MAX.
bool Crusade::addAmount(const std::string &table, int iid, long long change, bool capped) {
    const std::string total = "amount + " + num(change);
    const std::string update = capped ? "SET amount = MIN(" + total + ", " + num(INT_MAX) + ")"
                                      : "SET amount = " + total + " WHERE " + total + " <= " + num(INT_MAX);
    return db->query("INSERT INTO " + table + " (uid, iid, amount) VALUES (" + uidText + ", " + num(iid) + ", " +
                     num(std::max(0LL, change)) + ") ON CONFLICT (uid, iid) DO UPDATE " + update) &&
           db->changes() > 0;
}

VariantList Crusade::packRows() {
    return db->getAll("SELECT * FROM user_crusade_package WHERE uid = " + uidText + " ORDER BY rowid").asList();
}

bool Crusade::writePackage(int iid, long long change) {
    return addAmount(TABLE_USER_CRUSADE_PACKAGE, iid, change, false);
}

bool Crusade::writeDrop(int iid, long long change) { return addAmount(TABLE_USER_CRUSADE_DROP, iid, change, false); }

void Crusade::notifyPackage(int iid, int change) {
    Variant payload = Item::getInstance()->getItemByIID(iid);
    payload.map()["amount"] = Item::getInstance()->getUserItemAmountByIID(iid);
    payload.map()["change"] = change;
    EventBatch::post(this, PACKAGE_CHANGE, payload);
}

void Crusade::notifyCarriage(int rid, int change) {
    Variant payload = Role::getInstance()->getRoleByRID(rid);
    payload.map()["amount"] = Role::getInstance()->getUserRoleAmountByRID(rid);
    payload.map()["change"] = change;
    EventBatch::post(this, CARRIAGE_CHANGE, payload);
}

// ---- Pack ------------------------------------------------------------------------------------------------

int Crusade::getPackageTotal() { return Item::getInstance()->getPackage(); }

int Crusade::getPackageSpace() {
    return db
        ->getOne("SELECT COALESCE(SUM(MAX(i.space, 0) * p.amount), 0) FROM user_crusade_package AS p "
                 "JOIN item AS i ON i.iid = p.iid WHERE p.uid = " +
                 uidText)
        .asInt();
}

int Crusade::getPackageSpace(int iid) { return itemSpace(iid) * getPackageCurrent(iid); }

int Crusade::getPackageCurrent() {
    return db->getOne("SELECT COALESCE(SUM(amount), 0) FROM user_crusade_package WHERE uid = " + uidText).asInt();
}

int Crusade::getPackageCurrent(int iid) {
    return db
        ->getOne("SELECT amount FROM user_crusade_package WHERE uid = " + uidText + " AND iid = " + num(iid) +
                 " LIMIT 1")
        .asInt();
}

Variant Crusade::getPackage() {
    VariantList supplies;
    for (int iid : supplyItems) {
        if (Item::getInstance()->getUserItemAmountByIID(iid) <= 0) continue;
        Variant item = Item::getInstance()->getItemByIID(iid);
        item.map()["current"] = getPackageCurrent(iid);
        supplies.push_back(item);
    }
    return supplies;
}

Variant Crusade::getPackage(bool) {
    VariantList pack;
    for (const Variant &row : packRows()) {
        Variant item = Item::getInstance()->getItemByIID(row.get("iid").asInt());
        item.map()["iid"] = row.get("iid");
        item.map()["current"] = row.get("amount").asInt();
        pack.push_back(item);
    }
    return pack;
}

int Crusade::packageInByPickup(int iid, int n) {
    if (n <= 0) return -1;
    if (static_cast<long long>(getPackageTotal()) < static_cast<long long>(n) * itemSpace(iid) + getPackageSpace())
        return 2;
    EventBatch batch(db);
    if (!writePackage(iid, n)) {
        batch.fail();
        return -1;
    }
    notifyPackage(iid, n);
    if (!batch.commit()) return -1;
    if (iid == FOOD_IID) food = static_cast<float>(getPackageCurrent(FOOD_IID));
    return 0;
}

int Crusade::packageIn(int iid, int n) {
    // Under way the supplies have left the manor: a row added now would be goods both at home and in the pack.
    if (isDeparted()) return 1;
    const int home = Item::getInstance()->getUserItemAmountByIID(iid);
    const int loaded = getPackageCurrent(iid);
    // Loading reserves manor stock; a stock that fell below what is loaded has nothing left to reserve.
    if (home <= loaded) return 1;
    return packageInByPickup(iid, std::min(n, home - loaded));
}

int Crusade::packageOut(int iid, int n) {
    const long long k = std::llabs(static_cast<long long>(n));
    if (getPackageCurrent(iid) - k < 0) return 3;
    if (k == 0) return 0;
    EventBatch batch(db);
    if (!writePackage(iid, -k)) {
        batch.fail();
        return -1;
    }
    notifyPackage(iid, static_cast<int>(-k));
    if (!batch.commit()) return -1;
    if (iid == FOOD_IID) food = std::min(food, static_cast<float>(getPackageCurrent(FOOD_IID)));
    return 0;
}

void Crusade::packageDelivery() {
    Item *items = Item::getInstance();
    EventBatch batch(db);
    for (const Variant &row : packRows()) {
        const int iid = row.get("iid").asInt();
        if (!isSupply(iid)) continue;
        const int loaded = row.get("amount").asInt();
        const int home = items->getUserItemAmountByIID(iid);
        // The manor may have used some of what was loaded (workers eat, goods were sold): take only what is there.
        if (loaded > home && packageOut(iid, loaded - home) != 0) {
            batch.fail();
            return;
        }
        const int leaving = std::min(loaded, home);
        if (leaving > 0 && items->userItemReduce(iid, leaving) != 1) {
            batch.fail();
            return;
        }
    }
    batch.commit();
    food = static_cast<float>(getPackageCurrent(FOOD_IID));
}

std::string Crusade::takePackageHome() {
    Item *items = Item::getInstance();
    std::string line;
    std::vector<int> keep;
    int listed = 0;
    for (const Variant &row : packRows()) {
        const int iid = row.get("iid").asInt();
        const int amount = row.get("amount").asInt();
        if (amount == 0) continue;
        // A failed write inside userItemPlus spoils the enclosing change, so nothing comes home twice. A stock
        // that is full (it would pass the largest amount) refuses without failing: those goods stay in the pack.
        if (!items->userItemPlus(iid, amount)) {
            keep.push_back(iid);
            continue;
        }
        line += amountText(items->getItemByIID(iid).get("name").asString(), amount) + " ";
        if (++listed % 4 == 0) line += "\n";
    }
    keep.insert(keep.end(), supplyItems.begin(), supplyItems.end());
    std::string supplies;
    for (int iid : keep)
        supplies += (supplies.empty() ? "" : ", ") + num(iid);
    db->query("DELETE FROM user_crusade_package WHERE uid = " + uidText + " AND iid NOT IN (" + supplies + ")");
    return line;
}

void Crusade::packageTake() {
    std::string line;
    {
        EventBatch batch(db);
        line = takePackageHome();
        if (!batch.commit()) return;
    }
    if (!line.empty()) postBoard(custom::formatText(Lang::getInstance()->getWord(text::BROUGHT_HOME), {line}));
}

Variant Crusade::packageLose() {
    VariantList lost;
    EventBatch batch(db);
    for (const Variant &row : packRows()) {
        const int iid = row.get("iid").asInt();
        const int amount = row.get("amount").asInt();
        if (!goesHomeAlways(iid)) {
            Variant item = Item::getInstance()->getItemByIID(iid);
            item.map()["amount"] = amount;
            lost.push_back(item);
        } else if (amount > 0) {
            Item::getInstance()->userItemPlus(iid, amount);
        }
    }
    db->query("DELETE FROM user_crusade_package WHERE uid = " + uidText);
    batch.commit();
    return lost;
}

// ---- Carriage --------------------------------------------------------------------------------------------

int Crusade::getCarriageTotal() { return Item::getInstance()->getCarriage(); }

int Crusade::getCarriageCurrent() {
    return db->getOne("SELECT COALESCE(SUM(amount), 0) FROM user_crusade_carriage WHERE uid = " + uidText).asInt();
}

int Crusade::getCarriageCurrent(int rid) {
    return db
        ->getOne("SELECT amount FROM user_crusade_carriage WHERE uid = " + uidText + " AND rid = " + num(rid) +
                 " LIMIT 1")
        .asInt();
}

Variant Crusade::getCarriage() {
    VariantList party;
    std::set<int> living;
    for (const Variant &hero : Role::getInstance()->getUserRoles().asList()) {
        const int rid = hero.get("rid").asInt();
        const int alive = hero.get("amount").asInt();
        int current = getCarriageCurrent(rid);
        if (alive < current && carriageOut(rid, current - alive) == 0) current = alive;
        living.insert(rid);
        Variant row = hero;
        row.map()["current"] = current;
        party.push_back(row);
    }
    // A kind with no living hero left cannot ride along either.
    for (const Variant &row : getCarriage(true).asList()) {
        const int rid = row.get("rid").asInt();
        const int current = row.get("current").asInt();
        if (current > 0 && !living.count(rid)) carriageOut(rid, current);
    }
    return party;
}

Variant Crusade::getCarriage(bool) {
    VariantList rows;
    for (const Variant &row :
         db->getAll("SELECT * FROM user_crusade_carriage WHERE uid = " + uidText + " ORDER BY rowid").asList()) {
        Variant hero = Role::getInstance()->getRoleByRID(row.get("rid").asInt());
        hero.map()["rid"] = row.get("rid");
        hero.map()["current"] = row.get("amount").asInt();
        rows.push_back(hero);
    }
    return rows;
}

int Crusade::carriageIn(int rid, int n) {
    if (n <= 0) return -1;
    // Under way the carriage is the party on the map: a hero added now would join it at home.
    if (isDeparted()) return 1;
    const int alive = Role::getInstance()->getUserRoleAmountByRID(rid);
    const int current = getCarriageCurrent(rid);
    if (alive < current + n) return 1;
    if (getCarriageTotal() < getCarriageCurrent() + n) return 2;
    EventBatch batch(db);
    if (!db->query("INSERT INTO user_crusade_carriage (uid, rid, amount) VALUES (" + uidText + ", " + num(rid) + ", " +
                   num(n) + ") ON CONFLICT (uid, rid) DO UPDATE SET amount = amount + " + num(n))) {
        batch.fail();
        return -1;
    }
    notifyCarriage(rid, n);
    return batch.commit() ? 0 : -1;
}

int Crusade::carriageOut(int rid, int n) {
    const long long k = std::llabs(static_cast<long long>(n));
    const long long left = getCarriageCurrent(rid) - k;
    if (left < 0) return 1;
    // Under way the carriage is the party on the map: it lets go only of heroes no longer alive (fallen in a
    // fight, or trained into another kind), never of one who is still out there fighting.
    if (isDeparted() && left < Role::getInstance()->getUserRoleAmountByRID(rid)) return 1;
    EventBatch batch(db);
    if (!db->query("UPDATE user_crusade_carriage SET amount = amount - " + num(k) + " WHERE uid = " + uidText +
                   " AND rid = " + num(rid))) {
        batch.fail();
        return 1;
    }
    notifyCarriage(rid, static_cast<int>(-k));
    return batch.commit() ? 0 : 1;
}

// ---- Spoils ----------------------------------------------------------------------------------------------

void Crusade::drop(int iid, int amount) {
    if (amount <= 0) return;
    // Spoils found on the way: a pile already at the largest amount keeps what it holds.
    addAmount(TABLE_USER_CRUSADE_DROP, iid, amount, true);
}

Variant Crusade::getDrops() {
    VariantList drops;
    for (const Variant &row :
         db->getAll("SELECT * FROM user_crusade_drop WHERE uid = " + uidText + " AND amount > 0 ORDER BY rowid")
             .asList()) {
        Variant item = Item::getInstance()->getItemByIID(row.get("iid").asInt());
        item.map()["iid"] = row.get("iid");
        item.map()["amount"] = row.get("amount").asInt();
        drops.push_back(item);
    }
    return drops;
}

void Crusade::dropsClear() { db->query("DELETE FROM user_crusade_drop"); }

int Crusade::dropToPackage(int iid, int n) {
    if (n <= 0) return -1;
    const int spoils = db->getOne("SELECT amount FROM user_crusade_drop WHERE uid = " + uidText +
                                  " AND iid = " + num(iid) + " LIMIT 1")
                           .asInt();
    if (spoils < n) return 3;
    EventBatch batch(db);
    const int code = packageInByPickup(iid, n);
    if (code != 0) {
        batch.fail();
        return code;
    }
    if (!writeDrop(iid, -static_cast<long long>(n))) {
        batch.fail();
        return -1;
    }
    return batch.commit() ? 0 : -1;
}

int Crusade::packageToDrop(int iid, int n) {
    if (n <= 0) return -1;
    EventBatch batch(db);
    const int code = packageOut(iid, n);
    if (code != 0) {
        batch.fail();
        return code;
    }
    if (!writeDrop(iid, n)) {
        batch.fail();
        return -1;
    }
    return batch.commit() ? 0 : -1;
}

} // namespace data
