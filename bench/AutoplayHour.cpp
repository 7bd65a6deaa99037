// One simulated hour of the autoplay bot on a fresh save (seed 1), nothing drawn: the headless runner that a
// tester or CI starts, run as it is run. Reports simulated minutes per real second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path headless() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "headless"; }

void AutoplayHour(benchmark::State &state) {
    const std::filesystem::path program = headless();
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("no headless runner beside the benchmark");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench-autoplay-hour";
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const std::string command =
            "'" + program.string() + "' --data-dir '" + dir.string() + "' --seed 1 --autoplay 60 >/dev/null 2>&1";
        const auto begin = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++runs;
        if (rc != 0) {
            state.SkipWithError("the bot's hour did not end well (run it by hand to see why)");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    if (seconds > 0) state.counters["simulated_minutes_per_second"] = 60.0 * static_cast<double>(runs) / seconds;
}

} // namespace

BENCHMARK(AutoplayHour)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
