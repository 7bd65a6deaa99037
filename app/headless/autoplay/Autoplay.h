// The autoplay run: plays the running game for a number of simulated minutes through finger moves, prints
// one line a simulated hour (a day at a person's pace) and a summary, writes them as JSON when asked, and
// stops with the last screen's dump when the game gets stuck, logs an error or breaks an invariant of the save.
#pragma once

#include <cstdint>
#include <string>

class HeadlessSteps;
class HeadlessArgs;

struct AutoplayResult {
    bool ok = true;
    std::string failure;
};

struct AutoplayPlan {
    double minutes = 0; // at a person's pace: minutes of the game's clock, sittings and time away alike
    uint64_t seed = 0;
    std::string report;
    bool human = false; // three sittings a day, the game in the background between them
};

AutoplayResult autoplay(HeadlessSteps &steps, const AutoplayPlan &plan);

// --autoplay, --autoplay-days, --pace, --autoplay-report, --record, --replay and --digest on the runner's
// command line. `launching` is what the runner calls just before the game launches (the recording's header).
void addAutoplayFlags(HeadlessArgs &args, HeadlessSteps &steps);
// The flags that only make sense together, once all are read; false with the reason.
bool autoplayFlagsAgree(std::string &error);
void autoplayLaunching();
// The recording's last line, when one was asked for.
void autoplayFinished();
