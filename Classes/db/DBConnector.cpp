// The registry of open connections, and the deletion of the save file for a reset.
#include "Classes/db/DBConnector.h"

#include "platform/base/Files.h"

#include <filesystem>
#include <memory>
#include <utility>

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
    DBConnector *gone = nullptr;
    {
        std::lock_guard<std::mutex> guard(gInstanceMutex);
        std::swap(gone, gInstance);
    }
    // Closed outside the registry's lock, which a thread inside a transaction may be waiting for.
    delete gone;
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

DBSqlite *DBConnector::openFresh(const std::string &name) {
    return new DBSqlite(name.empty() ? DBSqlite::DB_NAME : name);
}

DBSqlite *DBConnector::open(const std::string &name) {
    const std::string file = name.empty() ? DBSqlite::DB_NAME : name;
    auto pooled = [&]() -> DBSqlite * {
        for (size_t i = 0; i < pool.names.size(); ++i)
            if (pool.names[i] == file) return pool.connections[i];
        return nullptr;
    };
    {
        std::lock_guard<std::mutex> guard(poolMutex);
        if (DBSqlite *connection = pooled()) return connection;
    }
    // Opened outside the pool's lock: a thread inside a transaction holds its connection's lock while it asks
    // for a connection, so taking a connection's lock under the pool's lock would order the two both ways.
    auto connection = std::make_unique<DBSqlite>(file);
    std::lock_guard<std::mutex> guard(poolMutex);
    if (DBSqlite *other = pooled()) return other; // another thread opened it meanwhile
    pool.add(file, connection.get());
    return connection.release();
}
