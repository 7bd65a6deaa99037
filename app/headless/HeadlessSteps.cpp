// The steps themselves: time is simulated, so a run gives the same frames on a fast and a slow machine
// (unless --realtime asks for the real clocks).
#include "HeadlessSteps.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/render/Screenshot.h"
#include "platform/render/headless/HeadlessRenderer.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

namespace {

// Built on the first call and kept until the process ends, so the canvas pointer that
// ensureStarted hands to the director stays valid for the whole run.
platform::HeadlessRenderer &renderer() {
    static platform::HeadlessRenderer headless;
    return headless;
}

// A finite number written whole, within [lo, hi].
bool parseNumber(const std::string &text, double lo, double hi, double &out) {
    // strtod on an empty string leaves end at the terminator and returns 0, so without this test
    // an empty argument would pass as a zero.
    if (text.empty()) return false;
    char *end = nullptr;
    // strtod stops at the first character it cannot use: for "1.5x" end points at the x and the
    // number is refused. It also reads "inf" and "nan", which isfinite turns down. out is
    // overwritten even when the result is false, so a default kept in it survives just when this
    // is not called.
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out) && out >= lo && out <= hi;
}

// from_chars takes no leading space or plus sign and reports a value too big for long long through
// ec. Comparing ptr with end refuses a number followed by anything else: "60.5" stops at the dot.
bool parseWhole(const std::string &text, long long &out) {
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

bool HeadlessSteps::parseNow(const std::string &text, long long &epoch) {
    std::tm t{};
    int n = 0;
    // %n stores how many characters were read and does not count among the six conversions.
    // Comparing it with the text's length refuses anything left after the seconds. The widths are
    // upper limits, so "2024-3-5 7:05:00" is read too.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec, &n) != 6 ||
        n != static_cast<int>(text.size()))
        return false;
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 59)
        return false;
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2. The range
    // check above works on the numbers as written and has to stay ahead of this shift.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // A negative tm_isdst is the C library's way to say that summer time is not known and must be
    // worked out from the date.
    t.tm_isdst = -1;
    epoch = platform::Clock::makeTime(t);
    // -1 is taken as the mark of a failed conversion, so the one second whose epoch is -1 cannot
    // be given.
    return epoch != -1;
}

