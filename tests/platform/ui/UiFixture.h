// A fresh engine state for each widget test: director, files rooted at the shipped resources with the game's
// search paths, texture cache, seed 1, and the log lines captured so a test can read what was reported.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/TextureCache.h"
#include "tests/support/TestPaths.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Director::reset();
        platform::TextureCache::reset();
        platform::Files::reset();
        platform::Files::setResourceRoot(MANOR_RESOURCES_DIR);
        for (const char *dir :
             {"jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"})
            platform::Files::addSearchPath(dir);
        platform::Random::shared().seed(1);
        platform::setLogSink([this](platform::LogLevel level, const std::string &line) {
            if (level >= platform::LogLevel::Warn) logs.push_back(line);
        });
    }
    void TearDown() override {
        platform::setLogSink(nullptr);
        platform::Director::reset();
        platform::TextureCache::reset();
        platform::Files::reset();
    }

    // Puts `root` in a new running scene (on stage at once, so its touch listeners are live).
    platform::ScenePtr show(const platform::NodePtr &root) {
        auto scene = platform::Scene::create();
        scene->addChild(root);
        platform::Director::getInstance()->runWithScene(scene);
        platform::Director::getInstance()->step(0);
        return scene;
    }

    std::vector<std::string> logs;
};

} // namespace ui_test
