// Writing and reading the recordings of a session (see SessionRecording.h for the lines).
#include "SessionRecording.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/base/Clock.h"

namespace app {

namespace {

using Input = platform::Director::Input;

// Writes director inputs to a text file as they arrive and parses such a file back into a
// Recording. The word table serves both directions, so a kind added here is known to writer and
// reader alike, though its values still need a branch in write() and readRecording(). A recorder
// goes through open(), start() and finish(); open() installs the observer that feeds write(), and
// finish() removes it. The reader checks each line as it goes and stops at the first bad one.
const struct {
    Input kind;
    const char *word;
} kWords[] = {{Input::Began, "began"},
              {Input::Moved, "moved"},
              {Input::Ended, "ended"},
              {Input::Cancelled, "cancelled"},
              {Input::Back, "back"},
              {Input::Background, "background"},
              {Input::Foreground, "foreground"},
              {Input::FrameLength, "frame-seconds"},
              {Input::TimeCut, "cut-seconds"}};

bool isTouch(Input kind) {
    return kind == Input::Began || kind == Input::Moved || kind == Input::Ended || kind == Input::Cancelled;
}

// A frame or a seed: digits only. The stream's own reading takes "-5" as a number just below 2^64.
bool readWhole(const std::string &word, unsigned long long &out) {
    if (word.empty()) return false;
    const char *end = word.data() + word.size();
    // from_chars accepts no sign or leading space and reports overflow through ec. Comparing with
    // the end refuses leftovers such as "12x".
    const auto [at, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && at == end;
}

bool nextWhole(std::istream &words, unsigned long long &out) {
    std::string word;
    return static_cast<bool>(words >> word) && readWhole(word, out);
}

// The finite check refuses NaN and infinity, which a stream or a caller might otherwise bring in.
bool clockInRange(double t) { return std::isfinite(t) && t >= 0 && t <= kRecordingLatestClock; }

} // namespace

const char *inputWord(Input kind) {
    for (const auto &w : kWords)
        if (w.kind == kind) return w.word;
    return "?";
}

// The observer captures this, so it must be removed before the recorder goes away.
SessionRecorder::~SessionRecorder() { finish(); }

bool SessionRecorder::open(const std::string &path, std::string &error) {
    // Opening again first closes a recording in progress, with its end line.
    finish();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path;
        return false;
    }
    // Lets start() write the seed and clock into the new file even if an earlier one already had
    // them.
    started_ = false;
    std::fprintf(file_, "manor-recording 1\n");
    std::fflush(file_);
    platform::Director::getInstance()->setInputObserver(
        [this](Input kind, int id, platform::Vec2 p) { write(kind, id, p); });
    return true;
}

void SessionRecorder::start(uint64_t seed, double now) {
    // Does nothing before open() or on a second call, so the header lines appear once a file.
    if (!file_ || started_) return;
    started_ = true;
    std::fprintf(file_, "seed %llu\nnow %.6f\n", static_cast<unsigned long long>(seed), now);
    std::fflush(file_);
}

void SessionRecorder::write(Input kind, int id, platform::Vec2 p) {
    if (!file_) return;
    const unsigned long long frame = platform::Director::getInstance()->getTotalFrames();
    // Each kind writes just what the reader expects after the word: touches an id and a point,
    // back nothing, the two lengths their seconds from p.x, background and foreground the clock.
    // Nine significant digits bring a float back exactly, so a replayed frame length equals the
    // recorded one.
    if (isTouch(kind))
        std::fprintf(file_, "%llu %s %d %.2f %.2f\n", frame, inputWord(kind), id, p.x, p.y);
    else if (kind == Input::Back)
        std::fprintf(file_, "%llu back\n", frame);
    else if (kind == Input::FrameLength || kind == Input::TimeCut)
        std::fprintf(file_, "%llu %s %.9g\n", frame, inputWord(kind), p.x);
    else
        std::fprintf(file_, "%llu %s %.6f\n", frame, inputWord(kind), platform::Clock::nowSeconds());
    std::fflush(file_);
}

void SessionRecorder::finish() {
    // Makes a second call harmless, as when the destructor follows an explicit finish().
    if (!file_) return;
    platform::Director::getInstance()->setInputObserver(nullptr);
    std::fprintf(file_, "end %llu\n", platform::Director::getInstance()->getTotalFrames());
    std::fclose(file_);
    file_ = nullptr;
}

bool readRecording(const std::string &path, Recording &out, std::string &error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the recording " + path;
        return false;
    }
    return readRecording(in, path, out, error);
}

