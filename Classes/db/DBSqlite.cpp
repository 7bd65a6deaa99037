// The save.db connection: statements, rows as text Variants, and the "databaseError" notice on failure.
#include "Classes/db/DBSqlite.h"

#include "Classes/core/String.h"
#include "Classes/db/Transaction.h"
#include "platform/base/EventDispatcher.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

#include <sqlite3.h>

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

using platform::LogLevel;

const std::string DBSqlite::DB_NAME = "save.db";
const custom::EventName<int> DBSqlite::DB_ERR{"databaseError"};

namespace {

// How long a statement waits for another connection's write lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

// Statements kept prepared at the most; the game has a few hundred texts, and a text built with its values in
// it (none should be) cannot fill the memory.
constexpr size_t kKeptStatements = 512;

bool onlyBlanks(const char *from, const char *end) {
    for (; from < end; ++from)
        if (*from != ' ' && *from != '\n' && *from != '\t' && *from != '\r') return false;
    return true;
}

// random() in SQL draws from the game's shared generator so "order by random()" replays under a seed.
void sqlRandom(sqlite3_context *context, int, sqlite3_value **) {
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(platform::Random::shared().next64()));
}

void bind(sqlite3_stmt *stmt, int index, const Variant &value) {
    switch (value.type()) {
    case Variant::Type::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case Variant::Type::Bool:
    case Variant::Type::Int:
        sqlite3_bind_int64(stmt, index, value.asInt64());
        break;
    case Variant::Type::Float:
    case Variant::Type::Double:
        sqlite3_bind_double(stmt, index, value.asDouble());
        break;
    case Variant::Type::String: {
        const std::string &text = value.asString();
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(stmt, index);
        break;
    }
}

VariantMap readRow(sqlite3_stmt *stmt) {
    VariantMap row;
    const int columns = sqlite3_column_count(stmt);
    row.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const char *name = sqlite3_column_name(stmt, c);
        const unsigned char *text = sqlite3_column_text(stmt, c);
        const int bytes = sqlite3_column_bytes(stmt, c);
        row[name ? name : ""] =
            Variant(text ? std::string(reinterpret_cast<const char *>(text), bytes) : std::string());
    }
    return row;
}

// SQLite's quick check of the whole file: SQLITE_OK when it answers "ok", SQLITE_CORRUPT when it lists
// damage, or the error that kept it from reading the file (SQLITE_NOTADB for a file that is no database).
int quickCheck(sqlite3 *handle) {
    sqlite3_stmt *stmt = nullptr;
    int code = sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(stmt);
        if (code == SQLITE_ROW) {
            const unsigned char *answer = sqlite3_column_text(stmt, 0);
            code = answer && std::string(reinterpret_cast<const char *>(answer)) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        } else if (code == SQLITE_DONE) {
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return code;
}

} // namespace

DBSqlite::DBSqlite() = default;

DBSqlite::DBSqlite(const std::string &name) { setDB(name); }

DBSqlite::~DBSqlite() { close(); }

bool DBSqlite::setDB(const std::string &name) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    close();
    filePath = pathOf(name);
    sqlite3 *handle = nullptr;
    int code = sqlite3_open_v2(filePath.c_str(), &handle,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        // Damage inside the file must stop the game before anything is written over it (the WAL switch
        // below already writes).
        code = quickCheck(handle);
    }
    if (code == SQLITE_OK) {
        // WAL + FULL: a committed change survives a crash or a power loss. legacy_alter_table keeps other
        // tables' schema text untouched when an upgrade renames a table aside.
        code = sqlite3_exec(handle, "PRAGMA journal_mode=WAL;PRAGMA synchronous=FULL;PRAGMA legacy_alter_table=ON",
                            nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK)
        code = sqlite3_create_function(handle, "random", 0, SQLITE_UTF8, nullptr, sqlRandom, nullptr, nullptr);
    if (code != SQLITE_OK) {
        const std::string why = code == SQLITE_CORRUPT ? "it is damaged (the quick check failed)"
                                : handle && sqlite3_errcode(handle) != SQLITE_OK ? sqlite3_errmsg(handle)
                                                                                 : sqlite3_errstr(code);
        platform::log(LogLevel::Error, "save file %s cannot be opened: %s", filePath.c_str(), why.c_str());
        sqlite3_close_v2(handle);
        openFailure = code;
        custom::dispatchOn(platform::EventDispatcher::global(), DB_ERR, code);
        return false;
    }
    db = handle;
    openFailure = 0;
    closedReported = false;
    return true;
}

