// The ranking list as the game asks for it: one getRankList request over HTTP on 127.0.0.1, answered with the
// top 100 and the caller's own rank (in the middle of the table), among 1,000,000 players, on each store.
#include "bench/support/RankBench.h"

#include <benchmark/benchmark.h>

namespace {

void RankList(benchmark::State &state) {
    bench_support::RankBench bench(static_cast<bench_support::RankBench::Kind>(state.range(0)), state.range(1));
    if (!bench.ready) {
        state.SkipWithError(bench.failure.c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string reply = bench.post("rank.php?ac=getRankList", "type=explore&");
        if (reply.find("\"userRank\"") == std::string::npos) {
            state.SkipWithError("the list did not come");
            return;
        }
        bytes += reply.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetLabel(state.range(0) == 0 ? "sqlite" : "redis");
}

} // namespace

BENCHMARK(RankList)
    ->ArgNames({"store", "players"})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

BENCHMARK_MAIN();
