// Direct access to a save file for the set-up and the checks of end-to-end tests.
#include "tests/e2e/SavePrep.h"

#include <sqlite3.h>

namespace testing_support {

bool onTheSave(const std::string &file, const std::string &sql) {
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

long long fromTheSave(const std::string &file, const std::string &sql) {
    sqlite3 *db = nullptr;
    long long value = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

std::string manorButtonsUnlocked() {
    return "INSERT OR REPLACE INTO user_task (uid, tid, date, complete) SELECT 1, tid, '2015-06-01 08:00:00', 1 "
           "FROM task WHERE tid BETWEEN 100101 AND 100112;"
           // A player that far has been through the tutorial, which would otherwise hold every other button.
           "UPDATE user_setting SET guide = 1;";
}

} // namespace testing_support
