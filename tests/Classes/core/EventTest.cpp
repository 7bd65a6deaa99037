// The emitter: private listeners per object, typed payloads, removal, priorities.
#include "Classes/core/Event.h"
#include "platform/value/Variant.h"

#include <gtest/gtest.h>

namespace {
class Emitter : public custom::Event {};

const custom::EventName<platform::VariantMap> CHANGE{"userItemChange"};
const custom::EventName<int> COUNT{"count"};
const custom::EventName<> PING{"x"};
} // namespace

TEST(Event, TwoEmittersReachOnlyTheirOwnListeners) {
    Emitter a, b;
    int heardA = 0, heardB = 0, heardGlobal = 0;
    a.addListener(CHANGE, [&] { ++heardA; });
    b.addListener(CHANGE, [&] { ++heardB; });
    auto global = platform::EventDispatcher::global().addCustom(
        "userItemChange", [&](const platform::NamedEventArg &) { ++heardGlobal; });
    a.dispatch(CHANGE, platform::VariantMap{});
    platform::EventDispatcher::global().remove(global);
    EXPECT_EQ(1, heardA);
    EXPECT_EQ(0, heardB);
    EXPECT_EQ(0, heardGlobal);
}

// What the types promise: a listener that would read another kind of payload is refused by the compiler.
template <class Name, class Listener>
concept Listens = requires(Emitter e, const Name &event, Listener listener) {
    e.addListener(event, listener);
};
static_assert(Listens<custom::EventName<int>, void (*)(const int &)>);
static_assert(Listens<custom::EventName<int>, void (*)()>);
static_assert(!Listens<custom::EventName<int>, void (*)(const std::string &)>);
static_assert(!Listens<custom::EventName<platform::Variant>, void (*)(const platform::VariantMap &)>);
static_assert(!Listens<custom::EventName<>, void (*)(const int &)>);

TEST(Event, ListenersGetThePayloadOrNothing) {
    Emitter e;
    platform::VariantMap row{{"iid", platform::Variant(100101)}};
    const platform::VariantMap *seen = nullptr;
    int bare = 0;
    e.addListener(CHANGE, [&](const platform::VariantMap &payload) { seen = &payload; });
    e.addListener(CHANGE, [&] { ++bare; });
    e.dispatch(CHANGE, row);
    EXPECT_EQ(&row, seen);
    EXPECT_EQ(1, bare);
}

// A listener that announces another event of the same payload type must not hand the later listeners of the
// first event the second one's payload.
TEST(Event, ANestedDispatchOfTheSameTypeLeavesTheOuterPayload) {
    Emitter e;
    const custom::EventName<int> inner{"inner"};
    std::vector<int> heard;
    e.addListener(COUNT, [&](const int &n) {
        heard.push_back(n);
        e.dispatch(inner, n + 100);
    });
    e.addListener(inner, [&](const int &n) { heard.push_back(n); });
    e.addListener(COUNT, [&](const int &n) { heard.push_back(n); });
    e.dispatch(COUNT, 1);
    EXPECT_EQ((std::vector<int>{1, 101, 1}), heard);
}

// Only the typed call carries a payload: the bare name sent on the engine's dispatcher reaches no listener that
// would read one, while listeners that take nothing still hear it.
TEST(Event, TheBareNameCarriesNoPayload) {
    platform::EventDispatcher dispatcher;
    int typed = 0, bare = 0;
    custom::listenOn(dispatcher, COUNT, [&](const int &) { ++typed; });
    custom::listenOn(dispatcher, COUNT, [&] { ++bare; });
    dispatcher.dispatch("count", nullptr);
    EXPECT_EQ(0, typed);
    EXPECT_EQ(1, bare);
    custom::dispatchOn(dispatcher, COUNT, 7);
    EXPECT_EQ(1, typed);
    EXPECT_EQ(2, bare);
}

TEST(Event, RemovesByHandleAndByName) {
    Emitter e;
    int calls = 0;
    custom::ListenerHandle h = e.addListener(PING, [&] { ++calls; });
    e.addListener(PING, [&] { calls += 10; });
    e.removeListener(h);
    e.removeListener(custom::ListenerHandle{});
    e.dispatch(PING);
    EXPECT_EQ(10, calls);
    e.removeListener(PING);
    e.dispatch(PING);
    EXPECT_EQ(10, calls);
}

TEST(Event, ListenersRunInPriorityOrder) {
    Emitter e;
    std::string order;
    e.addListener(
        PING, [&] { order += "2"; }, 2);
    e.addListener(
        PING, [&] { order += "1"; }, 1);
    int node = 0;
    e.addListener(
        PING, [&] { order += "n"; }, &node);
    e.dispatch(PING);
    EXPECT_EQ("n12", order);
}
