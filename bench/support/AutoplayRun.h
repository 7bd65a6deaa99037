// The headless runner beside the benchmark program, run as a tester runs it on a fresh save: a bot's run
// timed from start to exit, with the simulated minutes its summary says it played.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace bench_support {

inline std::filesystem::path headless() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "headless";
}

// Plays `args` (after --data-dir) once per iteration and reports simulated_minutes_per_second (of the
// minutes played: fewer than asked when the bot stopped on a fault, which `stopped_early` marks).
inline void timeAutoplay(benchmark::State &state, const std::string &dirName, const std::string &args) {
    const std::filesystem::path program = headless();
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("no headless runner beside the benchmark");
        return;
    }
    // The save in memory when the system has it, as scripts/autoplay-check keeps it: the game syncs at every
    // commit and the bot commits often, so on a disk shared with other work its waits would be measured too.
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path dir =
        (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) / dirName;
    double seconds = 0, minutes = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const std::string command =
            "'" + program.string() + "' --data-dir '" + dir.string() + "' " + args + " 2>/dev/null";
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

} // namespace bench_support