// Work is split in two: a handler checks its values, if it has any, and queues a closure in
// steps_; the closures act later, in run. A bad value is thus refused by its handler with a reason
// in why, while a failure during play goes to error. Handlers and closures hold this, so the
// object must stay where it is and outlive them. Steps that need the game call ensureStarted
// first, so the earliest of them launches it; --seed, --now, the console options and --realtime do
// not, and can take effect before the launch.
void HeadlessSteps::addTo(HeadlessArgs &args) {
    args.add("--frames", "N", "step N frames of 1/60 s", [this](const std::string &v, std::string &why) {
        long long frames = 0;
        if (!parseWhole(v, frames) || frames < 0) {
            why = "wants a whole number of frames, 0 or more";
            return false;
        }
        steps_.push_back([this, frames](std::string &error) {
            if (!ensureStarted(error)) return false;
            // The captured count hides the method of the same name, hence the explicit this.
            this->frames(frames);
            return true;
        });
        return true;
    });
    args.add("--seconds", "T", "step frames of 1/60 s until T simulated seconds have passed",
             [this](const std::string &v, std::string &why) {
                 char *end = nullptr;
                 double seconds = std::strtod(v.c_str(), &end);
                 // isfinite is needed beside the range test because every comparison with NaN is
                 // false. The upper limit keeps the frame count small enough for long long: 1e7
                 // seconds is about 6e8 frames.
                 if (v.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e7) {
                     why = "wants a number of seconds, 0 or more";
                     return false;
                 }
                 steps_.push_back([this, seconds](std::string &error) {
                     if (!ensureStarted(error)) return false;
                     // kFrame is a float slightly above 1/60, so 1 second divided by it gives
                     // about 59.999997. Rounding makes that 60 frames, where cutting off the
                     // fraction would give 59.
                     frames(std::llround(seconds / kFrame));
                     return true;
                 });
                 return true;
             });
    args.add("--seed", "S", "seed the shared random generator", [this](const std::string &v, std::string &why) {
        long long seed = 0;
        if (!parseWhole(v, seed)) {
            why = "wants a whole number";
            return false;
        }
        // This does not launch the game, so its place among the steps matters: before the first
        // step that launches, the seed is set ahead of the game's start; after it, in mid-play. A
        // negative number wraps on the cast, -1 becoming the largest 64-bit value.
        steps_.push_back([seed](std::string &) {
            platform::Random::shared().seed(static_cast<uint64_t>(seed));
            return true;
        });
        return true;
    });
    args.add("--now", "\"YYYY-MM-DD HH:MM:SS\"", "set the simulated clock (local time); it runs with the frames",
             [this](const std::string &v, std::string &why) {
                 long long epoch = 0;
                 if (!parseNow(v, epoch)) {
                     why = "wants a local time written YYYY-MM-DD HH:MM:SS";
                     return false;
                 }
                 steps_.push_back([epoch](std::string &) {
                     platform::Clock::setNow(epoch);
                     return true;
                 });
                 return true;
             });
    args.add("--tap", "NAME",
             "tap the node of that name as a finger would: it must be visible, inside the window and not covered",
             [this](const std::string &v, std::string &why) {
                 if (v.empty()) {
                     why = "wants the name of a node";
                     return false;
                 }
                 steps_.push_back([this, v](std::string &error) {
                     if (!ensureStarted(error)) return false;
                     std::string reason;
                     if (platform::testing::Player::tap(v, &reason)) {
                         // One frame follows the touch so that the game has stepped once before
                         // the next step looks at it or touches it again.
                         frames(1);
                         return true;
                     }
                     error = "--tap " + v + ": " + reason;
                     return false;
                 });
                 return true;
             });
    // --long-press NAME [SECONDS] and --hold NAME SECONDS: the same finger, the time optional or not.
    auto press = [this](const std::string &flag, double defaultSeconds) {
        // The handler outlives this call, so flag and the default are captured by copy; flag is
        // kept to name the right option in the error. v[0] is read without a size check, so at
        // least the name must be passed in.
        return [this, flag, defaultSeconds](const std::vector<std::string> &v, std::string &why) {
            double seconds = defaultSeconds;
            if (v[0].empty()) {
                why = "wants the name of a node";
                return false;
            }
            // With no second value, seconds keeps the default; an empty or malformed one is
            // refused and does not fall back to it.
            if (v.size() > 1 && !parseNumber(v[1], 0, 600, seconds)) {
                why = "wants a number of seconds from 0 to 600 after the name";
                return false;
            }
            const std::string name = v[0];
            steps_.push_back([this, flag, name, seconds](std::string &error) {
                if (!ensureStarted(error)) return false;
                std::string reason;
                // The finger is held through the frame driver that ensureStarted installs, which
                // calls back into frames while the press lasts. Launching must therefore come
                // first.
                if (platform::testing::Player::longPress(name, static_cast<float>(seconds), &reason)) {
                    frames(1);
                    return true;
                }
                error = flag + " " + name + ": " + reason;
                return false;
            });
            return true;
        };
    };
    args.add("--long-press", {"NAME"}, {"SECONDS"},
             "hold a finger on the node of that name for SECONDS (default 1), then lift it (same rule as --tap)",
             press("--long-press", 1));
    args.add("--hold", {"NAME", "SECONDS"}, {},
             "put a finger down on the node of that name, keep it there SECONDS, lift it (same rule as --tap)",
             press("--hold", 0));
    args.add("--tap-at", {"X", "Y"}, {},
             "tap the point (X, Y) in design coordinates: 960 wide, (0, 0) at the bottom left of the window",
             [this](const std::vector<std::string> &v, std::string &why) {
                 double x = 0, y = 0;
                 // These wide limits just keep the numbers sensible for the narrowing to float.
                 // Whether the point lies in the window is asked when the step runs, once the
                 // frame size is set and the game is up.
                 if (!parseNumber(v[0], -1e6, 1e6, x) || !parseNumber(v[1], -1e6, 1e6, y)) {
                     why = "wants two numbers, X and Y";
                     return false;
                 }
                 const platform::Vec2 at(static_cast<float>(x), static_cast<float>(y));
                 steps_.push_back([this, at, v](std::string &error) {
                     if (!ensureStarted(error)) return false;
                     if (!fingerCanGo("--tap-at " + v[0] + " " + v[1], {at}, error)) return false;
                     platform::testing::Player::tapAt(at);
                     frames(1);
                     return true;
                 });
                 return true;
             });
    args.add("--drag", {"X1", "Y1", "X2", "Y2"}, {"SECONDS"},
             "drag a finger from (X1, Y1) to (X2, Y2) in design coordinates over SECONDS (default 0.5)",
             [this](const std::vector<std::string> &v, std::string &why) {
                 double c[4] = {};
                 for (int i = 0; i < 4; ++i)
                     if (!parseNumber(v[static_cast<std::size_t>(i)], -1e6, 1e6, c[i])) {
                         why = "wants four numbers X1 Y1 X2 Y2, then the seconds if any";
                         return false;
                     }
                 double seconds = 0.5;
                 if (v.size() > 4 && !parseNumber(v[4], 0, 600, seconds)) {
                     why = "wants a number of seconds from 0 to 600 after X1 Y1 X2 Y2";
                     return false;
                 }
                 const platform::Vec2 from(static_cast<float>(c[0]), static_cast<float>(c[1]));
                 const platform::Vec2 to(static_cast<float>(c[2]), static_cast<float>(c[3]));
                 steps_.push_back([this, from, to, seconds](std::string &error) {
                     if (!ensureStarted(error)) return false;
                     // The start point alone is checked, so a drag may end outside the window.
                     if (!fingerCanGo("--drag", {from}, error)) return false;
                     platform::testing::Player::dragBetween(from, to, static_cast<float>(seconds));
                     frames(1);
                     return true;
                 });
                 return true;
             });
    args.add("--pinch", {"SCALE"}, {"SECONDS"},
             "two fingers at the window's centre spread (SCALE > 1) or close (SCALE < 1) over SECONDS (default 0.5)",
             [this](const std::vector<std::string> &v, std::string &why) {
                 double scale = 1, seconds = 0.5;
                 if (!parseNumber(v[0], 0.05, 20, scale)) {
                     why = "wants a scale from 0.05 to 20 (the fingers' distance at the end over that at the start)";
                     return false;
                 }
                 if (v.size() > 1 && !parseNumber(v[1], 0, 600, seconds)) {
                     why = "wants a number of seconds from 0 to 600 after the scale";
                     return false;
                 }
                 steps_.push_back([this, scale, seconds](std::string &error) {
                     if (!ensureStarted(error)) return false;
                     const platform::Rect win = platform::testing::Player::window();
                     const platform::Vec2 centre(win.midX(), win.midY());
                     // The fingers start 150 apart either side of the centre and must stay in the window.
                     const float reach = 150 * static_cast<float>(std::max(1.0, scale));
                     // The widest moment is checked, whether it comes at the start or the end. A
                     // scale of 2 gives a reach of 300, so with the centre at x = 480 the points
                     // are 180 and 780; a scale of 0.5 keeps the starting 150, since the fingers
                     // then move inwards.
                     if (!fingerCanGo("--pinch", {centre - platform::Vec2(reach, 0), centre + platform::Vec2(reach, 0)},
                                      error))
                         return false;
                     platform::testing::Player::pinchAt(centre, static_cast<float>(scale), static_cast<float>(seconds));
                     frames(1);
                     return true;
                 });
                 return true;
             });
    args.add("--back", "", "press the back key (Escape on the desktop)", [this](const std::string &, std::string &) {
        steps_.push_back([this](std::string &error) {
            if (!ensureStarted(error)) return false;
            platform::testing::Player::pressBack();
            frames(1);
            return true;
        });
        return true;
    });
    args.add("--background", "", "send the game to the background", [this](const std::string &, std::string &) {
        steps_.push_back([this](std::string &error) {
            if (!ensureStarted(error)) return false;
            toBackground();
            return true;
        });
        return true;
    });
    args.add("--foreground", "", "bring the game back from the background", [this](const std::string &, std::string &) {
        steps_.push_back([this](std::string &error) {
            if (!ensureStarted(error)) return false;
            toForeground();
            return true;
        });
        return true;
    });
    // No launch here, so the console can be asked for before the game starts. A host that set no
    // console callback fails with the same message as one whose callback returns false.
    auto consoleStep = [this](int port) {
        steps_.push_back([this, port](std::string &error) {
            if (host_.console && host_.console(port)) return true;
            error = "cannot open the developer console on 127.0.0.1:" + std::to_string(port);
            return false;
        });
    };
    args.add("--console", "", "open the developer console on 127.0.0.1:5678",
             [consoleStep](const std::string &, std::string &) {
                 consoleStep(5678);
                 return true;
             });
    args.add("--console-port", "P", "open the developer console on 127.0.0.1:P",
             [consoleStep](const std::string &v, std::string &why) {
                 long long port = 0;
                 // The port is tested as a long long before it is narrowed, so 70000 is refused
                 // and cannot wrap into another port.
                 if (!parseWhole(v, port) || port < 1 || port > 65535) {
                     why = "wants a port number from 1 to 65535";
                     return false;
                 }
                 consoleStep(static_cast<int>(port));
                 return true;
             });
    // Takes a plain function pointer, so a lambda passed here must capture nothing. The listing is
    // made when the step runs and shows the screen at that point of the sequence.
    auto dumpStep = [this](std::string (*listing)()) {
        return [this, listing](const std::string &, std::string &) {
            steps_.push_back([this, listing](std::string &error) {
                if (!ensureStarted(error)) return false;
                std::fputs(listing().c_str(), stdout);
                std::fflush(stdout);
                return true;
            });
            return true;
        };
    };
    args.add("--dump", "", "print the named nodes an eye sees on the window, one a line, with their texts",
             dumpStep([] { return platform::testing::Player::dump(); }));
    args.add("--dump-boxes", "", "the same with each node's drawn box in design coordinates: @X,Y WxH",
             dumpStep(&platform::testing::Player::dumpBoxes));
    args.add("--realtime", "", "real clocks: frames last 1/60 s and do not wait for background work",
             [this](const std::string &, std::string &) {
                 // Works before or after the launch. The flag keeps a later ensureStarted from
                 // turning simulation back on and makes frames sleep between steps; the direct
                 // call to the director covers a game already running.
                 steps_.push_back([this](std::string &) {
                     realtime_ = true;
                     platform::Clock::reset();
                     platform::Director::getInstance()->setSimulated(false);
                     return true;
                 });
                 return true;
             });
    args.add("--screenshot", "FILE.png", "paint the current frame into a PNG (no display needed)",
             [this](const std::string &v, std::string &why) {
                 if (v.empty()) {
                     why = "wants a file name";
                     return false;
                 }
                 steps_.push_back([this, v](std::string &error) {
                     if (!ensureStarted(error)) return false;
                     if (platform::Screenshot::save(v)) return true;
                     error = "cannot write the screenshot " + v;
                     return false;
                 });
                 return true;
             });
}

