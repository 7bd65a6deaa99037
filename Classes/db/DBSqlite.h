// One connection to save.db (or another file in the writable dir): statements in, rows of text Variants out.
// Failures are return values plus the global "databaseError" event carrying the SQLite result code.
#pragma once

#include "Classes/core/Event.h"
#include "platform/value/Variant.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {
class Transaction;
}

// Values bound to the "?" of a statement, in order: from outside the program, values never go into the text.
using DBParams = std::vector<platform::Variant>;

// How the import of a static-data table keeps the player's own progress held in some of its columns.
struct UpgradeOptions {
    // The columns that identify a row across the import (e.g. {"gid"}).
    std::vector<std::string> keyColumns;
    // The columns whose stored values survive the import for rows that already existed (e.g. {"cstep"}).
    std::vector<std::string> keepColumns;
};

// What one upgrade did, for the start-up report and tests.
struct UpgradeReport {
    enum Action { Unchanged, Created, Recreated, Copied, Refilled, Failed };
    Action action = Unchanged;
    int rowsImported = 0;
    std::string message; // empty on success; names table, file and line on a failure
    // Stored columns holding data that a copy left behind (the save was copied to save.db.bak first).
    std::vector<std::string> droppedColumns;
    bool ok() const { return action != Failed; }
};

class DBSqlite {
  public:
    using Variant = platform::Variant;
    using VariantList = platform::VariantList;
    using VariantMap = platform::VariantMap;

    static const std::string DB_NAME;           // "save.db"
    static const custom::EventName<int> DB_ERR; // "databaseError"

    DBSqlite();
    explicit DBSqlite(const std::string &name);
    ~DBSqlite();
    DBSqlite(const DBSqlite &) = delete;
    DBSqlite &operator=(const DBSqlite &) = delete;

    // Opens pathOf(name) (created if missing): WAL journal, synchronous FULL, a busy timeout. A save that is not
    // a database or fails SQLite's quick check is not opened (and not written to): false, with the reason in
    // openError().
    bool setDB(const std::string &name);
    // Why the last setDB failed: SQLITE_CORRUPT (damaged, the quick check failed), SQLITE_NOTADB,
    // SQLITE_CANTOPEN, SQLITE_READONLY, SQLITE_FULL...; 0 when the save is open.
    int openError() const { return openFailure; }
    // A first start (the save was just created) commits without waiting for the disk until finishFirstStart:
    // a process killed on the way loses nothing committed, and a power cut can only take the new save back to
    // an earlier whole state that the next start completes again.
    void beginFirstStart();
    // Back to waiting for the disk at each commit; the next one makes the first start's work durable with it.
    bool finishFirstStart();
    bool inFirstStart() const { return firstStart; }

    // The copy an upgrade makes before it drops stored columns that hold data: save.db.bak beside the save.
    std::string backupPath() const { return filePath + ".bak"; }
    // Copies the whole save, as it is now, into `path` (SQLite's backup API, so an open transaction's view).
    bool backupTo(const std::string &path);
    bool setDB();
    // Closes the handle (the save's reset does this before it deletes the files).
    void close();
    bool isOpen() const { return db != nullptr; }
    // The file a name stands for in the writable folder ("" is save.db). Opening and deleting the save both go
    // through it, so a reset deletes exactly the file that was open.
    static std::string pathOf(const std::string &name);
    const std::string &path() const { return filePath; }

    // Runs every statement of the text in order; earlier statements stay applied when a later one fails.
    bool query(const std::string &sql);
    // The same, binding `params` to the statements' "?" in order across the text.
    bool query(const std::string &sql, const DBParams &params);
    // First column of the first row as text; "" for no row; null Variant on failure.
    Variant getOne(const std::string &sql);
    Variant getOne(const std::string &sql, const DBParams &params);
    // First row as a map of texts; empty map for no row; null Variant on failure.
    Variant getRow(const std::string &sql);
    Variant getRow(const std::string &sql, const DBParams &params);
    // Every row as a list of maps; empty list for no row or a failure.
    Variant getAll(const std::string &sql);
    Variant getAll(const std::string &sql, const DBParams &params);

    int insertID();
    // Rows changed by the last statement on this connection.
    int changes();
    bool exist(const std::string &table);
    bool import(const std::string &name);

    // Brings a player table up to `createSql`, keeping its rows (one transaction).
    bool upgrade(const std::string &table, const std::string &createSql);
    // Brings a static-data table up to `createSql` and fills it from `csvText` (one transaction per table).
    bool upgrade(const std::string &table, const std::string &createSql, const std::string &csvText,
                 const UpgradeOptions &options = {});
    UpgradeReport upgradePlayerTable(const std::string &table, const std::string &createSql);
    // How many table upgrades have failed in this process (a bad CSV, a table that cannot be made); the boot
    // compares it before and after it creates the modules.
    static int upgradeFailures();
    UpgradeReport upgradeStaticTable(const std::string &table, const std::string &createSql, const std::string &csvText,
                                     const UpgradeOptions &options = {}, const std::string &csvName = "");

    // The stored schema text of a table and its indexes, joined by ';' ("" when missing).
    std::string storedSchema(const std::string &table);

    // Taken by every operation; a db::Transaction holds it from BEGIN to COMMIT or ROLLBACK.
    std::recursive_mutex &mutex() { return lock; }
    sqlite3 *handle() { return db; }

    // "name" with inner quotes doubled, for identifiers that come from a CSV header or a catalogue.
    static std::string quoteIdentifier(const std::string &name);
    // 'text' with inner quotes doubled.
    static std::string quoteLiteral(const std::string &text);

  private:
    friend class db::Transaction;
    bool run(const std::string &sql, const DBParams *params, VariantList *rows, bool firstRowOnly);
    void reportError(int code, const std::string &sql);
    bool beginNested();
    bool endNested(bool commit);

    sqlite3 *db = nullptr;
    // storedSchema's statement, kept prepared while the save is open.
    sqlite3_stmt *schemaQuery = nullptr;
    // Texts of one statement each, kept prepared while the save is open: the game runs the same few hundred
    // statements over and over, and preparing one anew costs more than running it.
    std::unordered_map<std::string, sqlite3_stmt *> prepared;
    sqlite3_stmt *keptStatement(const std::string &sql);
    void keepOrFinalize(const std::string &sql, sqlite3_stmt *stmt, bool kept);
    std::string filePath;
    std::recursive_mutex lock;
    int transactionDepth = 0;
    bool transactionFailed = false;
    int openFailure = 0;
    // Written under the lock; atomic so that inFirstStart may read it from any thread (the boot's worker of a
    // later start reads what an earlier start's worker wrote).
    std::atomic<bool> firstStart = false;
    // Statements on a save that is not open are reported once, not once each.
    bool closedReported = false;
};
