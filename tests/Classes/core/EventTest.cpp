// The emitter: private listeners per object, removal, priorities.
#include "Classes/core/Event.h"
#include "platform/value/Variant.h"

#include <gtest/gtest.h>

namespace {
// Exercises custom::Event through an empty subclass, with one or two emitters per test. Listeners
// write into local variables that are checked right after dispatch, so dispatch has to run them
// before it returns.
class Emitter : public custom::Event {};
} // namespace

TEST(Event, TwoEmittersReachOnlyTheirOwnListeners) {
    Emitter a, b;
    int heardA = 0, heardB = 0, heardGlobal = 0;
    a.addListener("userItemChange", [&](const NamedEvent &) { ++heardA; });
    b.addListener("userItemChange", [&](const NamedEvent &) { ++heardB; });
    // Listens for the same name on the shared dispatcher, to show that an emitter's events do not
    // leak out to it.
    auto global = platform::EventDispatcher::global().addCustom(
        "userItemChange", [&](const platform::NamedEventArg &) { ++heardGlobal; });
    a.dispatch("userItemChange", nullptr);
    // The listener refers to a local counter, and the shared dispatcher outlives this test, so it
    // has to be removed here.
    platform::EventDispatcher::global().remove(global);
    EXPECT_EQ(1, heardA);
    EXPECT_EQ(0, heardB);
    EXPECT_EQ(0, heardGlobal);
}

TEST(Event, PassesNameAndPointerThrough) {
    Emitter e;
    platform::VariantMap row{{"iid", platform::Variant(100101)}};
    std::string name;
    void *data = nullptr;
    e.addListener("gain", [&](const NamedEvent &ev) {
        name = ev.name;
        data = ev.data;
    });
    e.dispatch("gain", &row);
    EXPECT_EQ("gain", name);
    // The listener gets the caller's own address, not a copy of the row.
    EXPECT_EQ(&row, data);
}

TEST(Event, RemovesByHandleAndByName) {
    Emitter e;
    int calls = 0;
    custom::ListenerHandle h = e.addListener("x", [&](const NamedEvent &) { ++calls; });
    // Adds 10 where the first listener adds 1, so the total tells which of them ran.
    e.addListener("x", [&](const NamedEvent &) { calls += 10; });
    e.removeListener(h);
    // Removing an empty handle must do nothing; the second listener still answers below.
    e.removeListener(custom::ListenerHandle{});
    e.dispatch("x", nullptr);
    EXPECT_EQ(10, calls);
    e.removeListener("x");
    e.dispatch("x", nullptr);
    EXPECT_EQ(10, calls);
}

TEST(Event, MadeListenersRunInPriorityOrder) {
    Emitter e;
    std::string order;
    // Added in reverse of their priorities, so "12" cannot come from the order of registration.
    // The listener bound to a pointer is added last and still runs first.
    e.addListener(custom::Event::makeListener("x", [&](const NamedEvent &) { order += "2"; }), 2);
    e.addListener(custom::Event::makeListener("x", [&](const NamedEvent &) { order += "1"; }), 1);
    int node = 0;
    e.addListener(
        "x", [&](const NamedEvent &) { order += "n"; }, &node);
    e.dispatch("x", nullptr);
    EXPECT_EQ("n12", order);
}
