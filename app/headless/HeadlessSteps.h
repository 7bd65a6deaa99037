// The headless runner's steps: frames, simulated seconds, the seed, the clock and screenshots, run in the
// order they were given once the game is up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HeadlessArgs.h"
#include "platform/scene/Scene.h"

class HeadlessSteps {
  public:
    using SceneFactory = std::function<platform::ScenePtr()>;

    // Registers --frames, --seconds, --seed, --now and --screenshot; each one queues a step.
    void addTo(HeadlessArgs &args);
    // The scene that the first frame shows (until the game's boot exists: the demo scene).
    void setSceneFactory(SceneFactory factory) { factory_ = std::move(factory); }
    bool empty() const { return steps_.empty(); }
    // Runs the steps in order; false with one line in `error` on the first that fails.
    bool run(std::string &error);

    // Frame length of a simulated frame.
    static constexpr float kFrame = 1.0f / 60;
    // "YYYY-MM-DD HH:MM:SS" (local time) to epoch seconds; false when it is not such a time.
    static bool parseNow(const std::string &text, long long &epoch);

  private:
    using Step = std::function<bool(std::string &error)>;
    bool ensureStarted(std::string &error);

    std::vector<Step> steps_;
    SceneFactory factory_;
    bool started_ = false;
};
