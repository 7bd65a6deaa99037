// The boot's check of the amounts in the save (an edited or damaged save can hold what play never makes).
#include "Classes/data/AmountCheck.h"

#include "Classes/db/DBSqlite.h"
#include "Classes/db/Transaction.h"
#include "platform/base/Log.h"

#include <string>
#include <vector>

namespace data {

namespace {

struct Count {
    const char *table;
    const char *key;
    const char *column;
    const char *what; // names the row in the log line
};

// Every count the game keeps that play never takes below zero.
const Count COUNTS[] = {
    {"user_item", "iid", "amount", "stock of item"},
    {"user_role", "rid", "amount", "heroes of kind"},
    {"user_role", "rid", "dead", "fallen heroes of kind"},
    {"user_crusade_package", "iid", "amount", "pack's load of item"},
    {"user_crusade_carriage", "rid", "amount", "party's heroes of kind"},
    {"user_crusade_drop", "iid", "amount", "spoils of item"},
};

} // namespace

int mendImpossibleAmounts(DBSqlite *db) {
    // Read first: a sound save, the usual case, gets no write at all.
    std::vector<std::string> lines, mends;
    for (const Count &c : COUNTS) {
        if (!db->exist(c.table)) continue;
        const std::string where = std::string(" FROM ") + c.table + " WHERE " + c.column + " < 0";
        const platform::VariantList rows =
            db->getAll(std::string("SELECT ") + c.key + " AS k, " + c.column + " AS n" + where + " ORDER BY k")
                .asList();
        for (const platform::Variant &row : rows)
            lines.push_back(std::string("the ") + c.what + " " + row.get("k").asString() + " was " +
                            row.get("n").asString() + ", below zero: it is now 0");
        if (!rows.empty())
            mends.push_back(std::string("UPDATE ") + c.table + " SET " + c.column + " = 0 WHERE " + c.column + " < 0");
    }
    // Spoils belong to the ground of a trip under way; once the party is home they were given up.
    if (db->exist("user_crusade_drop") && db->exist("user_crusade") &&
        db->getOne("SELECT COUNT(*) FROM user_crusade WHERE depart = 1").asInt() == 0) {
        const platform::VariantList rows =
            db->getAll("SELECT iid, amount FROM user_crusade_drop WHERE amount > 0 ORDER BY iid").asList();
        for (const platform::Variant &row : rows)
            lines.push_back(row.get("amount").asString() + " of item " + row.get("iid").asString() +
                            " still lay among the spoils with the party at home: given up");
        if (!rows.empty()) mends.push_back("DELETE FROM user_crusade_drop");
    }
    if (mends.empty()) return 0;
    db::Transaction tx(db);
    for (const std::string &sql : mends)
        db->query(sql);
    if (!tx.commit()) {
        platform::log(platform::LogLevel::Warn, "save check: impossible amounts were found but could not be mended");
        return 0;
    }
    for (const std::string &line : lines)
        platform::log(platform::LogLevel::Warn, "save check: %s", line.c_str());
    return static_cast<int>(lines.size());
}

} // namespace data
