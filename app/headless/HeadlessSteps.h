// The headless runner's steps: frames, simulated seconds, the seed, the clock, taps, long presses, holds, drags
// and pinches, the back key, going to the background and back, the console, screenshots and dumps of the
// screen, run in the order they were given once the game has launched.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HeadlessArgs.h"
#include "platform/scene/Geometry.h"

class HeadlessSteps {
  public:
    // The host's side of the game: launch it, and send it to the background and back.
    struct Host {
        std::function<bool()> launch;
        std::function<void()> background;
        std::function<void()> foreground;
        // Opens the developer console on 127.0.0.1 at the port (now, or when the boot reaches it).
        std::function<bool(int port)> console;
    };

    void addTo(HeadlessArgs &args);
    void setHost(Host host) { host_ = std::move(host); }
    bool empty() const { return steps_.empty(); }
    // A step of the host's own, run in its place among the others.
    void addStep(std::function<bool(std::string &error)> step) { steps_.push_back(std::move(step)); }
    // Runs the steps in order; false with one line in `error` on the first that fails.
    bool run(std::string &error);

    // Frame length of a simulated frame.
    static constexpr float kFrame = 1.0f / 60;
    // "YYYY-MM-DD HH:MM:SS" (local time) to epoch seconds; false when it is not such a time.
    static bool parseNow(const std::string &text, long long &epoch);

    // For the host's own steps (the bot, replays): launch the game once, step frames, go to the background
    // and back as --background and --foreground do.
    bool ensureStarted(std::string &error);
    bool started() const { return started_; }
    void frames(long long count);
    void toBackground();
    void toForeground();
    // The length of the frames that follow (the bot plays on coarser frames than 1/60 s); recorded.
    void setFrameSeconds(float seconds);
    float frameSeconds() const { return frameSeconds_; }

  private:
    using Step = std::function<bool(std::string &error)>;
    // The points are inside the visible window and no fade holds touches back; else false with the reason.
    bool fingerCanGo(const std::string &what, const std::vector<platform::Vec2> &points, std::string &error) const;

    std::vector<Step> steps_;
    Host host_;
    bool started_ = false;
    bool realtime_ = false;
    bool background_ = false;
    float frameSeconds_ = kFrame;
};
