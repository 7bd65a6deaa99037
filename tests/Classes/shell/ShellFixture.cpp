// Set-up and tear-down of the shell tests' scene.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/shell/Gateway.h"
#include "Classes/shell/Navigator.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/SoundManager.h"
#include "ScreenRegistry.h"
#include "platform/audio/Audio.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/base/Files.h"
#include "platform/device/Device.h"
#include "platform/scene/Director.h"
#include "platform/tasks/TaskPool.h"
#include "tests/support/TestPaths.h"

#include <memory>
#include <string>

namespace testing_support {

// Builds a simulated 500 x 720 stage and takes it down again. The save is a member and is ready
// before the constructor's body runs; the director is reset before anything is installed, and the
// scene starts last, once audio, search paths and routes are in place.
ShellScene::ShellScene() {
    platform::Director::reset();
    platform::Director *director = platform::Director::getInstance();
    director->setFrameSize(500, 720);
    director->setSimulated(true);
    platform::Device::reset();
    platform::Audio::install(std::make_unique<platform::NullAudio>());
    for (const char *dir : {"jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"})
        platform::Files::addSearchPath(std::string(MANOR_RESOURCES_DIR) + "/" + dir);
    // Screens opened alone still leave for the manor, the map or a battle as in the game.
    registerRoutes();
    root = platform::Scene::create();
    director->runWithScene(root);
}

ShellScene::~ShellScene() {
    // Pool tasks may still be using the scene or the singletons, so they finish before either is
    // dropped. The save, a member, goes only after this body.
    platform::TaskPool::getInstance()->waitIdle();
    root.reset();
    platform::Director::reset();
    Navigator::forgetManor();
    Notice::destoryInstance();
    SoundManager::destoryInstance();
    Gateway::resetState();
    platform::Audio::reset();
}

platform::NullAudio &ShellScene::audio() const {
    // The cast to a reference throws std::bad_cast if a test has installed another kind of audio.
    return dynamic_cast<platform::NullAudio &>(platform::Audio::shared());
}

} // namespace testing_support
