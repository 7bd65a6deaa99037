// The manor's hottest writes: one stock change through the items module (warm caches) against the same row
// change through one raw prepared statement on the same save, a shop purchase, and settling the gain of twenty
// staffed buildings.
#include "bench/support/BenchSave.h"

#include "Classes/data/Buiding.h"
#include "Classes/data/Item.h"
#include "Classes/data/Task.h"
#include "Classes/db/DBSqlite.h"
#include "platform/base/Clock.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

constexpr int WOOD = 110101;

// A fresh save with the items module warm and the clock at a fixed morning.
struct Workspace : bench_support::BenchSave {
    Workspace() : BenchSave("item-bench") {
        platform::Clock::setNow(1433147400); // 2015-06-01 08:30:00 UTC
        data::Item *items = data::Item::getInstance();
        data::Task::getInstance();
        items->userItemPlus(WOOD, 1);
        settle();
    }
};

void UserItemPlus(benchmark::State &state) {
    Workspace workspace;
    data::Item *items = data::Item::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(items->userItemPlus(WOOD, 1));
        // The item check it queued runs on the background worker in the game, off this path.
        state.PauseTiming();
        Workspace::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(UserItemPlus);

void UserItemPlus_Reference(benchmark::State &state) {
    Workspace workspace;
    sqlite3 *handle = workspace.db()->handle();
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(handle, "UPDATE user_item SET amount = amount + 1 WHERE uid = 1 AND iid = ?", -1, &statement,
                       nullptr);
    sqlite3_bind_int(statement, 1, WOOD);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sqlite3_step(statement));
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}
BENCHMARK(UserItemPlus_Reference);

void Purchase(benchmark::State &state) {
    Workspace workspace;
    data::Item *items = data::Item::getInstance();
    items->shopItemShow(WOOD);
    workspace.db()->query("REPLACE INTO user_item (uid, iid, amount) VALUES (1, 100101, 2000000000)");
    for (auto _ : state) {
        benchmark::DoNotOptimize(items->buy(data::Item::MANOR_SHOP, WOOD, 1));
        state.PauseTiming();
        Workspace::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(Purchase);

void SettleGain(benchmark::State &state) {
    Workspace workspace;
    data::Building *buildings = data::Building::getInstance();
    DBSqlite *db = workspace.db();
    // Twenty buildings, each with a worker kind of its own that makes wood, and plenty of housing.
    db->query("REPLACE INTO user_build (uid, bid, amount, cdate) VALUES (1, 110138, 38, '2015-06-01 08:00:00')");
    for (int i = 0; i < 20; ++i) {
        int bid = 120001 + i;
        int wid = 120001 + i;
        db->query("REPLACE INTO building (bid, name) VALUES (?, ?)", {bid, "工坊" + std::to_string(i)});
        db->query("REPLACE INTO worker (wid, bid, name) VALUES (?, ?, ?)", {wid, bid, "工人" + std::to_string(i)});
        db->query("REPLACE INTO worker_gain (wid, iid, amount) VALUES (?, 110101, 1)", {wid});
        db->query("REPLACE INTO user_build (uid, bid, amount, cdate) VALUES (1, ?, 1, '2015-06-01 08:00:00')", {bid});
        db->query("REPLACE INTO user_worker (uid, wid, amount) VALUES (1, ?, 5)", {wid});
    }
    buildings->gain();
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::Clock::advance(buildings->getGainInterval());
        Workspace::settle();
        if ((++n & 63) == 0) db->query("UPDATE user_item SET amount = 0 WHERE iid = 110101");
        state.ResumeTiming();
        benchmark::DoNotOptimize(buildings->gain());
    }
}
BENCHMARK(SettleGain);

} // namespace

BENCHMARK_MAIN();
