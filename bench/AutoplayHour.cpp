// One simulated hour of the autoplay bot on a fresh save (seed 1), nothing drawn: the headless runner that a
// tester or CI starts, run as it is run. Reports simulated minutes per real second.
#include "support/AutoplayRun.h"

namespace {

void AutoplayHour(benchmark::State &state) {
    bench_support::timeAutoplay(state, "bench-autoplay-hour", "--seed 1 --autoplay 60");
}

} // namespace

BENCHMARK(AutoplayHour)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
