// Named events: order, removal, and listeners that change the listener set while being called.
#include "platform/base/EventDispatcher.h"

#include <gtest/gtest.h>

using platform::EventDispatcher;
using platform::ListenerHandle;
using platform::NamedEventArg;

// Checks who is called by a named event and in what order: by priority, by insertion, or by the
// node order a resolver supplies. The listeners append letters to a string or bump a counter, so
// one comparison after a dispatch shows both who ran and when. Dispatch calls them before it
// returns, which lets the tests pass pointers to locals and read the results straight away.
TEST(EventDispatcher, CallsInPriorityThenInsertionOrderWithTheSendersPointer) {
    EventDispatcher d;
    std::string order;
    int payload = 5;
    d.addCustom(
        "e", [&](const NamedEventArg &e) { order += "b" + std::to_string(*static_cast<int *>(e.data)); }, 1);
    d.addCustom(
        "e", [&](const NamedEventArg &) { order += "c"; }, 1);
    d.addCustom(
        "e", [&](const NamedEventArg &e) { order += "a" + e.name; }, -1);
    d.addCustom("other", [&](const NamedEventArg &) { order += "x"; });
    d.dispatch("e", &payload);
    // The lowest priority number goes first: -1 gives "a" plus the event name, then the two at 1
    // follow in insertion order as "b5" and "c". The listener for "other" adds nothing.
    EXPECT_EQ("aeb5c", order);
}

TEST(EventDispatcher, RemovalByHandleByNameAndAll) {
    EventDispatcher d;
    int calls = 0;
    ListenerHandle h = d.addCustom("e", [&](const NamedEventArg &) { ++calls; });
    d.addCustom("e", [&](const NamedEventArg &) { calls += 10; });
    d.remove(h);
    // Removing a handle twice, or one that was never assigned, must do nothing and leave the
    // second listener in place.
    d.remove(h);
    d.remove(ListenerHandle{});
    d.dispatch("e", nullptr);
    // Only the second listener ran; 11 would mean the removed one was still called.
    EXPECT_EQ(10, calls);
    d.removeCustom("e");
    d.dispatch("e", nullptr);
    EXPECT_EQ(10, calls);
    d.addCustom("f", [&](const NamedEventArg &) { ++calls; });
    d.removeAll();
    d.dispatch("f", nullptr);
    EXPECT_EQ(10, calls);
    EXPECT_FALSE(d.has(h));
}

TEST(EventDispatcher, ListenersMayChangeTheSetDuringADispatch) {
    struct Case {
        const char *name;
        std::string expectedFirst;
        std::string expectedSecond;
    };
    // Each listener appends its letter; "a" does the case's change.
    const Case cases[] = {
        {"removes itself", "abc", "bc"},
        {"removes a later one", "ac", "ac"},
        {"adds one", "abc", "abcd"},
        {"removes every listener", "a", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EventDispatcher d;
        std::string log;
        const std::string which = c.name;
        // The handles are declared before the lambdas, which capture them by reference and read
        // them during the dispatch, when both have been assigned.
        ListenerHandle a, b;
        a = d.addCustom("e", [&](const NamedEventArg &) {
            log += "a";
            if (which == "removes itself") d.remove(a);
            // b has not had its turn yet, so it must be skipped in this same dispatch, giving
            // "ac".
            if (which == "removes a later one") d.remove(b);
            // A listener added during a dispatch waits for the next one: the first log stays
            // "abc".
            if (which == "adds one") d.addCustom("e", [&](const NamedEventArg &) { log += "d"; });
            if (which == "removes every listener") d.removeAll();
        });
        b = d.addCustom("e", [&](const NamedEventArg &) { log += "b"; });
        d.addCustom("e", [&](const NamedEventArg &) { log += "c"; });
        d.dispatch("e", nullptr);
        EXPECT_EQ(c.expectedFirst, log);
        log.clear();
        // With a still registered, the second dispatch would add yet another "d" listener.
        if (which == "adds one") {
            // Only the first dispatch adds; remove the adder so the count is fixed.
            d.remove(a);
            log.clear();
            d.dispatch("e", nullptr);
            EXPECT_EQ("bcd", log);
        } else {
            d.dispatch("e", nullptr);
            EXPECT_EQ(c.expectedSecond, log);
        }
    }
}

TEST(EventDispatcher, NodeListenersAreOrderedFrontMostFirst) {
    EventDispatcher d;
    int back = 1, front = 2;
    // The resolver belongs to the class, not to d, and captures a local by reference, so it is
    // cleared before the test ends. The back listener is added first, so "frontback" can only come
    // from the higher order value, 10 against 1.
    EventDispatcher::setNodeOrderResolver([&](const void *node) -> long { return node == &front ? 10 : 1; });
    std::string order;
    d.addCustomForNode(
        "e", [&](const NamedEventArg &) { order += "back"; }, &back);
    d.addCustomForNode(
        "e", [&](const NamedEventArg &) { order += "front"; }, &front);
    d.dispatch("e", nullptr);
    EventDispatcher::setNodeOrderResolver(nullptr);
    EXPECT_EQ("frontback", order);
}

TEST(EventDispatcher, DisabledDispatcherCallsNobody) {
    EventDispatcher d;
    int calls = 0;
    d.addCustom("e", [&](const NamedEventArg &) { ++calls; });
    // The listener was added while the dispatcher was enabled, so a count of 0 comes from the
    // switch.
    d.setEnabled(false);
    d.dispatch("e", nullptr);
    EXPECT_EQ(0, calls);
}
