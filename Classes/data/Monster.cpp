// The monsters of the expedition: rows, stage picks, tower monsters and drop rolls.
#include "Classes/data/Monster.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/data/Item.h"
#include "Classes/data/Localized.h"
#include "Classes/data/UpgradeTables.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "platform/base/Random.h"

#include <algorithm>
#include <cmath>

namespace data {

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

// Builds monster rows from the catalogue tables, passing each through localized(). A stage pick
// draws an id and goes on to the memoised lookup by id, which rolls the drops; a tower round also
// draws an id, but puts its own figures on the row and keeps only the last round's result. All
// draws come from the shared generator, so adding or reordering one changes what a seeded run
// gives.
const std::string Monster::TABLE_MONSTER = "monster";
const std::string Monster::TABLE_MONSTER_DROP = "monster_drop";
const std::string Monster::TABLE_STAGE_MONSTER = "stage_monster";

namespace {
ModuleInstance<Monster> instance;

// One uniform pick among the ids a query lists, through the shared generator so a seeded run repeats.
int pickOne(DBSqlite *db, const std::string &sql, const std::string &column) {
    const VariantList rows = db->getAll(sql).asList();
    // With no candidate the id is 0 and no draw is made; the range below would otherwise end at
    // -1. An id listed on two rows has two chances.
    if (rows.empty()) return 0;
    const int i = platform::Random::shared().uniformInt(0, static_cast<int>(rows.size()) - 1);
    return rows[i].get(column).asInt();
}
} // namespace

Monster *Monster::getInstance() { return instance.get(); }

void Monster::destroyInstance() { instance.destroy(); }

Monster::Monster() = default;

void Monster::init() {
    db = DBConnector::shared();
    upgradeStaticTables(db, {TABLE_MONSTER, TABLE_MONSTER_DROP, TABLE_STAGE_MONSTER});
    // Drop rolls look their items up in this module, so it is brought up here and not in the
    // middle of a roll.
    Item::getInstance();
}

Monster::~Monster() = default;

Variant Monster::getMonsterByMID(int mid) {
    Variant row = getMem(mid);
    if (!row.isNull()) return row;
    row = localized(db->getRow("SELECT * FROM monster WHERE mid = " + std::to_string(mid) + " LIMIT 1"));
    row.map()["drop"] = getMonsterDropItems(mid);
    setMem(mid, row);
    return row;
}

Variant Monster::getMonsterBySID(int sid) {
    const int mid =
        pickOne(db, "SELECT mid FROM stage_monster WHERE sid = " + std::to_string(sid) + " ORDER BY rowid", "mid");
    return getMonsterByMID(mid);
}

Variant Monster::getTowerMonster(int round) {
    if (round == towerRound) return towerMonster;
    towerRound = round;
    // Round 250 gives block 3, ids 110300 to 110400 with both ends included; from round 900 (block
    // 10) the range is 111000 to 999999.
    const int block = round / 100 + 1;
    const int low = 110000 + 100 * block;
    const int high = block <= 9 ? low + 100 : 999999;
    // Monsters numbered 13 and 16 within their block guard fields and never climb the tower.
    const int mid =
        pickOne(db,
                "SELECT mid FROM monster WHERE mid BETWEEN " + std::to_string(low) + " AND " + std::to_string(high) +
                    " AND substr(mid, 5, 2) NOT IN ('13', '16') ORDER BY mid /*monster->getTowerMonster*/",
                "mid");
    VariantMap row =
        localized(db->getRow("SELECT * FROM monster WHERE mid = " + std::to_string(mid) + " LIMIT 1")).asMap();

    const double r = static_cast<double>(round);
    const float rf = static_cast<float>(round);
    const double tens = std::floor(rf / 10.0f);
    const double hundreds = std::floor(rf / 100.0f);
    const double fifteens = std::floor(rf / 1500.0f);
    row["mid"] = 0;
    // At round 100 this is 80 + 800 + 100 * 100^0.61, rounded up to 2540. The exponent itself
    // grows by 0.01 every hundred rounds.
    row["blood"] = static_cast<float>(std::ceil(80.0 + 80.0 * tens + r * std::pow(r, hundreds / 100.0 + 0.6)));
    row["power"] = static_cast<float>(std::floor(r + 40.0 + r * std::pow(r, 0.4)));
    // Falls by 1 every 1500 rounds: 3.4 at first, 2.4 from round 1500. From round 6000 the sum
    // would be negative, and the floor holds it at 0.4.
    row["speed"] = std::max(TOWER_MIN_SPEED, static_cast<float>(3.4 - fifteens));
    row["accuracy"] = static_cast<float>(0.5 + r * std::pow(r, 0.3) / 18296.991285805616);
    row["tower_round"] = round;
    towerMonster = row;
    return towerMonster;
}

Variant Monster::getMonsterDropItems(int mid) {
    VariantList result;
    platform::Random &random = platform::Random::shared();
    const std::string base = "SELECT * FROM monster_drop WHERE mid = " + std::to_string(mid) + " AND \"group\" = ";

    const VariantList weighted = db->getAll(base + "1 ORDER BY rowid").asList();
    const float x = random.uniform01();
    float sum = 0.0f;
    // The rates share out one draw: with 0.2 and 0.3, x = 0.35 passes the first (0.2) and takes
    // the second (0.5), while x = 0.7 drops nothing.
    for (const Variant &drop : weighted) {
        sum += drop.get("rate").asFloat();
        if (x < sum) {
            Variant item = Item::getInstance()->getItemByIID(drop.get("iid").asInt());
            item.map()["fit"] = drop.get("amount").asInt();
            result.push_back(item);
            break;
        }
    }

    const VariantList chances = db->getAll(base + "0 ORDER BY rowid").asList();
    // One draw serves the whole group: with rates 0.5 and 0.1, y = 0.3 gives the first item alone
    // and y = 0.05 gives both.
    const float y = random.uniform01();
    for (const Variant &drop : chances) {
        if (y < drop.get("rate").asFloat()) {
            Variant item = Item::getInstance()->getItemByIID(drop.get("iid").asInt());
            item.map()["fit"] = drop.get("amount").asInt();
            item.map()["amount"] = drop.get("amount").asInt();
            result.push_back(item);
        }
    }
    return result;
}

} // namespace data