// Tests the points in order, then the fade, then the popup, and reports the first obstacle with
// what in front. In a window of 960 by 1382.4, a tap at (1000, 200) is refused with the corner
// printed as (960, 1382), since the message rounds to whole units.
bool HeadlessSteps::fingerCanGo(const std::string &what, const std::vector<platform::Vec2> &points,
                                std::string &error) const {
    const platform::Rect win = platform::testing::Player::window();
    for (platform::Vec2 p : points) {
        if (!win.contains(p)) {
            char buf[160];
            std::snprintf(buf, sizeof buf, ": (%.0f, %.0f) is outside the visible window (0, 0) to (%.0f, %.0f)", p.x,
                          p.y, win.maxX(), win.maxY());
            error = what + buf;
            return false;
        }
    }
    if (platform::Director::getInstance()->isInTransition()) {
        error = what + ": a scene fade is under way; touches wait for its end";
        return false;
    }
    if (platform::Director::getInstance()->getEventDispatcher().holdsTouches()) {
        error = what + ": a popup that has just opened holds touches back for its first moment";
        return false;
    }
    return true;
}

// Idempotent: after a successful launch it returns at once. Frame size, clock mode, canvas and
// frame driver are all set before the host's launch, so the game starts with them in place.
// started_ is set last, so after a failed launch another call goes through the whole setup again.
bool HeadlessSteps::ensureStarted(std::string &error) {
    if (started_) return true;
    platform::Director *director = platform::Director::getInstance();
    // The phone's shape that the game's layouts are made for: 960 × 1382.4 visible.
    director->setFrameSize(500, 720);
    director->setSimulated(!realtime_);
    director->setCanvas(&renderer().canvas());
    // A finger held down (long press, drag, pinch) lets the runner's own frames pass.
    platform::testing::Player::setFrameDriver(kFrame, [this](int n) { frames(n); });
    // An unset launch is tested first because calling an empty std::function throws.
    if (!host_.launch || !host_.launch()) {
        error = "the game did not launch";
        return false;
    }
    started_ = true;
    return true;
}

