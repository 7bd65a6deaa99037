// One simulated hour of the autoplay bot on a fresh save (seed 1), nothing drawn: the headless runner that a
// tester or CI starts, run as it is run. Reports simulated minutes per real second (of the minutes it played:
// fewer than 60 when the bot stopped on a fault, which `stopped_early` marks).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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
    double seconds = 0, minutes = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const std::string command =
            "'" + program.string() + "' --data-dir '" + dir.string() + "' --seed 1 --autoplay 60 2>/dev/null";
        const auto begin = std::chrono::steady_clock::now();
        FILE *out = popen(command.c_str(), "r");
        if (!out) {
            state.SkipWithError("cannot start the headless runner");
            break;
        }
        char line[1024];
        double played = 0;
        while (std::fgets(line, sizeof line, out))
            std::sscanf(line, "autoplay summary after %lf", &played);
        const int rc = pclose(out);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        minutes += played;
        if (rc != 0) state.counters["stopped_early"] = 1;
    }
    std::filesystem::remove_all(dir);
    if (seconds > 0) state.counters["simulated_minutes_per_second"] = minutes / seconds;
}

} // namespace

BENCHMARK(AutoplayHour)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
