// One report of the exploration value end to end, as the game sends it: through the game's web client (form
// body, the platform's HTTP worker with the session cookie, the reply back on the main thread) to the service
// on 127.0.0.1 and its store, with 1,000,000 players ranked; on each store. RankReportService posts the same
// report straight to the service, which shows what the game's side adds.
#include "bench/support/RankBench.h"

#include "Classes/net/Client.h"
#include "platform/base/Files.h"
#include "platform/net/http/HttpClient.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

void RankReport(benchmark::State &state) {
    bench_support::RankBench bench(static_cast<bench_support::RankBench::Kind>(state.range(0)), state.range(1));
    if (!bench.ready) {
        state.SkipWithError(bench.failure.c_str());
        return;
    }
    // The game's cookie jar holds the benchmark player's session, as after a login.
    bench_support::BenchDir home("rank-report");
    platform::Files::setWritableDir(home.path().string());
    const std::string jar = (home.path() / "cookies.txt").string();
    {
        std::ofstream out(jar);
        const std::string sid = bench.cookie.substr(bench.cookie.find('=') + 1);
        out << "127.0.0.1\tFALSE\t/\tFALSE\t0\tsid\t" << sid << "\n";
    }
    platform::HttpClient::resetShared();
    platform::HttpClient::shared().enableCookies(jar);
    const std::string url = bench.url() + "rank.php?ac=addExplore";
    int value = 1000;
    for (auto _ : state) {
        std::string reply;
        web::Client::sendAndReceive(url, {{"value", platform::Variant(++value)}},
                                    [&](std::string body) { reply = body; });
        platform::BackgroundJob::waitIdle();
        platform::MainQueue::drain();
        if (reply != "{\"code\":0}") {
            state.SkipWithError(("the report was not taken: " + reply).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "sqlite" : "redis");
    platform::HttpClient::resetShared();
    platform::Files::reset();
}

// The same report without the game's side: one keep-alive connection posting straight to the service.
void RankReportService(benchmark::State &state) {
    bench_support::RankBench bench(static_cast<bench_support::RankBench::Kind>(state.range(0)), state.range(1));
    if (!bench.ready) {
        state.SkipWithError(bench.failure.c_str());
        return;
    }
    int value = 1000;
    for (auto _ : state) {
        if (bench.post("rank.php?ac=addExplore", "value=" + std::to_string(++value)) != "{\"code\":0}") {
            state.SkipWithError("the report was not taken");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "sqlite" : "redis");
}

} // namespace

BENCHMARK(RankReportService)
    ->ArgNames({"store", "players"})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(RankReport)
    ->ArgNames({"store", "players"})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

BENCHMARK_MAIN();
