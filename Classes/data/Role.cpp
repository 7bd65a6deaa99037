// The hero catalogue and the player's alive and fallen heroes.
#include "Classes/data/Role.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/EventBatch.h"
#include "Classes/data/Item.h"
#include "Classes/data/Localized.h"
#include "Classes/data/Task.h"
#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"

#include <algorithm>

namespace data {

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

// Serves hero rows built from several catalogue tables, and moves the player's heroes between two
// counts in user_role: `amount` for the living and `dead` for the fallen. getRoleByRID() makes the
// full row once, with revival price, training needs and effect nested in it, and the lists and
// actions read from that. Training, burial and revival check first, then make their changes inside
// an EventBatch and report success only if it commits. Task checks run after the commit.
const custom::EventName<platform::VariantMap> Role::ROLE_TRAIN{"roleTrain"};
const custom::EventName<platform::Variant> Role::BURY{"roleBury"};

namespace {
ModuleInstance<Role> instance;

// Heroes whose training rows are being read on this thread: a hero that names itself (or a circle of heroes
// naming each other) as its requirement would otherwise recurse without end.
thread_local std::vector<int> rolesBeingRead;
} // namespace

Role *Role::getInstance() { return instance.get(); }

void Role::destoyInstance() { instance.destroy(); }

Role::Role() = default;
Role::~Role() = default;

// The uid is read once here and then used in the player queries, so User has to come up before
// this module.
void Role::init() {
    uid = User::getInstance()->getUID();
    db = DBConnector::shared();
    upgradeStaticTables(db, {"tavern", "role", "effect", "train", "effect_type"});
    upgradePlayerTables(db, {"user_role"});
}

// The price in units of REVIVE_ITEM; a level outside 1 to 6 gives 0.
int Role::revivePrice(int level) {
    switch (level) {
    case 1:
        return 5;
    case 2:
        return 20;
    case 3:
        return 50;
    case 4:
        return 100;
    case 5:
        return 150;
    case 6:
        return 200;
    default:
        return 0;
    }
}

Variant Role::getReviveItemByLevel(int level) {
    VariantMap item = Item::getInstance()->getItemByIID(REVIVE_ITEM).asMap();
    // Here `amount` is the price and not what the player owns; revive() reads it back from the
    // hero's row.
    item["amount"] = revivePrice(level);
    return item;
}

Variant Role::getSkillEffectByEID(int eid) {
    return localized(
        db->getRow("SELECT * FROM effect e JOIN effect_type t ON e.type = t.etid WHERE e.eid = ? LIMIT 1", {eid}));
}

// Sorts the needs by type: 10 names a hero to be promoted from, 1 an item with its amount, and
// other types are passed over. `items` is there even when empty, as train() walks it without a
// check; `role` is there only when a hero is required. Of several type 10 rows the last one
// stands.
Variant Role::getTrainByRID(int rid) {
    VariantMap result;
    result["items"] = VariantList();
    VariantList rows = db->getAll("SELECT * FROM train WHERE rid = ? ORDER BY rowid", {rid}).asList();
    Item *items = Item::getInstance();
    for (const Variant &row : rows) {
        int type = row.get("type").asInt();
        int origin = row.get("origin_id").asInt();
        if (type == 10) {
            // If hero 7 needs 9 and 9 needs 7, reading 7 leads to 9, whose row finds 7 still on
            // the list and leaves `role` out, which ends the recursion.
            bool circular = std::find(rolesBeingRead.begin(), rolesBeingRead.end(), origin) != rolesBeingRead.end();
            if (!circular) result["role"] = getRoleByRID(origin);
        } else if (type == 1) {
            VariantMap item = items->getItemByIID(origin).asMap();
            item["amount"] = row.get("amount").asInt();
            result["items"].list().push_back(item);
        }
    }
    return result;
}

Variant Role::getRoleByRID(int rid) {
    Variant cached = getMem(rid);
    if (!cached.isNull()) return cached;
    VariantMap row = localized(db->getRow("SELECT * FROM role WHERE rid = ? LIMIT 1", {rid})).asMap();
    // Must be on the list before getTrainByRID(), which comes back here for the required hero; the
    // pop below lets the same hero be read again later.
    rolesBeingRead.push_back(rid);
    row["revive"] = getReviveItemByLevel(platform::lookup(row, "level").asInt());
    row["train"] = getTrainByRID(rid);
    // Replaces the effect's id with its whole row, so after this line the id can no longer be read
    // from `effect` directly.
    row["effect"] = getSkillEffectByEID(platform::lookup(row, "effect").asInt());
    rolesBeingRead.pop_back();
    setMem(rid, Variant(row));
    return row;
}

Variant Role::getUserRoleByRID(int rid) {
    return db->getRow("SELECT * FROM user_role WHERE rid = ? LIMIT 1", {rid}).asMap();
}

int Role::getUserRoleAmountByRID(int rid) {
    return db->getOne("SELECT amount FROM user_role WHERE rid = ? LIMIT 1", {rid}).asInt();
}

int Role::getUserRoleDeadByRID(int rid) {
    return db->getOne("SELECT dead FROM user_role WHERE rid = ? LIMIT 1", {rid}).asInt();
}

Variant Role::getUserRoles() {
    // The join is there for the order, highest level first and then highest rid. Its raw hero
    // columns are overwritten below by the full row, where `effect` and `train` are nested rows.
    VariantList rows = db->getAll("SELECT * FROM user_role u JOIN role r ON u.rid = r.rid "
                                  "WHERE u.uid = ? AND u.amount != 0 ORDER BY r.level DESC, r.rid DESC",
                                  {uid})
                           .asList();
    for (Variant &row : rows) {
        VariantMap full = getRoleByRID(row.get("rid").asInt()).asMap();
        // The player's own counts stay; the catalogue row has no `amount` or `dead` of its own.
        for (const auto &[key, value] : full)
            row.map()[key] = value;
    }
    return rows;
}

Variant Role::getDeadRoles() {
    VariantList rows =
        db->getAll("SELECT * FROM user_role WHERE uid = ? AND dead != 0 ORDER BY rid ASC", {uid}).asList();
    // The hero goes under `role` and is not merged in, unlike in getUserRoles().
    for (Variant &row : rows)
        row.map()["role"] = getRoleByRID(row.get("rid").asInt());
    return rows;
}

// Turns a list of ids into full hero rows in the same order, each through the memo of
// getRoleByRID().
VariantList Role::fullRows(const VariantList &rids) {
    VariantList out;
    for (const Variant &row : rids)
        out.push_back(getRoleByRID(row.get("rid").asInt()));
    return out;
}

// Reads the training table backwards: a type 10 row with rid 12 and origin_id 5 means that 12 is
// trained from 5, so asking for 5 lists 12.
Variant Role::getRoleByOriginRID(int rid) {
    return fullRows(
        db->getAll("SELECT rid FROM train WHERE type = 10 AND origin_id = ? ORDER BY rid ASC", {rid}).asList());
}

Variant Role::getTavern(int fid) {
    return fullRows(db->getAll("SELECT rid FROM tavern WHERE fid = ? ORDER BY rid ASC", {fid}).asList());
}

bool Role::addOne(int rid, bool *isNew) {
    std::string now = User::getTimeDate(0);
    bool exists =
        db->getOne("SELECT COUNT(*) FROM (SELECT 1 FROM user_role WHERE uid = ? AND rid = ? LIMIT 1)", {uid, rid})
            .asInt() > 0;
    // New means that the player has no row for this hero at all. One whose count fell to 0 through
    // death or promotion keeps its row and is not new when it returns.
    if (isNew) *isNew = !exists;
    if (exists)
        return db->query("UPDATE user_role SET amount = amount + 1, mdate = ? WHERE uid = ? AND rid = ?",
                         {now, uid, rid}) &&
               db->changes() > 0;
    // The values go in by position, so a change to the columns of user_role has to be matched
    // here.
    return db->query("INSERT INTO user_role VALUES (?, ?, 1, 0, ?, ?)", {uid, rid, now, now});
}

// Everything that can be refused for want of goods is checked before the batch opens, so such a
// refusal has changed nothing.
Outcome Role::train(int rid) {
    VariantMap hero = getRoleByRID(rid).asMap();
    VariantMap &training = hero["train"].map();
    // 0 means that no hero is required; the later steps test it before they take one away.
    int required = 0;
    if (training.count("role")) {
        required = training["role"].get("rid").asInt();
        if (getUserRoleAmountByRID(required) == 0) {
            // A missing hero is refused on its own: the items are not looked at yet, so the
            // shortfall lists only the hero.
            VariantMap missing = training["role"].asMap();
            missing["missing"] = 1;
            return Outcome::refused(reason::NOT_ENOUGH, {Variant(missing)});
        }
    }
    Item *items = Item::getInstance();
    VariantList shortfall;
    for (const Variant &entry : training["items"].asList()) {
        // What would be left after paying: a stock of 3 against a need of 5 gives -2, listed as 2
        // missing. The loop goes on, so the shortfall names every short item.
        int have = items->getUserItemAmountByIID(entry.get("iid").asInt()) - entry.get("amount").asInt();
        if (have >= 0) continue;
        VariantMap missing = entry.asMap();
        missing["missing"] = -have;
        shortfall.push_back(missing);
    }
    if (!shortfall.empty()) return Outcome::refused(reason::NOT_ENOUGH, std::move(shortfall));

    EventBatch batch(db);
    bool ok = true;
    for (const Variant &entry : training["items"].asList()) {
        int need = entry.get("amount").asInt();
        // After the first failure nothing more is taken, and an entry that needs 0 is skipped.
        if (ok && need > 0) ok = items->userItemReduce(entry.get("iid").asInt(), need) == 1;
    }
    // The condition on amount keeps the count from going below 0, and an update that touched no
    // row counts as a failure.
    if (ok && required)
        ok = db->query("UPDATE user_role SET amount = amount - 1 WHERE uid = ? AND rid = ? AND amount > 0",
                       {uid, required}) &&
             db->changes() > 0;
    bool isNew = false;
    ok = ok && addOne(rid, &isNew);
    if (ok) {
        VariantMap payload = hero;
        payload["isnew"] = isNew ? 1 : 0;
        // The hero promoted from leaves the expedition carriage too, if it was loaded there.
        if (required) Crusade::getInstance()->carriageOut(required, 1);
        EventBatch::post(this, ROLE_TRAIN, payload);
    } else {
        batch.fail();
    }
    if (!ok || !batch.commit()) return Outcome::refused(reason::SAVE_FAILED);
    // Comes after the commit, so a training that could not be saved does not reach the task check.
    Task::getInstance()->roleCheck(rid);
    return Outcome::done(1);
}

// Gives the hero for nothing: no materials are taken, no event is posted, no task is checked, and
// the result is not passed on.
void Role::addRole(int rid) { addOne(rid, nullptr); }

void Role::dead(int rid) {
    if (getUserRoleAmountByRID(rid) <= 0) return;
    // One statement moves the hero, so the two counts change together: 3 living and 1 fallen
    // become 2 and 2.
    db->query("UPDATE user_role SET amount = amount - 1, dead = dead + 1 WHERE uid = ? AND rid = ? AND amount > 0",
              {uid, rid});
}

// Trades one fallen hero for one BURY_REWARD. The result is 1 when both changes were saved and 0
// otherwise, so a caller cannot tell a failed save from having nobody to bury.
int Role::bury(int rid) {
    if (getUserRoleDeadByRID(rid) <= 0) return 0;
    EventBatch batch(db);
    bool ok = db->query("UPDATE user_role SET dead = dead - 1 WHERE uid = ? AND rid = ? AND dead > 0", {uid, rid}) &&
              db->changes() > 0;
    ok = ok && Item::getInstance()->userItemPlus(BURY_REWARD, 1);
    if (ok)
        EventBatch::post(this, BURY, getRoleByRID(rid));
    else
        batch.fail();
    if (!ok || !batch.commit()) return 0;
    Task::getInstance()->buriedCheck(rid);
    return 1;
}

// A level 3 hero costs 50: with 49 in stock the answer is REVIVAL_SHOTS_SHORT, without a shortfall
// list. Having no fallen hero is tested first and so hides a lack of stock.
Outcome Role::revive(int rid) {
    if (getUserRoleDeadByRID(rid) < 1) return Outcome::refused(reason::NO_FALLEN_HERO);
    int price = getRoleByRID(rid).get("revive").get("amount").asInt();
    Item *items = Item::getInstance();
    if (items->getUserItemAmountByIID(REVIVE_ITEM) < price) return Outcome::refused(reason::REVIVAL_SHOTS_SHORT);
    EventBatch batch(db);
    if (!items->userItemReduce(REVIVE_ITEM, price)) return Outcome::refused(reason::SAVE_FAILED);
    bool ok = db->query("UPDATE user_role SET amount = amount + 1, dead = dead - 1 WHERE uid = ? AND rid = ? "
                        "AND dead > 0",
                        {uid, rid}) &&
              db->changes() > 0;
    if (!ok) {
        // The price has already been taken inside this batch, so the batch must be marked as
        // failed and not committed.
        batch.fail();
        return Outcome::refused(reason::SAVE_FAILED);
    }
    return batch.commit() ? Outcome::done(1) : Outcome::refused(reason::SAVE_FAILED);
}

} // namespace data
