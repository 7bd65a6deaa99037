// One simulated day of the bot at a person's pace on a fresh save (seed 1, opened at 08:00): three sittings
// of twenty minutes, the game in the background between them. Reports simulated minutes (of the whole day,
// the time away included) per real second: the time away should cost nothing.
#include "support/AutoplayRun.h"

namespace {

void AutoplayDay(benchmark::State &state) {
    bench_support::timeAutoplay(state, "bench-autoplay-day",
                                "--now '2027-01-04 08:00:00' --seed 1 --pace human --autoplay-days 1");
}

} // namespace

BENCHMARK(AutoplayDay)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
