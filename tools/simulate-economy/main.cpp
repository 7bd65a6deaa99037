// simulate-economy: plays the shipped game data for a number of in-game days and prints the progression.
#include "EconomySimulator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {
// The caller picks the stream, so requested help goes to stdout and can be piped, while a bad
// argument puts the same text on stderr.
void usage(FILE *to) {
    std::fprintf(
        to,
        "usage: simulate-economy [--days N] [--seed S] [--resources DIR] [--lose-party DAY] [--visits] [--battles]\n"
        "  --days N          in-game days to play (default 30)\n"
        "  --seed S          seed of the game's random generator (default 1)\n"
        "  --resources DIR   the folder holding sql/ (default: the shipped Resources)\n"
        "  --lose-party DAY  lose the whole party at noon of that day, to watch the manor recover\n"
        "  --visits          print every visit of the player, not only each day\n"
        "  --battles         print, per stage, the weakest party of one hero kind that wins there\n");
}

// Accepts text only when strtoll consumes it to the end, so "12x" and an empty string both fail.
// On failure, out keeps its old value.
bool number(const char *text, long long min, long long &out) {
    char *end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (!end || *end != '\0' || end == text || v < min) return false;
    out = v;
    return true;
}
} // namespace

int main(int argc, char **argv) {
    sim::Options options;
    bool battles = false;
    options.resources = MANOR_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // False for the last argument, so a trailing "--days" falls through to the error branch
        // instead of reading past the arguments.
        const bool hasValue = i + 1 < argc;
        long long v = 0;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--battles") {
            battles = true;
        } else if (arg == "--visits") {
            options.sessions = true;
        } else if (arg == "--days" && hasValue && number(argv[i + 1], 1, v) && v <= 3650) {
            options.days = static_cast<int>(v);
            // Steps over the value, which the next pass would otherwise reject as an unknown
            // option.
            ++i;
        } else if (arg == "--seed" && hasValue && number(argv[i + 1], 0, v)) {
            options.seed = static_cast<uint64_t>(v);
            ++i;
        } else if (arg == "--lose-party" && hasValue && number(argv[i + 1], 1, v) && v <= 3650) {
            options.loseParty = static_cast<int>(v);
            ++i;
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else {
            std::fprintf(stderr, "simulate-economy: bad argument %s\n", arg.c_str());
            usage(stderr);
            // Exit code 2 keeps usage errors apart from the 1 that run returns when the save
            // cannot be made.
            return 2;
        }
    }
    sim::EconomySimulator simulator(options);
    return battles ? simulator.battles(std::cout) : simulator.run(std::cout);
}
