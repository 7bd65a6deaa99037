// The per-thread queue of events waiting for their transaction to commit.
#include "Classes/data/EventBatch.h"

#include <vector>

namespace data {

using platform::Variant;

namespace {
struct Pending {
    custom::Event *emitter;
    std::string name;
    EventBatch::Payload kind;
    Variant payload;
};

struct ThreadState {
    int depth = 0;
    bool failed = false;
    std::vector<Pending> pending;
};

// All batches and posts on a thread share this state; depth counts the batches that are not
// finished yet.
thread_local ThreadState state;

void deliver(Pending &p) {
    // The pointer leads into p itself, so a listener can use it only while dispatch runs.
    void *data = nullptr;
    switch (p.kind) {
    case EventBatch::Payload::None:
        break;
    case EventBatch::Payload::Variant:
        data = &p.payload;
        break;
    case EventBatch::Payload::Map:
        data = &p.payload.map();
        break;
    case EventBatch::Payload::List:
        data = &p.payload.list();
        break;
    }
    p.emitter->dispatch(p.name, data);
}
} // namespace

EventBatch::EventBatch(DBSqlite *db) : transaction(db) {
    if (state.depth++ == 0) {
        state.failed = false;
        state.pending.clear();
    }
}

EventBatch::~EventBatch() {
    if (!finished) fail();
}

void EventBatch::fail() {
    if (finished) return;
    finished = true;
    state.failed = true;
    if (--state.depth == 0) state.pending.clear();
    transaction.rollback();
}

bool EventBatch::commit() {
    if (finished) return false;
    finished = true;
    // The transaction's commit stands on the left so that it is called even after a nested batch
    // has failed; that failure still turns the result false.
    bool ok = transaction.commit() && !state.failed;
    if (!ok) state.failed = true;
    // With two nested batches, the inner commit lowers depth from 2 to 1 and returns here, leaving
    // its events queued for the outer one.
    if (--state.depth > 0) return ok;
    std::vector<Pending> ready;
    // Emptying the shared queue first keeps the loop valid when a listener opens a batch, which
    // clears and refills state.pending.
    ready.swap(state.pending);
    if (ok)
        for (Pending &p : ready)
            deliver(p);
    return ok;
}

void EventBatch::post(custom::Event *emitter, const std::string &name, Payload kind, const Variant &payload) {
    Pending p{emitter, name, kind, payload};
    if (state.depth > 0)
        state.pending.push_back(std::move(p));
    else
        deliver(p);
}

void EventBatch::post(custom::Event *emitter, const std::string &name) {
    post(emitter, name, Payload::None, Variant());
}

bool EventBatch::open() { return state.depth > 0; }

} // namespace data
