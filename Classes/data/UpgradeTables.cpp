// Brings a module's tables up to the shipped catalogue, one table after another.
#include "Classes/data/UpgradeTables.h"

#include "Classes/db/DBSqlite.h"
#include "Classes/db/Table.h"

namespace data {

// Hands the save layer both the table's schema and its CSV rows from the catalogue;
// upgradePlayerTables passes the schema alone, so no shipped rows reach a player's table.
bool upgradeStaticTable(DBSqlite *db, const std::string &table, const UpgradeOptions &options) {
    Table *catalogue = Table::getInstance();
    return db->upgrade(table, catalogue->getTableByName(table), catalogue->getCSVByName(table), options);
}

bool upgradeStaticTables(DBSqlite *db, const std::vector<std::string> &tables) {
    bool ok = true;
    // The upgrade call stands left of && so that it runs even after an earlier failure; with ok
    // first, one failed table would skip all the later ones.
    for (const std::string &table : tables)
        ok = upgradeStaticTable(db, table, UpgradeOptions{}) && ok;
    return ok;
}

bool upgradePlayerTables(DBSqlite *db, const std::vector<std::string> &tables) {
    bool ok = true;
    for (const std::string &table : tables)
        ok = db->upgrade(table, Table::getInstance()->getTableByName(table)) && ok;
    return ok;
}

bool upgradeTables(DBSqlite *db, const std::vector<ModuleTable> &tables) {
    bool ok = true;
    // Each entry goes out as a list of one, which keeps the given order where static and player
    // tables alternate.
    for (const ModuleTable &t : tables)
        ok = (t.shipsRows ? upgradeStaticTables(db, {t.table}) : upgradePlayerTables(db, {t.table})) && ok;
    return ok;
}

} // namespace data
