// The bot's read-only view of save.db: numbers, invariants and the digest of the player's tables.
#include "SaveCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// The object owns the connection and each cached statement, so both end with it.
SaveCheck::~SaveCheck() { close(); }

// Statements go before the connection, because sqlite3_close refuses to close while any of them is
// unfinalized. Clearing db_ lets a later db() call open the file afresh.
void SaveCheck::close() {
    for (auto &[sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// While a Reading lives, the queries share one read transaction and so see one state of the save,
// even if another connection writes between them. A nested Reading fails its BEGIN, leaves began_
// false and so does not end the outer one.
SaveCheck::Reading::Reading(SaveCheck &save) : save_(save) {
    if (sqlite3 *conn = save_.db()) began_ = sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SaveCheck::Reading::~Reading() {
    // Tests db_ rather than db(), which would reopen a connection closed in the meantime.
    if (began_ && save_.db_) sqlite3_exec(save_.db_, "COMMIT", nullptr, nullptr, nullptr);
}

// The cache keeps ownership of the returned statement. The pointer holds only until the cache is
// emptied here or by close(), so fetch it anew for each query.
sqlite3_stmt *SaveCheck::prepared(const std::string &sql) {
    const auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    // Texts made from what the screen shows are many but few recur: keep the cache small.
    if (statements_.size() >= 512) {
        for (auto &[text, stmt] : statements_)
            sqlite3_finalize(stmt);
        statements_.clear();
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // A text that fails to prepare is not cached, so the next call tries it again.
        sqlite3_finalize(stmt);
        return nullptr;
    }
    statements_.emplace(sql, stmt);
    return stmt;
}

sqlite3 *SaveCheck::db() {
    if (db_) return db_;
    // SQLite can hand back a handle even when opening fails; close() releases it and leaves db_
    // null, so the next call retries.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) close();
    if (db_) sqlite3_busy_timeout(db_, 2000);
    return db_;
}

// With `columns` at 0 each row carries all the columns of the result. An empty answer can mean no
// match, no connection or SQL that did not prepare.
std::vector<std::vector<std::string>> SaveCheck::rows(const std::string &sql, int columns) {
    std::vector<std::vector<std::string>> out;
    sqlite3 *conn = db();
    if (!conn) return out;
    sqlite3_stmt *stmt = prepared(sql);
    if (!stmt) return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        const int n = columns > 0 ? columns : sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i) {
            const unsigned char *text = sqlite3_column_text(stmt, i);
            // The marker keeps NULL apart from an empty string, which matters to digest();
            // number() reads it as 0.
            row.emplace_back(text ? reinterpret_cast<const char *>(text) : "\x01null");
        }
        out.push_back(std::move(row));
    }
    // Ends the statement's read and makes it ready for its next use from the cache.
    sqlite3_reset(stmt);
    return out;
}

long long SaveCheck::number(const std::string &sql) {
    const auto r = rows(sql, 1);
    if (r.empty() || r[0].empty()) return 0;
    return std::atoll(r[0][0].c_str());
}

// `whole` adds the scan of the entire file; `atHome` adds the rule that no spoils remain once the
// party is back. An empty list means nothing was found broken.
std::vector<std::string> SaveCheck::brokenInvariants(bool atHome, bool whole) {
    std::vector<std::string> broken;
    if (!db()) {
        broken.push_back("save.db cannot be opened");
        return broken;
    }
    // A sound file answers with the single row "ok". Without `whole` that answer is filled in and
    // the scan skipped.
    const auto integrity = whole ? rows("PRAGMA integrity_check", 1) : std::vector<std::vector<std::string>>{{"ok"}};
    if (integrity.size() != 1 || integrity[0][0] != "ok")
        broken.push_back("PRAGMA integrity_check: " + (integrity.empty() ? std::string("no answer") : integrity[0][0]));
    for (const auto &r : rows("SELECT iid, amount FROM user_item WHERE amount < 0 ORDER BY iid", 2))
        broken.push_back("stock below zero: item " + r[0] + " holds " + r[1]);
    for (const auto &r : rows("SELECT rid, amount, dead FROM user_role WHERE amount < 0 OR dead < 0 ORDER BY rid", 3))
        broken.push_back("hero count below zero: hero " + r[0] + " has " + r[1] + " (dead " + r[2] + ")");
    // Columns are read by position, so the message relies on the item being second and the amount
    // third in these tables.
    for (const char *table : {"user_crusade_package", "user_crusade_drop", "user_crusade_carriage"})
        for (const auto &r : rows(std::string("SELECT * FROM ") + table + " WHERE amount < 0", 3))
            broken.push_back(std::string("below zero in ") + table + ": " + r[1] + " holds " + r[2]);
    if (atHome)
        for (const auto &r : rows("SELECT iid, amount FROM user_crusade_drop WHERE amount > 0 ORDER BY iid", 2))
            broken.push_back("spoils in two places: item " + r[0] + " x " + r[1] +
                             " still waits among the spoils though the party is home");
    return broken;
}

// Lists achievements whose counter has reached the condition but which the player lacks: at
// condition 10, a counter of 10 is listed and 9 is not.
std::vector<std::string> SaveCheck::unheldAchievements() {
    std::vector<std::string> unheld;
    for (const auto &r : rows("SELECT a.aid, a.name, a.cid, c.amount, a.condition FROM achievement a "
                              "JOIN user_counter c ON c.cid = a.cid WHERE a.cid > 0 AND c.amount >= a.condition "
                              "AND a.aid NOT IN (SELECT aid FROM user_achievement) ORDER BY a.aid",
                              5))
        unheld.push_back(r[0] + " " + r[1] + " (counter " + r[2] + " at " + r[3] + " of " + r[4] + ")");
    return unheld;
}

// Doubling the quotes keeps the text one SQL string: O'Hara becomes 'O''Hara'.
std::string SaveCheck::literal(const std::string &text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// `out` is set only on success and `error` only on failure. Each table is a separate query, so
// hold a Reading around the call for one consistent state.
bool SaveCheck::digest(uint64_t &out, std::string &error) {
    if (!db()) {
        error = "cannot open " + path_;
        return false;
    }
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string &s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        h ^= 0xff; // ends the value, so "ab","c" and "a","bc" differ
        h *= 1099511628211ull;
    };
    // The escape makes the underscore literal; bare, it would match any character and let in a
    // table called "users".
    const auto tables = rows(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND (name = 'user' OR name LIKE 'user\\_%' ESCAPE '\\') "
        "ORDER BY name",
        1);
    for (const auto &t : tables) {
        const std::string &name = t[0];
        // Key order: the primary key's columns, then every column (tables without a key sort whole rows).
        std::string order;
        std::vector<std::pair<int, std::string>> keys;
        int columns = 0;
        // pk is the column's place within the primary key counting from 1, or 0 outside it.
        for (const auto &c : rows("SELECT name, pk FROM pragma_table_info('" + name + "')", 2)) {
            ++columns;
            if (c[1] != "0") keys.emplace_back(std::atoi(c[1].c_str()), c[0]);
        }
        std::sort(keys.begin(), keys.end());
        for (const auto &k : keys)
            order += (order.empty() ? "" : ", ") + std::string("\"") + k.second + "\"";
        // Bare numbers in ORDER BY mean result columns, so key "b" in a table of two columns
        // gives: "b", 1, 2.
        for (int i = 1; i <= columns; ++i)
            order += (order.empty() ? "" : ", ") + std::to_string(i);
        // The name counts too, so an empty table still changes the digest.
        mix("table " + name);
        for (const auto &row : rows("SELECT * FROM \"" + name + "\" ORDER BY " + order, 0)) {
            for (const std::string &v : row)
                mix(v);
            mix("\x02row");
        }
    }
    out = h;
    return true;
}

// Zero-padded to 16 digits: 255 gives 00000000000000ff.
std::string SaveCheck::hex(uint64_t value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}
