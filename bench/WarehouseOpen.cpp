// The warehouse opened for the first time with 200 kinds of goods in stock: the panel built from its layout,
// its 200 rows made, dealt into two columns and laid out, until its first frame is painted by the software
// renderer at 960 × 1280. Within one 60 Hz frame (16.7 ms) it opens without a stutter.
#include <benchmark/benchmark.h>

#include "bench/support/ManorScreenBench.h"

#include "Classes/data/Item.h"
#include "Classes/manor/Resouce.h"

namespace {

constexpr int kKinds = 200;

void WarehouseOpen(benchmark::State &state) {
    bench_support::ManorScreenBench bench("warehouse-open");
    DBSqlite *db = bench.save.db();
    data::Item::getInstance();
    // 200 goods of our own, one to a few hundred of each, with names of two to six characters.
    const char *const words[] = {"星", "铁", "晶", "木", "石", "砂", "光", "能", "芯", "核"};
    for (int i = 0; i < kKinds; ++i) {
        std::string name;
        for (int c = 0; c <= i % 5 + 1; ++c)
            name += words[(i + c * 3) % 10];
        const int iid = 130001 + i;
        db->query("INSERT INTO item (iid, name, price, space, level, img, summary) VALUES (?, ?, ?, 1, 1, '', '')",
                  {iid, name, i % 7});
        db->query("INSERT INTO user_item (uid, iid, amount) VALUES (1, ?, ?)", {iid, 1 + i * 3});
    }
    // The pictures and fonts are loaded at boot: a first open of its own paints them once beforehand.
    {
        auto warm = Resouce::create();
        bench.scene->addChild(warm);
        warm->open(1);
        bench.frame();
        warm->removeFromParent();
    }
    bench.frame();
    for (auto _ : state) {
        auto warehouse = Resouce::create();
        bench.scene->addChild(warehouse);
        warehouse->open(1);
        bench.frame();
        benchmark::DoNotOptimize(bench.pixels());
        state.PauseTiming();
        warehouse->removeFromParent();
        bench_support::BenchSave::settle();
        state.ResumeTiming();
    }
    state.counters["goods"] = kKinds;
    state.counters["draws"] = bench.draws();
}

} // namespace

BENCHMARK(WarehouseOpen)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
