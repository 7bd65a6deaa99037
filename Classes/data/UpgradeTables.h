// How a data module brings its tables up to the shipped catalogue when it is created: static tables from
// schema and CSV, player tables from schema only, each in the order given.
#pragma once

#include <string>
#include <vector>

class DBSqlite;
struct UpgradeOptions;

namespace data {

// False when any table could not be brought up to date (the failure is reported by the save layer).
bool upgradeStaticTables(DBSqlite *db, const std::vector<std::string> &tables);
bool upgradeStaticTable(DBSqlite *db, const std::string &table, const UpgradeOptions &options);
bool upgradePlayerTables(DBSqlite *db, const std::vector<std::string> &tables);

// For a module whose static and player tables come up interleaved, in the order given.
struct ModuleTable {
    std::string table;
    bool shipsRows; // a static table, filled from its CSV
};
bool upgradeTables(DBSqlite *db, const std::vector<ModuleTable> &tables);

} // namespace data
