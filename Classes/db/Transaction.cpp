// The all-or-nothing scope over the save connection.
#include "Classes/db/Transaction.h"

#include "Classes/db/DBSqlite.h"

namespace db {

// Holds the connection's recursive lock from before beginNested until destruction, even after
// commit; with a null db or a refused begin the scope stays inactive.
Transaction::Transaction(DBSqlite *db) : db(db) {
    if (!db) return;
    hold = std::unique_lock<std::recursive_mutex>(db->mutex());
    begun = db->beginNested();
}

Transaction::~Transaction() {
    if (active()) db->endNested(false);
}

bool Transaction::commit() {
    if (!active()) return false;
    // Set first, so the destructor does not end the scope again.
    finished = true;
    return db->endNested(true);
}

void Transaction::rollback() {
    if (!active()) return;
    finished = true;
    db->endNested(false);
}

void Transaction::fail() {
    if (active()) db->transactionFailed = true;
}

} // namespace db
