// Feeds arbitrary files to the reader of session recordings, the files a player attaches to a bug report and
// the headless runner plays back with --replay. A file may be refused with its line and reason; one that is
// taken must hold only what a replay can play: frames in order that fit a signed count, clocks the game's
// dates can show, finite points and frame lengths from 0 to 1 s.
#include "SessionRecording.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

bool clockFits(double t) { return std::isfinite(t) && t >= 0 && t <= app::kRecordingLatestClock; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    app::Recording rec;
    std::string error;
    if (!app::readRecording(in, "fuzz.rec", rec, error)) {
        require(!error.empty());
        return 0;
    }
    require(clockFits(rec.now));
    unsigned long long last = 0;
    using Input = platform::Director::Input;
    for (const app::RecordedInput &input : rec.inputs) {
        require(input.frame >= last && input.frame <= app::kRecordingLastFrame);
        last = input.frame;
        switch (input.kind) {
        case Input::Began:
        case Input::Moved:
        case Input::Ended:
        case Input::Cancelled:
            require(std::isfinite(input.x) && std::isfinite(input.y));
            break;
        case Input::FrameLength:
            require(input.x > 0 && input.x <= 1);
            break;
        case Input::Background:
        case Input::Foreground:
            require(clockFits(input.clock));
            break;
        case Input::Back:
            break;
        }
    }
    require(rec.endFrame == 0 || (rec.endFrame >= last && rec.endFrame <= app::kRecordingLastFrame));
    return 0;
}
