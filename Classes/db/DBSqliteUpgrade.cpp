// Bringing a table of save.db up to the shipped catalogue: player tables keep their rows, static-data tables
// are refilled from their CSV. Each table changes in one transaction, so a failure leaves it as it was.
#include "Classes/core/String.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Transaction.h"
#include "Classes/db/csv/Parser.h"
#include "platform/base/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

using platform::LogLevel;

namespace {

const char *kKeepTable = "upgrade_keep";

std::vector<std::string> columnsOf(DBSqlite &db, const std::string &table) {
    std::vector<std::string> names;
    Variant info = db.getAll("SELECT name FROM pragma_table_info(?)", {Variant(table)});
    for (const Variant &row : info.asList())
        names.push_back(row.get("name").asString());
    return names;
}

std::vector<std::string> common(const std::vector<std::string> &wanted, const std::vector<std::string> &present) {
    std::vector<std::string> out;
    for (const std::string &c : wanted)
        if (std::find(present.begin(), present.end(), c) != present.end()) out.push_back(c);
    return out;
}

std::string joinColumns(const std::vector<std::string> &columns, const std::string &prefix = "") {
    std::string out;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) out += ',';
        out += prefix + DBSqlite::quoteIdentifier(columns[i]);
    }
    return out;
}

bool sameSchema(const std::string &stored, const std::string &wanted) {
    return webdevlib::trimmed(stored) == webdevlib::trimmed(wanted);
}

// A column whose declared type asks for numbers (SQLite's integer, real and numeric affinities).
bool numericType(std::string type) {
    for (char &c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
        type.find("TEXT") != std::string::npos || type.find("BLOB") != std::string::npos || type.empty())
        return false;
    return true;
}

bool isNumber(const std::string &text) {
    if (text.empty()) return true; // an empty cell leaves the column's default
    char *end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// The table beside the catalogue tables that keeps, per table, what its rows were when last filled.
const char *kDigestTable = "catalogue_digest";

class Digest {
  public:
    void add(const void *data, size_t size) {
        const unsigned char *bytes = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    }
    // Ends a value, so "ab","c" and "a","bc" differ.
    void end(unsigned char mark) { add(&mark, 1); }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

  private:
    unsigned long long hash = 1469598103934665603ull;
};

std::string digestOfText(const std::string &text) {
    Digest d;
    d.add(text.data(), text.size());
    return d.hex();
}

// Every value of the table but the player's own columns, in row order, with its type: one read of the table.
std::string digestOfRows(sqlite3 *db, DBSqlite &save, const std::string &table, const UpgradeOptions &options) {
    std::vector<std::string> columns;
    for (const std::string &c : columnsOf(save, table))
        if (std::find(options.keepColumns.begin(), options.keepColumns.end(), c) == options.keepColumns.end())
            columns.push_back(c);
    if (columns.empty()) return "";
    const std::string sql =
        "SELECT " + joinColumns(columns) + " FROM " + DBSqlite::quoteIdentifier(table) + " ORDER BY rowid";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return "";
    Digest d;
    const int n = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            const unsigned char type = static_cast<unsigned char>(sqlite3_column_type(stmt, i));
            const unsigned char *text = sqlite3_column_text(stmt, i);
            if (text) d.add(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
            d.end(type);
        }
        d.end(0xff);
    }
    sqlite3_finalize(stmt);
    return d.hex();
}

std::string storedDigest(DBSqlite &save, const std::string &table) {
    if (!save.exist(kDigestTable)) return "";
    return save.getOne(std::string("SELECT digest FROM ") + kDigestTable + " WHERE name = ? LIMIT 1", {Variant(table)})
        .asString();
}

std::atomic<int> upgradeFailureCount{0};

// The save is not open: its opening already said why, so each table only counts as failed.
UpgradeReport notOpen(const std::string &table) {
    ++upgradeFailureCount;
    UpgradeReport report;
    report.action = UpgradeReport::Failed;
    report.message = "table " + table + ": the save is not open";
    return report;
}

UpgradeReport failed(const std::string &message) {
    ++upgradeFailureCount;
    platform::log(LogLevel::Warn, "%s", message.c_str());
    UpgradeReport report;
    report.action = UpgradeReport::Failed;
    report.message = message;
    return report;
}

