// The save's connection, its first start and its error codes, seen from above the data layer by kind only.
#include "Classes/data/SaveFile.h"

#include "Classes/data/Modules.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"

#include <sqlite3.h>

#include <filesystem>

namespace data {

namespace {
// Extended SQLite codes keep their primary code in the low byte, so the mask folds them together:
// SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR, which reports as Full.
SaveFile::Trouble troubleOf(int code) {
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return SaveFile::Trouble::ReadOnly;
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return SaveFile::Trouble::Full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return SaveFile::Trouble::Damaged;
    default:
        return SaveFile::Trouble::Other;
    }
}
} // namespace

std::string SaveFile::path() { return DBSqlite::pathOf(DBSqlite::DB_NAME); }

void SaveFile::open() {
    const std::string file = path();
    std::error_code ec;
    // Tested before shared() is called, because opening the connection can create the file. An
    // empty file counts as a first start too. The error_code overloads keep a failed lookup from
    // throwing.
    const bool first = !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;
    DBSqlite *save = DBConnector::shared();
    if (first && save->isOpen()) save->beginFirstStart();
}

void SaveFile::finishFirstStart() {
    DBSqlite *save = DBConnector::shared();
    if (save->inFirstStart()) save->finishFirstStart();
}

int SaveFile::upgradeFailures() { return DBSqlite::upgradeFailures(); }

platform::ListenerHandle SaveFile::watchErrors(std::function<void(Trouble)> heard) {
    return custom::listenOn(platform::EventDispatcher::global(), DBSqlite::DB_ERR,
                            [heard = std::move(heard)](const int &code) { heard(troubleOf(code)); });
}

bool SaveFile::destroy() {
    // Modules such as Stage hold the shared connection's pointer, so they go before the connection
    // is closed and its file deleted.
    Modules::destroyAll();
    return DBConnector::deleteSave();
}

} // namespace data
