// A recording of a player's session: every touch, the back key, going to the background and back, with the
// frame it came in, the seed and the clock, as lines of text a player can attach to a bug report. Both
// programs write it; the headless runner plays it back.
//
//   manor-recording 1
//   seed 1
//   now 1798185600.000000
//   120 began 3 480.00 700.00
//   123 ended 3 480.00 700.00
//   300 back
//   400 background 1798185606.650000
//   401 foreground 1798189206.650000
//   402 frame-seconds 0.0666666701
//   500 cut-seconds 1.75
//   end 7200
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Director.h"

namespace app {

struct RecordedInput {
    unsigned long long frame = 0;
    platform::Director::Input kind = platform::Director::Input::Began;
    int id = 0;
    float x = 0, y = 0;
    // Background and foreground: the game's clock (epoch seconds) when it happened.
    double clock = 0;
};

struct Recording {
    uint64_t seed = 0;
    double now = 0;
    std::vector<RecordedInput> inputs;
    // The frame the session ended on (0 when the file stops short of its end line).
    unsigned long long endFrame = 0;
};

// Writes the session as it happens: the header at start(), one line an input, flushed at once so a crash
// keeps what came before it.
class SessionRecorder {
  public:
    ~SessionRecorder();
    // Opens `path` (replacing it) and listens on the director; false with the reason when it cannot be written.
    bool open(const std::string &path, std::string &error);
    // The seed and the clock of the session, written once, before the first input.
    void start(uint64_t seed, double now);
    // The last line; the director is no longer listened to.
    void finish();
    bool recording() const { return file_ != nullptr; }

  private:
    void write(platform::Director::Input kind, int id, platform::Vec2 p);
    std::FILE *file_ = nullptr;
    bool started_ = false;
};

// What a recording may hold, so that a replay can step to any frame and set the clock to any time it reads:
// frames are stepped as signed counts, and the game's dates end with the year 9999.
constexpr unsigned long long kRecordingLastFrame = LLONG_MAX;
constexpr double kRecordingLatestClock = 253402300799.0; // 9999-12-31 23:59:59 UTC

// Reads a recording; false with the line and the reason when it is not one.
bool readRecording(const std::string &path, Recording &out, std::string &error);
// The same from a stream; `name` stands for the file in the reasons.
bool readRecording(std::istream &in, const std::string &name, Recording &out, std::string &error);
const char *inputWord(platform::Director::Input kind);

} // namespace app