bool readRecording(std::istream &in, const std::string &path, Recording &out, std::string &error) {
    // Drops what the caller's object held. After a failure it keeps the lines read up to the bad
    // one, so use it only when true is returned.
    out = Recording{};
    std::string line;
    int number = 0;
    auto bad = [&](const std::string &why) {
        error = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    if (!std::getline(in, line) || line != "manor-recording 1") {
        number = 1;
        return bad("not a recording of this game (the first line is not \"manor-recording 1\")");
    }
    number = 1;
    unsigned long long lastFrame = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted before they are skipped, so the number in a message matches the
        // line in an editor.
        ++number;
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "seed") {
            unsigned long long seed = 0;
            if (!nextWhole(words, seed)) return bad("seed wants a whole number");
            out.seed = seed;
            continue;
        }
        if (first == "now") {
            if (!(words >> out.now) || !clockInRange(out.now)) return bad("now wants epoch seconds");
            continue;
        }
        if (first == "end") {
            // A non-zero endFrame doubles as the mark that the end line was seen.
            if (out.endFrame != 0) return bad("a second end line");
            // The end may share the last input's frame but not precede it: after an input at 7200,
            // "end 7200" passes and "end 7199" fails.
            if (!nextWhole(words, out.endFrame) || out.endFrame < lastFrame || out.endFrame > kRecordingLastFrame)
                return bad("end wants the last frame");
            continue;
        }
        // The end line is the writer's last: an input after it would be played past the session's end.
        if (out.endFrame != 0) return bad("an input after the end line");
        RecordedInput input;
        if (!readWhole(first, input.frame) || input.frame > kRecordingLastFrame)
            return bad("a line starts with its frame");
        // Equal frames are allowed, since several inputs can fall in one frame; they keep their
        // order in the file. After 120, another 120 passes and 119 is refused.
        if (input.frame < lastFrame) return bad("frames go backwards");
        lastFrame = input.frame;
        std::string word;
        words >> word;
        bool known = false;
        for (const auto &w : kWords)
            if (word == w.word) {
                input.kind = w.kind;
                known = true;
            }
        if (!known) return bad("unknown input \"" + word + "\"");
        if (isTouch(input.kind)) {
            if (!(words >> input.id >> input.x >> input.y) || !std::isfinite(input.x) || !std::isfinite(input.y) ||
                std::fabs(input.x) > 1e6 || std::fabs(input.y) > 1e6)
                return bad(word + " wants a touch id and a point X Y");
        } else if (input.kind == Input::FrameLength) {
            // The seconds go into x, the field that holds a touch's horizontal position for other
            // kinds, so check kind before using it. Zero is refused, one whole second is accepted.
            if (!(words >> input.x) || !std::isfinite(input.x) || input.x <= 0 || input.x > 1)
                return bad("frame-seconds wants a frame length from 0 to 1 s");
        } else if (input.kind == Input::TimeCut) {
            if (!(words >> input.x) || !std::isfinite(input.x) || input.x <= 0 || input.x > kRecordingLatestClock)
                return bad("cut-seconds wants the seconds a stall left out");
        } else if (input.kind != Input::Back) {
            if (!(words >> input.clock) || !clockInRange(input.clock))
                return bad(word + " wants the clock in epoch seconds");
        }
        out.inputs.push_back(input);
    }
    // A file without an end line also succeeds, with endFrame still 0, so a session cut off by a
    // crash can be read.
    return true;
}

} // namespace app
