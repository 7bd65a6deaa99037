// The registry of open connections, and the deletion of the save file for a reset.
#include "Classes/db/DBConnector.h"

#include "platform/base/Files.h"

#include <filesystem>

namespace {
std::mutex gInstanceMutex;
DBConnector *gInstance = nullptr;
} // namespace

void DBConnector::dbPoolTag::add(const std::string &name, DBSqlite *connection) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            connections[i] = connection;
            return;
        }
    }
    names.push_back(name);
    connections.push_back(connection);
}

DBConnector *DBConnector::getInstance() {
    std::lock_guard<std::mutex> guard(gInstanceMutex);
    if (!gInstance) gInstance = new DBConnector();
    return gInstance;
}

void DBConnector::destroyInstance() {
    std::lock_guard<std::mutex> guard(gInstanceMutex);
    delete gInstance;
    gInstance = nullptr;
}

DBConnector::~DBConnector() {
    // Closing here means the save file can be deleted right after without open handles or a stale journal.
    for (DBSqlite *connection : pool.connections)
        delete connection;
}

bool DBConnector::deleteSave(const std::string &name) {
    const std::string file = DBSqlite::pathOf(name);
    destroyInstance();
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        platform::Files::remove(file + suffix);
    platform::Files::remove(file);
    std::error_code ec;
    return !std::filesystem::exists(file, ec);
}

DBSqlite *DBConnector::open(const std::string &name, bool fresh, bool) {
    const std::string file = name.empty() ? DBSqlite::DB_NAME : name;
    if (fresh) return new DBSqlite(file);
    std::lock_guard<std::mutex> guard(poolMutex);
    for (size_t i = 0; i < pool.names.size(); ++i)
        if (pool.names[i] == file) return pool.connections[i];
    DBSqlite *connection = new DBSqlite(file);
    pool.add(file, connection);
    return connection;
}