// The columns a schema text's CREATE TABLE makes, read by making it on a scratch in-memory database.
std::vector<std::string> columnsOfSchema(const std::string &createSql) {
    std::vector<std::string> names;
    sqlite3 *scratch = nullptr;
    if (sqlite3_open(":memory:", &scratch) == SQLITE_OK &&
        sqlite3_exec(scratch, createSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        // The first table the text makes is the one being upgraded.
        if (sqlite3_prepare_v2(scratch,
                               "SELECT p.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' "
                               "AND m.rowid = (SELECT MIN(rowid) FROM sqlite_master WHERE type = 'table')",
                               -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(scratch);
    return names;
}

// Copies the kept columns of the rows that exist now into a temporary table (none when nothing to keep).
bool snapshotKept(DBSqlite &db, const std::string &table, const UpgradeOptions &options, bool &kept) {
    kept = false;
    if (options.keyColumns.empty() || options.keepColumns.empty() || !db.exist(table)) return true;
    const std::vector<std::string> present = columnsOf(db, table);
    const std::vector<std::string> keys = common(options.keyColumns, present);
    if (keys.size() != options.keyColumns.size()) return true;
    std::vector<std::string> columns = keys;
    for (const std::string &c : common(options.keepColumns, present))
        columns.push_back(c);
    if (columns.size() == keys.size()) return true;
    kept = true;
    return db.query(std::string("DROP TABLE IF EXISTS temp.") + kKeepTable + ";CREATE TEMP TABLE " + kKeepTable +
                    " AS SELECT " + joinColumns(columns) + " FROM " + DBSqlite::quoteIdentifier(table));
}

bool restoreKept(DBSqlite &db, const std::string &table, const UpgradeOptions &options) {
    const std::vector<std::string> present = columnsOf(db, table);
    const std::vector<std::string> saved = columnsOf(db, kKeepTable);
    const std::vector<std::string> keep = common(common(options.keepColumns, present), saved);
    const std::string t = DBSqlite::quoteIdentifier(table);
    std::string match;
    for (const std::string &k : options.keyColumns) {
        if (!match.empty()) match += " AND ";
        const std::string q = DBSqlite::quoteIdentifier(k);
        match += "k." + q + " IS " + t + "." + q;
    }
    bool ok = true;
    for (const std::string &c : keep) {
        const std::string q = DBSqlite::quoteIdentifier(c);
        ok = ok &&
             db.query("UPDATE " + t + " SET " + q + " = (SELECT k." + q + " FROM temp." + kKeepTable + " k WHERE " +
                      match + ") WHERE EXISTS (SELECT 1 FROM temp." + kKeepTable + " k WHERE " + match + ")");
    }
    return db.query(std::string("DROP TABLE temp.") + kKeepTable) && ok;
}

// A commit under FULL waits for the disk, once per table: most of a first start's time. A static table is
// refilled from its shipped file on any start that finds it short or changed, and a new player table starts
// empty, so neither needs that wait: a power cut can only take the save back to before the commit (the log
// keeps the file whole), and the next start does the work again. Rows a player made (an upgrade that carries
// a table's rows or kept columns across) still commit under FULL.
class CommitWithoutDiskWait {
  public:
    CommitWithoutDiskWait(sqlite3 *db, bool outermost) : db_(outermost ? db : nullptr) {
        if (db_) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    ~CommitWithoutDiskWait() {
        if (db_) sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    CommitWithoutDiskWait(const CommitWithoutDiskWait &) = delete;
    CommitWithoutDiskWait &operator=(const CommitWithoutDiskWait &) = delete;

  private:
    sqlite3 *db_;
};

} // namespace

std::string DBSqlite::storedSchema(const std::string &table) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    static const char *const kSql = "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE "
                                    "tbl_name = ? AND sql IS NOT NULL ORDER BY rowid)";
    if (!db) {
        reportError(SQLITE_MISUSE, kSql);
        return "";
    }
    // Asked once per table at every start: preparing it each time was a tenth of bringing the tables up.
    if (!schemaQuery) {
        const int code = sqlite3_prepare_v2(db, kSql, -1, &schemaQuery, nullptr);
        if (code != SQLITE_OK) {
            reportError(code, kSql);
            schemaQuery = nullptr;
            return "";
        }
    }
    sqlite3_bind_text(schemaQuery, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    std::string text;
    const int code = sqlite3_step(schemaQuery);
    if (code == SQLITE_ROW) {
        const unsigned char *joined = sqlite3_column_text(schemaQuery, 0);
        if (joined) text.assign(reinterpret_cast<const char *>(joined), sqlite3_column_bytes(schemaQuery, 0));
    } else {
        reportError(sqlite3_errcode(db), kSql);
    }
    // Reset at once, so the statement holds no read of the save between calls.
    sqlite3_reset(schemaQuery);
    sqlite3_clear_bindings(schemaQuery);
    return webdevlib::trimmed(text);
}

int DBSqlite::upgradeFailures() { return upgradeFailureCount.load(); }

bool DBSqlite::backupTo(const std::string &path) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!db) return false;
    sqlite3 *copy = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup *backup = sqlite3_backup_init(copy, "main", db, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    if (!ok) platform::log(LogLevel::Warn, "the save cannot be copied to %s: %s", path.c_str(), sqlite3_errmsg(copy));
    sqlite3_close(copy);
    return ok;
}

bool DBSqlite::upgrade(const std::string &table, const std::string &createSql) {
    return upgradePlayerTable(table, createSql).ok();
}

bool DBSqlite::upgrade(const std::string &table, const std::string &createSql, const std::string &csvText,
                       const UpgradeOptions &options) {
    return upgradeStaticTable(table, createSql, csvText, options).ok();
}

UpgradeReport DBSqlite::upgradePlayerTable(const std::string &table, const std::string &createSql) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    UpgradeReport report;
    if (!db) return notOpen(table);
    if (webdevlib::trimmed(createSql).empty()) return failed("table " + table + ": the catalogue holds no schema");
    const std::string stored = storedSchema(table);
    if (!stored.empty() && sameSchema(stored, createSql)) return report;

    if (stored.empty()) {
        CommitWithoutDiskWait relaxed(db, transactionDepth == 0 && !firstStart);
        db::Transaction tx(this);
        query(createSql);
        if (!tx.commit()) return failed("table " + table + ": cannot be created");
        report.action = UpgradeReport::Created;
        return report;
    }
    // A stored column that the new form lacks and that holds data would be lost with the copy: the whole save
    // is copied to save.db.bak first (no copy, no upgrade), and the columns are named in the log.
    std::vector<std::string> dropped;
    const std::vector<std::string> wanted = columnsOfSchema(createSql);
    for (const std::string &c : columnsOf(*this, table)) {
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), c) != wanted.end()) continue;
        if (getOne("SELECT COUNT(*) FROM (SELECT 1 FROM " + quoteIdentifier(table) + " WHERE " + quoteIdentifier(c) +
                   " IS NOT NULL LIMIT 1)")
                .asInt() > 0)
            dropped.push_back(c);
    }
    if (!dropped.empty()) {
        std::string names;
        for (const std::string &c : dropped)
            names += (names.empty() ? "" : ", ") + c;
        if (!backupTo(backupPath()))
            return failed("table " + table + ": the save could not be copied to " + backupPath() +
                          ", so the upgrade that would drop " + names + " waits");
        platform::log(LogLevel::Warn,
                      "table %s: the upgrade drops columns that hold data: %s; the save was copied to %s first",
                      table.c_str(), names.c_str(), backupPath().c_str());
        report.droppedColumns = dropped;
    }
    // Set the old table aside, create the new one, and carry over the columns both have.
    db::Transaction tx(this);
    const std::string aside = table + "_upgrade_old";
    const std::string t = quoteIdentifier(table), a = quoteIdentifier(aside);
    query("DROP TABLE IF EXISTS " + a);
    query("ALTER TABLE " + t + " RENAME TO " + a);
    // Index names are global: the set-aside table's indexes must go before the new schema makes its own.
    Variant indexes = getAll("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL",
                             {Variant(aside)});
    for (const Variant &row : indexes.asList())
        query("DROP INDEX " + quoteIdentifier(row.get("name").asString()));
    query(createSql);
    const std::vector<std::string> columns = common(columnsOf(*this, table), columnsOf(*this, aside));
    if (!columns.empty()) {
        const std::string list = joinColumns(columns);
        query("INSERT INTO " + t + " (" + list + ") SELECT " + list + " FROM " + a);
    }
    query("DROP TABLE " + a);
    if (!tx.commit()) return failed("table " + table + ": the upgrade failed and was undone, the old rows stay");
    report.action = UpgradeReport::Copied;
    return report;
}

