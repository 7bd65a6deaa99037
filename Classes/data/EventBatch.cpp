// The per-thread queue of events waiting for their transaction to commit.
#include "Classes/data/EventBatch.h"

#include <vector>

namespace data {

namespace {
struct ThreadState {
    // Counts the batches open on this thread: only the step from 0 to 1 starts a new queue, and
    // only the step back to 0 ends it.
    int depth = 0;
    bool failed = false;
    std::vector<std::function<void()>> pending;
};

thread_local ThreadState state;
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
    // The flag outlives this batch, so an enclosing batch's commit() returns false and drops its
    // queue as well.
    state.failed = true;
    if (--state.depth == 0) state.pending.clear();
    transaction.rollback();
}

bool EventBatch::commit() {
    if (finished) return false;
    finished = true;
    bool ok = transaction.commit() && !state.failed;
    if (!ok) state.failed = true;
    if (--state.depth > 0) return ok;
    std::vector<std::function<void()>> ready;
    // The queue is emptied before delivery because a listener may open a batch of its own, whose
    // constructor clears `pending` and would destroy the list still being walked.
    ready.swap(state.pending);
    if (ok)
        for (const std::function<void()> &deliver : ready)
            deliver();
    return ok;
}

void EventBatch::deliverOrQueue(std::function<void()> delivery) {
    if (state.depth > 0)
        state.pending.push_back(std::move(delivery));
    else
        delivery();
}

void EventBatch::post(custom::Event *emitter, const custom::EventName<> &event) {
    deliverOrQueue([emitter, event] { emitter->dispatch(event); });
}

bool EventBatch::open() { return state.depth > 0; }

} // namespace data
