// One change of the save that spans several rows, together with the events it announces: the rows are written
// in one transaction, and the events wait until that transaction has committed, so a listener never hears
// of a change that was rolled back. A batch inside another joins it; events posted outside any batch go out
// at once.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/db/Transaction.h"

#include <functional>
#include <type_traits>

class DBSqlite;

namespace data {

class EventBatch {
  public:
    explicit EventBatch(DBSqlite *db);
    ~EventBatch();
    EventBatch(const EventBatch &) = delete;
    EventBatch &operator=(const EventBatch &) = delete;

    // Commits; the outermost batch then dispatches what was posted. False when the change was rolled back.
    bool commit();
    // Gives the change up: the outermost batch rolls back and drops the posted events.
    void fail();

    // Dispatches `event` from `emitter` now, or once the open batches of this thread have committed; the
    // payload is kept until then.
    template <class Payload>
    static void post(custom::Event *emitter, const custom::EventName<Payload> &event,
                     std::type_identity_t<Payload> payload) {
        deliverOrQueue([emitter, event, payload = std::move(payload)] { emitter->dispatch(event, payload); });
    }
    static void post(custom::Event *emitter, const custom::EventName<> &event);
    static bool open();

  private:
    static void deliverOrQueue(std::function<void()> delivery);

    db::Transaction transaction;
    bool finished = false;
};

} // namespace data
