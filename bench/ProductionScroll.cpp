// One frame of the production list while the player scrolls it: 80 products, each row with its stars and up
// to three material labels, the list moved by a finger's 40 px a frame between its top and its bottom, stepped
// and painted by the software renderer at 960 × 1280. Within one 60 Hz frame (16.7 ms) the scroll is smooth.
#include <benchmark/benchmark.h>

#include "bench/support/ManorScreenBench.h"

#include "Classes/data/Item.h"
#include "Classes/data/Task.h"
#include "Classes/manor/Produce.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace {

constexpr int kProducts = 80;

void ProductionScroll(benchmark::State &state) {
    bench_support::ManorScreenBench bench("production-scroll");
    DBSqlite *db = bench.save.db();
    data::Item::getInstance();
    data::Task::getInstance();
    // Products of our own made from the shipped materials, some in stock, some short.
    const int materials[] = {110101, 110102, 110103, 110105, 110106, 110107};
    for (int iid : materials)
        db->query("INSERT OR REPLACE INTO user_item (uid, iid, amount) VALUES (1, ?, 40)", {iid});
    for (int i = 0; i < kProducts; ++i) {
        const int iid = 140001 + i;
        db->query("INSERT INTO item (iid, name, price, space, level, img, summary) VALUES (?, ?, 5, 1, ?, '', '')",
                  {iid, std::string(i % 3 == 0 ? "精密星际零件" : "星铁") + std::to_string(i), 1 + i % 5});
        for (int m = 0; m <= i % 3; ++m)
            db->query("INSERT INTO produce (produce_iid, material_iid, amount) VALUES (?, ?, ?)",
                      {iid, materials[(i + m) % 6], 1 + (i * 7 + m) % 60});
        db->query("INSERT INTO user_product (uid, iid) VALUES (1, ?)", {iid});
    }
    auto screen = Produce::create();
    bench.scene->addChild(screen);
    screen->openProduce();
    bench.frame();
    auto *list = dynamic_cast<platform::ui::ListView *>(platform::ui::seekByName(screen.get(), "list"));
    if (!list) {
        state.SkipWithError("the production screen has no list");
        return;
    }
    const float bottom = list->getContentSize().height - list->getInnerContainerSize().height;
    float y = bottom, step = 40;
    for (auto _ : state) {
        y += step;
        if (y > 0 || y < bottom) step = -step;
        y = std::clamp(y, bottom, 0.0f);
        list->setInnerContainerPosition({0, y});
        bench.frame();
        benchmark::DoNotOptimize(bench.pixels());
    }
    state.counters["rows"] = static_cast<double>(list->getItems().size());
    state.counters["draws"] = bench.draws();
    bench_support::BenchSave::settle();
}

} // namespace

BENCHMARK(ProductionScroll)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