// The input is noted before the host's callback runs, and background_ is set after it, so frames
// the callback might step would still be played.
void HeadlessSteps::toBackground() {
    platform::Director::getInstance()->noteInput(platform::Director::Input::Background);
    if (host_.background) host_.background();
    background_ = true;
}

void HeadlessSteps::toForeground() {
    platform::Director::getInstance()->noteInput(platform::Director::Input::Foreground);
    // Cleared before the callback and the closing frame; with the flag still set, frames(1) would
    // move the clock and step nothing.
    background_ = false;
    if (host_.foreground) host_.foreground();
    frames(1);
}

void HeadlessSteps::setFrameSeconds(float seconds) {
    frameSeconds_ = seconds;
    // The change is noted with the director as an input of its own, because the same number of
    // frames now covers a different stretch of time.
    platform::Director::getInstance()->noteInput(platform::Director::Input::FrameLength, 0, {seconds, 0});
}

void HeadlessSteps::frames(long long count) {
    // The whole count becomes one jump of the clock: 60 frames of 1/60 s move it by 1 second. With
    // real clocks there is nothing to move, and the call returns at once without waiting.
    if (background_) {
        // In the background the game draws no frames; only the clocks go on.
        if (platform::Clock::simulated()) platform::Clock::advance(static_cast<double>(count) * frameSeconds_);
        return;
    }
    platform::Director *director = platform::Director::getInstance();
    for (long long i = 0; i < count; ++i) {
        // Taken before the step so that the wait covers the work as well: a step of 5 ms is
        // followed by about 11.7 ms of sleep, and one longer than 16.667 ms by none. Each frame
        // starts afresh, so lost time is not caught up.
        auto begin = std::chrono::steady_clock::now();
        director->step(frameSeconds_);
        if (realtime_) std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
    }
}

// Stops at the first failing step and leaves the effects of the earlier ones in place; an empty
// list succeeds. steps_ is not cleared, so a second call would run them all again. A step must not
// add steps while it runs, since growing the vector would invalidate the loop's iterators.
bool HeadlessSteps::run(std::string &error) {
    // Simulated clocks from the start, so only --now and the frames move them.
    if (!platform::Clock::simulated()) platform::Clock::setSimulated(true);
    for (const Step &step : steps_)
        if (!step(error)) return false;
    return true;
}
