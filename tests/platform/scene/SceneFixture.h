// Shared set-up for the scene tests: a fresh Director (and queues) per test, frames of 1/60 s, and a canvas that
// records what each frame drew.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Director.h"
#include "platform/tasks/MainQueue.h"

namespace scene_test {

inline constexpr float kFrame = 1.0f / 60;

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        platform::Director::reset();
        platform::MainQueue::clear();
        platform::Clock::reset();
    }

    platform::Director &director() { return *platform::Director::getInstance(); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            director().step(dt);
    }
    // A running scene to put nodes on stage.
    std::shared_ptr<platform::Scene> stage() {
        auto scene = platform::Scene::create();
        director().runWithScene(scene);
        return scene;
    }

    // What probes and listeners recorded; outlives the scenes, which the Director drops in TearDown.
    std::vector<std::string> log;
};

// A node that writes its name into a shared log when drawn and when its lifecycle hooks run.
class Probe : public platform::Node {
  public:
    explicit Probe(std::vector<std::string> *log, std::string label) : log_(log), label_(std::move(label)) {}
    static std::shared_ptr<Probe> make(std::vector<std::string> *log, const std::string &label) {
        auto p = std::make_shared<Probe>(log, label);
        p->setName(label);
        return p;
    }
    void draw(platform::Canvas &, const platform::Transform &) override { log_->push_back(label_); }
    void onEnter() override {
        platform::Node::onEnter();
        log_->push_back("enter " + label_);
    }
    void onExit() override {
        log_->push_back("exit " + label_);
        platform::Node::onExit();
    }
    void onEnterTransitionDidFinish() override {
        platform::Node::onEnterTransitionDidFinish();
        log_->push_back("shown " + label_);
    }

  private:
    std::vector<std::string> *log_;
    std::string label_;
};

} // namespace scene_test
