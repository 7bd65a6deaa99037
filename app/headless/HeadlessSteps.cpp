// The steps themselves: time is simulated, so a run gives the same frames on a fast and a slow machine.
#include "HeadlessSteps.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/render/Screenshot.h"
#include "platform/render/headless/HeadlessRenderer.h"
#include "platform/scene/Director.h"

namespace {

platform::HeadlessRenderer &renderer() {
    static platform::HeadlessRenderer headless;
    return headless;
}

bool parseWhole(const std::string &text, long long &out) {
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

bool HeadlessSteps::parseNow(const std::string &text, long long &epoch) {
    std::tm t{};
    int n = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec, &n) != 6 ||
        n != static_cast<int>(text.size()))
        return false;
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 59)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    epoch = platform::Clock::makeTime(t);
    return epoch != -1;
}

void HeadlessSteps::addTo(HeadlessArgs &args) {
    args.add("--frames", "N", "step N frames of 1/60 s", [this](const std::string &v, std::string &why) {
        long long frames = 0;
        if (!parseWhole(v, frames) || frames < 0) {
            why = "wants a whole number of frames, 0 or more";
            return false;
        }
        steps_.push_back([this, frames](std::string &error) {
            if (!ensureStarted(error)) return false;
            for (long long i = 0; i < frames; ++i)
                platform::Director::getInstance()->step(kFrame);
            return true;
        });
        return true;
    });
    args.add("--seconds", "T", "step frames of 1/60 s until T simulated seconds have passed",
             [this](const std::string &v, std::string &why) {
                 char *end = nullptr;
                 double seconds = std::strtod(v.c_str(), &end);
                 if (v.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e7) {
                     why = "wants a number of seconds, 0 or more";
                     return false;
                 }
                 steps_.push_back([this, seconds](std::string &error) {
                     if (!ensureStarted(error)) return false;
                     platform::Director::getInstance()->advance(static_cast<float>(seconds), kFrame);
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

bool HeadlessSteps::ensureStarted(std::string &error) {
    if (started_) return true;
    platform::Director *director = platform::Director::getInstance();
    // The phone's shape that the game's layouts are made for: 960 × 1382.4 visible.
    director->setFrameSize(500, 720);
    director->setSimulated(true);
    director->setCanvas(&renderer().canvas());
    platform::ScenePtr scene = factory_ ? factory_() : nullptr;
    if (!scene) {
        error = "no scene to show";
        return false;
    }
    director->runWithScene(scene);
    started_ = true;
    return true;
}

bool HeadlessSteps::run(std::string &error) {
    // Simulated clocks from the start, so only --now and the frames move them.
    if (!platform::Clock::simulated()) platform::Clock::setSimulated(true);
    for (const Step &step : steps_)
        if (!step(error)) return false;
    return true;
}
