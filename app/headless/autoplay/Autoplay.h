// The autoplay run: plays the running game for a number of simulated minutes through finger moves, prints
// one line a simulated hour and a summary, writes them as JSON when asked, and stops with the last screen's
// dump when the game gets stuck, logs an error or breaks an invariant of the save.
#pragma once

#include <cstdint>
#include <string>

class HeadlessSteps;
class HeadlessArgs;

struct AutoplayResult {
    bool ok = true;
    std::string failure;
};

AutoplayResult autoplay(HeadlessSteps &steps, double minutes, uint64_t seed, const std::string &reportPath);

// --autoplay, --autoplay-report, --record, --replay and --digest on the runner's command line. `launching` is
// what the runner calls just before the game launches (the recording's header).
void addAutoplayFlags(HeadlessArgs &args, HeadlessSteps &steps);
void autoplayLaunching();
// The recording's last line, when one was asked for.
void autoplayFinished();
