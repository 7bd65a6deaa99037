// The process-wide registry of open connections by file name; every data module shares the save.db one.
#pragma once

#include "Classes/db/DBSqlite.h"

#include <mutex>
#include <string>
#include <vector>

class DBConnector {
  public:
    struct dbPoolTag {
        std::vector<std::string> names;
        std::vector<DBSqlite *> connections;
        // Replaces the connection of a present name, else appends both.
        void add(const std::string &name, DBSqlite *connection);
    };

    static DBConnector *getInstance();
    // Closes and deletes the registered connections, then the registry; the next getInstance() starts empty.
    static void destroyInstance();
    // Closes every connection, then deletes save.db (or `name`) with its -wal, -shm and -journal companions.
    static bool deleteSave(const std::string &name = "");

    // The save.db connection that every data module shares, opened on first use.
    static DBSqlite *shared() { return getInstance()->open(); }
    // The registered connection to `name` ("" means save.db), opened on first use.
    DBSqlite *open(const std::string &name = "");
    // A new connection to `name` that nobody else shares; the caller deletes it.
    static DBSqlite *openFresh(const std::string &name = "");

    ~DBConnector();

  private:
    DBConnector() = default;
    dbPoolTag pool;
    std::mutex poolMutex;
};