bool DBSqlite::setDB() { return setDB(DB_NAME); }

std::string DBSqlite::pathOf(const std::string &name) {
    return platform::Files::join(platform::Files::writableDir(), name.empty() ? DB_NAME : name);
}

void DBSqlite::beginFirstStart() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!db) return;
    firstStart = true;
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

bool DBSqlite::finishFirstStart() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!firstStart || !db) return db != nullptr;
    firstStart = false;
    // No wait of its own: the log keeps the save whole through a kill or a power cut at any point (a cut can
    // only take it back to an earlier state, which the next start completes as it does after a kill), and the
    // next commit under FULL, the player's first, makes all of it durable with its own.
    const int code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) reportError(code, "PRAGMA synchronous=FULL");
    return code == SQLITE_OK;
}

void DBSqlite::close() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!db) return;
    if (transactionDepth > 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    transactionDepth = 0;
    sqlite3_finalize(schemaQuery);
    schemaQuery = nullptr;
    for (auto &[text, stmt] : prepared)
        sqlite3_finalize(stmt);
    prepared.clear();
    sqlite3_close_v2(db);
    db = nullptr;
}

void DBSqlite::reportError(int code, const std::string &sql) {
    if (transactionDepth > 0) transactionFailed = true;
    if (db) {
        platform::log(LogLevel::Warn, "database error %d: %s", code, sqlite3_errmsg(db));
    } else if (!closedReported) {
        // Every statement of every module would say the same: once is enough.
        closedReported = true;
        platform::log(LogLevel::Warn, "database error %d: no open save file; no statement runs until it opens", code);
    }
    platform::log(LogLevel::Debug, "failed statement: %s", sql.c_str());
    custom::dispatchOn(platform::EventDispatcher::global(), DB_ERR, code);
}

bool DBSqlite::run(const std::string &sql, const DBParams *params, VariantList *rows, bool firstRowOnly) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!db) {
        reportError(SQLITE_MISUSE, sql);
        return false;
    }
    const char *tail = sql.c_str();
    const char *end = tail + sql.size();
    size_t nextParam = 0;
    while (tail < end) {
        // The whole text as one statement prepared before, unless a call further up is still stepping it.
        const bool whole = tail == sql.c_str();
        sqlite3_stmt *stmt = whole ? keptStatement(sql) : nullptr;
        bool kept = stmt != nullptr;
        if (kept) {
            tail = end;
        } else {
            int code = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &stmt, &tail);
            if (code != SQLITE_OK) {
                reportError(code, sql);
                return false;
            }
            if (!stmt) continue; // blanks, comments or a lone ';'
            kept = whole && onlyBlanks(tail, end) && prepared.size() < kKeptStatements && !prepared.count(sql);
        }
        if (params) {
            const int count = sqlite3_bind_parameter_count(stmt);
            for (int i = 1; i <= count && nextParam < params->size(); ++i)
                bind(stmt, i, (*params)[nextParam++]);
        }
        // A write that returns rows (RETURNING) commits only when it is stepped to its end: stopping at the first
        // row would hand out a value that a failed commit (a full disk) then takes back.
        const bool writes = !sqlite3_stmt_readonly(stmt);
        bool haveRow = false;
        int code;
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!rows || (firstRowOnly && haveRow)) continue;
            rows->push_back(Variant(readRow(stmt)));
            haveRow = true;
            if (firstRowOnly && !writes) {
                code = SQLITE_DONE;
                break;
            }
        }
        if (code != SQLITE_DONE && rows && haveRow && firstRowOnly) rows->pop_back();
        if (code != SQLITE_DONE) {
            reportError(code == SQLITE_ERROR ? sqlite3_errcode(db) : code, sql);
            keepOrFinalize(sql, stmt, kept);
            return false;
        }
        keepOrFinalize(sql, stmt, kept);
        if (firstRowOnly && rows && !rows->empty()) return true;
    }
    return true;
}

