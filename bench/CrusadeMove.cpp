// The expedition's hot paths on the largest shipped stage: one step of the walk (food, fog scan around the party,
// the encounter roll) and the generation of the player's map of that stage.
#include "bench/support/BenchSave.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Stage.h"
#include "Classes/data/User.h"
#include "Classes/db/DBSqlite.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using bench_support::BenchSave;

constexpr int kLargest = 111101;

// A walk that sweeps the map row by row, so each step has fresh fog around it.
std::vector<std::pair<int, int>> sweep(int width, int height) {
    std::vector<std::pair<int, int>> path;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width; ++i)
            path.push_back({y % 2 == 0 ? i : width - 1 - i, y});
    return path;
}

void CrusadeMove(benchmark::State &state) {
    BenchSave save("crusade-bench");
    data::User::getInstance()->setGuide(true); // random encounters are on once the tutorial is done
    data::Crusade *crusade = data::Crusade::getInstance();
    data::Item *items = data::Item::getInstance();
    DBSqlite *db = save.db();
    data::Stage::getInstance()->getStageMap(kLargest);
    // The walk is not meant to end: no way home on the map, and the pack refilled whenever it runs low.
    db->query("UPDATE user_stage_map SET fid = 0 WHERE sid = " + std::to_string(kLargest));
    crusade->depart(kLargest);
    const auto path = sweep(60, 60);
    const data::ExpeditionLessons lessons = data::Guid::getInstance()->expeditionLessons();
    size_t next = 0;
    for (auto _ : state) {
        if (crusade->getPackageCurrent(data::Crusade::FOOD_IID) < 2 || next == path.size()) {
            state.PauseTiming();
            if (next == path.size()) {
                db->query("UPDATE user_stage_map SET fog = 1 WHERE sid = " + std::to_string(kLargest));
                crusade->depart(kLargest);
                next = 0;
            }
            items->userItemPlus(data::Crusade::FOOD_IID, 10);
            crusade->packageInByPickup(data::Crusade::FOOD_IID, 10);
            state.ResumeTiming();
        }
        const auto [x, y] = path[next++];
        benchmark::DoNotOptimize(crusade->move(x, y, false, lessons));
    }
}
BENCHMARK(CrusadeMove)->Unit(benchmark::kMicrosecond);

void StageMapGenerate(benchmark::State &state) {
    BenchSave save("crusade-bench");
    data::Stage *stage = data::Stage::getInstance();
    DBSqlite *db = save.db();
    for (auto _ : state) {
        state.PauseTiming();
        db->query("DELETE FROM user_stage_map");
        state.ResumeTiming();
        benchmark::DoNotOptimize(stage->addUserStageMap(kLargest));
    }
}
BENCHMARK(StageMapGenerate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
