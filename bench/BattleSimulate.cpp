// A whole seeded battle of a full party against a roaming monster of the eleventh stage, stepped headless at 60
// frames a second with nothing drawn, from the battle's opening to its outcome.
#include <benchmark/benchmark.h>

#include "bench/support/BattleBench.h"

#include "Classes/battle/BattleController.h"

namespace {

void BattleSimulate(benchmark::State &state) {
    bench_support::BattleBench bench;
    const platform::VariantMap row = bench_support::BattleBench::monster(bench_support::BattleBench::ELEVENTH_STAGE);
    platform::Director *director = platform::Director::getInstance();
    long frames = 0;
    for (auto _ : state) {
        platform::Random::shared().seed(17);
        std::shared_ptr<BattleLayer> layer = bench_support::BattleBench::open(row);
        if (!layer) {
            state.SkipWithError("the battle did not open");
            break;
        }
        BattleController *controller = layer->getController();
        int frame = 0;
        for (; frame < 60 * 300 && controller->getOutcome() == BattleController::Outcome::None; ++frame)
            director->step(1.0f / 60);
        frames += frame;
        if (controller->getOutcome() != BattleController::Outcome::Won) state.SkipWithError("the party lost");
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BattleSimulate)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
