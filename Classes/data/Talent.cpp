// Talents and their buffs: granted by task results, summed when the expedition or the battle asks.
#include "Classes/data/Talent.h"
#include "Classes/data/Localized.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

namespace data {

// The first three tables are the catalogue and the last holds what the player has earned. init()
// hands each group to its own upgrade call, so a new table has to join the right list.
const std::string Talent::TABLE_TALENT = "talent";
const std::string Talent::TABLE_BUFF = "buff";
const std::string Talent::TABLE_TALENT_BUFF = "talent_buff";
const std::string Talent::TABLE_USER_TALENT = "user_talent";

namespace {
ModuleInstance<Talent> instance;
} // namespace

Talent *Talent::getInstance() { return instance.get(); }

void Talent::destroyInstace() { instance.destroy(); }

Talent::Talent() = default;

void Talent::init() {
    db = DBConnector::getInstance()->open("", false, false);
    uid = User::getInstance()->getUID();
    upgradeStaticTables(db, {TABLE_TALENT, TABLE_BUFF, TABLE_TALENT_BUFF});
    upgradePlayerTables(db, {TABLE_USER_TALENT});
}

Variant Talent::getTalentByID(int talentId) {
    Variant cached = getMem(talentId);
    if (!cached.isNull()) return cached;
    Variant row = localized(
        db->getRow("SELECT * FROM talent WHERE talent_id = ? LIMIT 1 /* Talent::getTalentByID */", {talentId}));
    // An unknown id still becomes a map, because the next step writes `buff` into it. That result
    // is cached as well, so later calls for the id run no query.
    if (!row.isMap()) row = Variant(VariantMap{});
    row.map()["buff"] =
        db->getAll("SELECT * FROM talent_buff WHERE talent_id = ? /* Talent::getTalentByID */", {talentId});
    // What the player holds is not part of the cached row, so addTalent() needs no cache reset;
    // getUserBuff() reads the held ids afresh.
    setMem(talentId, row);
    return row;
}

void Talent::addTalent(int talentId) {
    db->query("REPLACE INTO user_talent (uid, talent_id, cdate) VALUES (?, ?, ?) /* Talent::addTalent */",
              {uid, talentId, User::getTimeDate(0)});
}

Variant Talent::getUserBuff() {
    VariantMap buffs;
    Variant held = db->getAll("SELECT talent_id FROM user_talent WHERE uid = ? /* Talent::getUserBuff */", {uid});
    for (const Variant &row : held.asList()) {
        Variant talent = getTalentByID(row.get("talent_id").asInt());
        for (const Variant &entry : talent.get("buff").asList()) {
            // Rows are summed by buff_id as text, the form the returned map is keyed by. The first
            // row for a buff is kept whole and later ones add to its `value`: two talents giving 5
            // and 10 for one buff leave a single row with 15.
            std::string key = entry.get("buff_id").asString();
            auto found = buffs.find(key);
            if (found == buffs.end()) {
                buffs.emplace(key, entry);
            } else {
                double sum = found->second.get("value").asDouble() + entry.get("value").asDouble();
                found->second.map()["value"] = Variant(sum);
            }
        }
    }
    return Variant(std::move(buffs));
}

Variant Talent::getUserTalentList() {
    VariantList list;
    Variant held =
        db->getAll("SELECT uid, talent_id FROM user_talent ORDER BY talent_id ASC /* Talent::getUserTalentList */");
    for (const Variant &row : held.asList()) {
        Variant talent = getTalentByID(row.get("talent_id").asInt());
        // `complete` is read from the row's uid, not from a column of its own.
        talent.map()["complete"] = Variant(row.get("uid").asBool());
        list.push_back(std::move(talent));
    }
    return Variant(std::move(list));
}

} // namespace data