UpgradeReport DBSqlite::upgradeStaticTable(const std::string &table, const std::string &createSql,
                                           const std::string &csvText, const UpgradeOptions &options,
                                           const std::string &csvName) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    UpgradeReport report;
    const std::string file = csvName.empty() ? table + ".csv" : csvName;
    if (!db) return notOpen(table);
    if (webdevlib::trimmed(createSql).empty()) return failed("table " + table + ": the catalogue holds no schema");
    const std::string stored = storedSchema(table);

    std::unique_ptr<csv::Parser> parser;
    try {
        parser = std::make_unique<csv::Parser>(csvText, csv::FROM_TEXT, ',');
    } catch (const csv::Error &e) {
        // A bad file never ends the start: the table keeps its rows (or is created empty the first time).
        if (stored.empty()) upgradePlayerTable(table, createSql);
        std::string where = e.line() ? " line " + std::to_string(e.line()) : "";
        return failed("table " + table + ": " + file + where + ": " + e.what());
    }

    const bool create = stored.empty() || !sameSchema(stored, createSql);
    const std::string shipped = digestOfText(csvText);
    if (!create) {
        const int count = getOne("SELECT COUNT(*) FROM " + quoteIdentifier(table)).asInt();
        // A table that holds just what was last filled from this very file is left alone; one whose rows
        // were changed in the save, or whose file changed, is filled again from the file.
        const std::string last = storedDigest(*this, table);
        if (count >= static_cast<int>(parser->rowCount()) &&
            last == shipped + ":" + digestOfRows(db, *this, table, options))
            return report;
        if (last.rfind(shipped + ":", 0) == 0)
            platform::log(LogLevel::Warn, "table %s: its rows differ from the shipped %s: filled again from it",
                          table.c_str(), file.c_str());
    }

    CommitWithoutDiskWait relaxed(db, transactionDepth == 0 && options.keepColumns.empty() && !firstStart);
    db::Transaction tx(this);
    bool kept = false;
    bool ok = snapshotKept(*this, table, options, kept);
    if (create) {
        if (!stored.empty()) ok = ok && query("DROP TABLE " + quoteIdentifier(table));
        ok = ok && query(createSql);
    } else {
        // Rows the file does not have go too: the table holds the shipped rows and nothing else.
        ok = ok && query("DELETE FROM " + quoteIdentifier(table));
    }
    unsigned failedLine = 0;
    std::string fault = "the import failed and was undone, the old rows stay";
    // The header must name columns the table has, and a numeric column must get numbers: a word there would
    // be stored as text and read as 0 (a price of nothing, a mint that gives nothing).
    std::vector<bool> numeric(parser->columnCount(), false);
    if (ok) {
        Variant info = getAll("SELECT name, type FROM pragma_table_info(?)", {Variant(table)});
        std::map<std::string, std::string> types;
        for (const Variant &row : info.asList())
            types[row.get("name").asString()] = row.get("type").asString();
        std::string unknown;
        for (unsigned i = 0; i < parser->columnCount(); ++i) {
            auto found = types.find(parser->getHeaderElement(i));
            if (found == types.end())
                unknown += (unknown.empty() ? "" : ", ") + parser->getHeaderElement(i);
            else
                numeric[i] = numericType(found->second);
        }
        if (!unknown.empty()) {
            ok = false;
            failedLine = 1;
            fault = "the header names columns the table does not have: " + unknown;
        }
    }
    for (unsigned r = 0; ok && r < parser->rowCount(); ++r) {
        const csv::Row &row = parser->getRow(r);
        const std::vector<std::string> &values = row.getValues();
        for (size_t v = 0; ok && v < values.size() && v < numeric.size(); ++v) {
            if (!numeric[v] || isNumber(values[v])) continue;
            ok = false;
            failedLine = row.line;
            fault = "column " + parser->getHeaderElement(static_cast<unsigned>(v)) + " wants a number, not \"" +
                    values[v] + "\"";
        }
    }
    if (ok && parser->rowCount() > 0) {
        std::string sql =
            "REPLACE INTO " + quoteIdentifier(table) + " (" + joinColumns(parser->getHeader()) + ") VALUES (";
        for (unsigned i = 0; i < parser->columnCount(); ++i)
            sql += i ? ",?" : "?";
        sql += ")";
        sqlite3_stmt *stmt = nullptr;
        int code = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        if (code != SQLITE_OK) {
            reportError(code, sql);
            ok = false;
            failedLine = 1;
        }
        for (unsigned r = 0; ok && r < parser->rowCount(); ++r) {
            const csv::Row &row = parser->getRow(r);
            const std::vector<std::string> &values = row.getValues();
            for (size_t v = 0; v < values.size(); ++v)
                sqlite3_bind_text(stmt, static_cast<int>(v + 1), values[v].data(), static_cast<int>(values[v].size()),
                                  SQLITE_STATIC);
            code = sqlite3_step(stmt);
            if (code != SQLITE_DONE) {
                reportError(sqlite3_errcode(db), sql);
                ok = false;
                failedLine = row.line;
            }
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        report.rowsImported = static_cast<int>(parser->rowCount());
    }
    if (ok && kept) ok = restoreKept(*this, table, options);
    if (ok)
        ok = query(std::string("CREATE TABLE IF NOT EXISTS ") + kDigestTable +
                   " (name TEXT PRIMARY KEY, digest TEXT NOT NULL)") &&
             query(std::string("REPLACE INTO ") + kDigestTable + " (name, digest) VALUES (?, ?)",
                   {Variant(table), Variant(shipped + ":" + digestOfRows(db, *this, table, options))});
    if (!ok) {
        tx.rollback();
        // A first start still gets the table, empty, so that every later read of it works.
        if (stored.empty()) upgradePlayerTable(table, createSql);
        std::string where = failedLine ? " line " + std::to_string(failedLine) : "";
        return failed("table " + table + ": " + file + where + ": " + fault);
    }
    if (!tx.commit()) return failed("table " + table + ": " + file + ": the import could not be saved");
    report.action = stored.empty() ? UpgradeReport::Created
                    : create       ? UpgradeReport::Recreated
                                   : UpgradeReport::Refilled;
    return report;
}
