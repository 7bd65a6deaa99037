// One change of the save that spans several rows, together with the events it announces: the rows are written
// in one transaction, and the events wait until that transaction has committed, so a listener never hears
// of a change that was rolled back. A batch inside another joins it; events posted outside any batch go out
// at once.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/db/Transaction.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

class EventBatch {
  public:
    // How the payload is handed to listeners.
    enum class Payload { None, Variant, Map, List };

    explicit EventBatch(DBSqlite *db);
    ~EventBatch();
    EventBatch(const EventBatch &) = delete;
    EventBatch &operator=(const EventBatch &) = delete;

    // Commits; the outermost batch then dispatches what was posted. False when the change was rolled back.
    bool commit();
    // Gives the change up: the outermost batch rolls back and drops the posted events.
    void fail();

    // Dispatches `name` from `emitter` now, or once the open batches of this thread have committed.
    static void post(custom::Event *emitter, const std::string &name, Payload kind, const platform::Variant &payload);
    static void post(custom::Event *emitter, const std::string &name);
    static bool open();

  private:
    db::Transaction transaction;
    bool finished = false;
};

} // namespace data
