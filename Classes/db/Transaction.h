// One all-or-nothing change to the save: BEGIN when made, ROLLBACK when dropped unless commit() ran.
// A scope inside another joins it; a failure inside spoils the whole outer change.
#pragma once

#include <mutex>

class DBSqlite;

namespace db {

class Transaction {
  public:
    explicit Transaction(DBSqlite *db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // True when the outermost scope committed (or, inside another scope, when nothing failed so far).
    bool commit();
    // Rolls back now (the whole outer change when nested).
    void rollback();
    // Marks the change as failed: the outermost commit will roll back.
    void fail();
    bool active() const { return begun && !finished; }

  private:
    DBSqlite *db;
    std::unique_lock<std::recursive_mutex> hold;
    bool begun = false;
    bool finished = false;
};

} // namespace db