sqlite3_stmt *DBSqlite::keptStatement(const std::string &sql) {
    const auto found = prepared.find(sql);
    return found != prepared.end() && !sqlite3_stmt_busy(found->second) ? found->second : nullptr;
}

// A kept statement goes back to the cache reset, its values unbound, so it holds no lock and no old value;
// any other is finalized.
void DBSqlite::keepOrFinalize(const std::string &sql, sqlite3_stmt *stmt, bool kept) {
    if (!kept) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    prepared.emplace(sql, stmt);
}

bool DBSqlite::query(const std::string &sql) { return run(sql, nullptr, nullptr, false); }

bool DBSqlite::query(const std::string &sql, const DBParams &params) { return run(sql, &params, nullptr, false); }

Variant DBSqlite::getOne(const std::string &sql) { return getOne(sql, {}); }

Variant DBSqlite::getOne(const std::string &sql, const DBParams &params) {
    VariantList rows;
    if (!run(sql, &params, &rows, true)) return Variant();
    if (rows.empty() || rows.front().asMap().empty()) return Variant(std::string());
    // The one selected column; a map holds one entry unless the statement selected more.
    std::lock_guard<std::recursive_mutex> guard(lock);
    return rows.front().asMap().begin()->second;
}

Variant DBSqlite::getRow(const std::string &sql) { return getRow(sql, {}); }

Variant DBSqlite::getRow(const std::string &sql, const DBParams &params) {
    VariantList rows;
    if (!run(sql, &params, &rows, true)) return Variant();
    if (rows.empty()) return Variant(VariantMap());
    return rows.front();
}

Variant DBSqlite::getAll(const std::string &sql) { return getAll(sql, {}); }

Variant DBSqlite::getAll(const std::string &sql, const DBParams &params) {
    VariantList rows;
    if (!run(sql, &params, &rows, false)) return Variant(VariantList());
    return Variant(std::move(rows));
}

int DBSqlite::insertID() { return getOne("SELECT last_insert_rowid()").asInt(); }

int DBSqlite::changes() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return db ? sqlite3_changes(db) : 0;
}

bool DBSqlite::exist(const std::string &table) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!db) return false;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(stmt, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

bool DBSqlite::import(const std::string &) { return true; }

std::string DBSqlite::quoteIdentifier(const std::string &name) {
    std::string out;
    webdevlib::appendQuoted(out, name, '"');
    return out;
}

std::string DBSqlite::quoteLiteral(const std::string &text) {
    std::string out;
    webdevlib::appendQuoted(out, text, '\'');
    return out;
}

bool DBSqlite::beginNested() {
    if (!db) return false;
    if (transactionDepth > 0) {
        ++transactionDepth;
        return true;
    }
    // IMMEDIATE takes the write lock now, so a second connection waits instead of failing halfway.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reportError(sqlite3_errcode(db), "BEGIN IMMEDIATE");
        return false;
    }
    transactionDepth = 1;
    transactionFailed = false;
    return true;
}

bool DBSqlite::endNested(bool commit) {
    if (transactionDepth <= 0) return false;
    if (!commit) transactionFailed = true;
    if (--transactionDepth > 0) return !transactionFailed;
    const bool failed = transactionFailed;
    transactionFailed = false;
    if (db && !failed && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (db && !failed) reportError(sqlite3_errcode(db), "COMMIT");
    if (db) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}
