// The desktop game: a window of 500 × 720 showing the 960-wide design area, the SDL2 sound player, and
// the frame loop. Until the game's own boot exists it shows the demo scene.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/base/Files.h"
#include "platform/render/sdl/DesktopRunner.h"
#include "platform/scene/Director.h"
#include "platform/testing/DemoScene.h"

namespace {

class DemoApp : public platform::Application {
  public:
    bool applicationDidFinishLaunching() override {
        platform::Director *director = platform::Director::getInstance();
        director->setDesignResolutionSize(960, 1280);
        director->setAnimationInterval(1.0 / 60);
        for (const char *dir :
             {"jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"})
            platform::Files::addSearchPath(dir);
        platform::ScenePtr scene = platform::testing::DemoScene::create();
        if (!scene) return false;
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        platform::Director::getInstance()->stopAnimation();
        platform::Audio::shared().pauseMusic();
    }
    void applicationWillEnterForeground() override {
        platform::Director::getInstance()->startAnimation();
        platform::Audio::shared().resumeMusic();
    }
};

} // namespace

int main(int argc, char **argv) {
    std::string resources = MANOR_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (arg == "--data-dir" && i + 1 < argc) {
            platform::Files::setWritableDir(argv[++i]);
        } else {
            std::printf("usage: game [--resources DIR] [--data-dir DIR]\n");
            return arg == "--help" ? 0 : 2;
        }
    }
    platform::Files::setResourceRoot(resources);
    platform::Audio::install(
        std::make_unique<platform::SdlAudio>([](const std::string &name) { return platform::Files::fullPath(name); }));
    DemoApp app;
    int code = platform::runDesktop(app, "Quil");
    // The sound player closes its device before SDL goes.
    platform::Audio::reset();
    SDL_Quit();
    return code;
}
