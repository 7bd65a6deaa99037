// The bot's flags on the runner's command line, and the recording, replay and digest of a session.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "../HeadlessArgs.h"
#include "../HeadlessSteps.h"
#include "Autoplay.h"
#include "SaveCheck.h"
#include "SessionRecording.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"

namespace {

struct Options {
    std::string report;
    uint64_t seed = 0;
    app::SessionRecorder recorder;
    bool human = false;
    bool minutesGiven = false, daysGiven = false;
};

// A function-local static is built on the first call, so the handlers and the hooks reach the same
// object whichever of them runs first.
Options &options() {
    static Options o;
    return o;
}

bool replay(HeadlessSteps &steps, const std::string &path, std::string &error) {
    app::Recording rec;
    if (!app::readRecording(path, rec, error)) return false;
    // Seed and clock are set before ensureStarted, so anything the start draws or reads from them
    // matches the recorded session. Moving them after it would let the replay drift from its first
    // frame.
    platform::Random::shared().seed(rec.seed);
    // setNow is given whole seconds, so the fraction is added separately: 1000.25 becomes
    // setNow(1000) and advance(0.25).
    const double whole = std::floor(rec.now);
    platform::Clock::setNow(static_cast<int64_t>(whole));
    platform::Clock::advance(rec.now - whole);
    if (!steps.ensureStarted(error)) return false;
    platform::Director *director = platform::Director::getInstance();
    // Runs just the frames still lacking before the given one. Inputs recorded on the same frame
    // therefore go in back to back, in recorded order, and the comparison keeps the unsigned
    // subtraction from wrapping when the frame has already been reached.
    auto until = [&](unsigned long long frame) {
        const unsigned long long now = director->getTotalFrames();
        if (frame > now) steps.frames(static_cast<long long>(frame - now));
    };
    using Input = platform::Director::Input;
    for (const app::RecordedInput &in : rec.inputs) {
        until(in.frame);
        const platform::Vec2 p(in.x, in.y);
        switch (in.kind) {
        case Input::Began:
            director->dispatchTouchBegan(in.id, p);
            break;
        case Input::Moved:
            director->dispatchTouchMoved(in.id, p);
            break;
        case Input::Ended:
            director->dispatchTouchEnded(in.id, p);
            break;
        case Input::Cancelled:
            director->dispatchTouchCancelled(in.id, p);
            break;
        case Input::Back:
            director->dispatchBackKey();
            break;
        case Input::Background:
            steps.toBackground();
            break;
        // Here x is a length in seconds, not a position. Frames run by later calls of until() use
        // it, so this entry has to keep its place among the inputs.
        case Input::FrameLength:
            steps.setFrameSeconds(in.x);
            break;
        case Input::TimeCut:
            // The window's clock went on through a stall its frames left out.
            platform::Clock::advance(in.x);
            break;
        case Input::Foreground:
            // The time the game spent away, as it was recorded.
            if (in.clock > platform::Clock::nowSeconds())
                platform::Clock::advance(in.clock - platform::Clock::nowSeconds());
            // The clock moves before this call, so the game comes back to the recorded time. A
            // clock already at or past that time is left alone rather than turned back.
            steps.toForeground();
            break;
        }
    }
    // A session may go on after its last input; these frames bring the replay to the same end.
    until(rec.endFrame);
    return true;
}

} // namespace

void autoplayLaunching() {
    // Must run before the game launches: the seed and clock taken here are the ones a replay
    // restores ahead of its own start.
    options().recorder.start(platform::Random::shared().currentSeed(), platform::Clock::nowSeconds());
}

void autoplayFinished() { options().recorder.finish(); }

bool autoplayFlagsAgree(std::string &error) {
    const Options &o = options();
    if (o.daysGiven && !o.human) {
        error = "--autoplay-days plays at a person's pace: give --pace human too (or --autoplay MINUTES)";
        return false;
    }
    if (o.human && !o.daysGiven && !o.minutesGiven) {
        error = "--pace human wants a run: --autoplay-days D or --autoplay MINUTES";
        return false;
    }
    return true;
}

void addAutoplayFlags(HeadlessArgs &args, HeadlessSteps &steps) {
    // The bot's seed is the game's: --seed is read here too, so "--seed 1 --autoplay 120" plays one way.
    args.add("--autoplay-report", "FILE.json", "with --autoplay: write the hourly lines and the summary as JSON",
             [](const std::string &v, std::string &why) {
                 if (v.empty()) {
                     why = "wants a file name";
                     return false;
                 }
                 options().report = v;
                 return true;
             });
    // The run reads --pace when it starts, so the flags may come in any order.
    auto addRun = [&steps](double minutes) {
        steps.addStep([&steps, minutes](std::string &error) {
            AutoplayPlan plan;
            plan.minutes = minutes;
            plan.seed = platform::Random::shared().currentSeed();
            plan.report = options().report;
            plan.human = options().human;
            const AutoplayResult r = autoplay(steps, plan);
            if (!r.ok) error = "autoplay: " + r.failure;
            return r.ok;
        });
    };
    args.add("--autoplay", "MINUTES",
             "let the bot play MINUTES simulated minutes through finger moves (seeded by --seed); a line an hour",
             [addRun](const std::string &v, std::string &why) {
                 char *end = nullptr;
                 const double minutes = std::strtod(v.c_str(), &end);
                 if (v.empty() || *end != '\0' || !std::isfinite(minutes) || minutes <= 0 || minutes > 100000) {
                     why = "wants a number of simulated minutes above 0";
                     return false;
                 }
                 options().minutesGiven = true;
                 addRun(minutes);
                 return true;
             });
    args.add("--autoplay-days", "D", "with --pace human: let the bot play D simulated days; a line a day",
             [addRun](const std::string &v, std::string &why) {
                 long long days = 0;
                 const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), days);
                 if (v.empty() || ec != std::errc() || end != v.data() + v.size() || days < 1 || days > 365) {
                     why = "wants a whole number of simulated days from 1 to 365";
                     return false;
                 }
                 options().daysGiven = true;
                 addRun(static_cast<double>(days) * 24 * 60);
                 return true;
             });
    args.add("--pace", "human|full",
             "the bot's pace: full (default) plays on without a pause; human plays 20 minutes at 08:00, 13:00 and "
             "20:00, the game in the background between, a finger move at most every 1.2 s",
             [](const std::string &v, std::string &why) {
                 if (v != "human" && v != "full") {
                     why = "wants human or full";
                     return false;
                 }
                 options().human = v == "human";
                 return true;
             });
    args.add("--record", "FILE", "write every input with its frame, the seed and the clock to FILE",
             [](const std::string &v, std::string &why) { return options().recorder.open(v, why); });
    args.add("--replay", "FILE", "play a recording made with --record: its seed, clock and inputs on their frames",
             [&steps](const std::string &v, std::string &why) {
                 if (v.empty()) {
                     why = "wants a file name";
                     return false;
                 }
                 steps.addStep([&steps, v](std::string &error) { return replay(steps, v, error); });
                 return true;
             });
    args.add("--digest", "", "print \"digest: HEX\" over the player's tables in key order",
             [&steps](const std::string &, std::string &) {
                 steps.addStep([&steps](std::string &error) {
                     if (!steps.ensureStarted(error)) return false;
                     SaveCheck save(platform::Files::writableDir() + "save.db");
                     uint64_t d = 0;
                     if (!save.digest(d, error)) return false;
                     std::printf("digest: %s\n", SaveCheck::hex(d).c_str());
                     std::fflush(stdout);
                     return true;
                 });
                 return true;
             });
}
