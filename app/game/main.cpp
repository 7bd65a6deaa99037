// The desktop game: a window of 500 × 720 showing the 960-wide design area, the SDL2 sound player and the
// frame loop, running the game from its boot screen. Escape is the phone's back key.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/net/ServiceSettings.h"
#include "Classes/shell/GameApp.h"
#include "Classes/shell/Gateway.h"
#include "platform/audio/Audio.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/base/Files.h"
#include "platform/render/sdl/DesktopRunner.h"

namespace {

void usage() {
    std::printf("usage: game [--resources DIR] [--data-dir DIR] [--console] [--console-port P] [--rank-url URL]\n"
                "  --resources DIR   the shipped data folder (default: " MANOR_RESOURCES_DIR ")\n"
                "  --data-dir DIR    where save.db lives (default: the player's data folder)\n"
                "  --console         open the developer console on 127.0.0.1:5678\n"
                "  --console-port P  open it on 127.0.0.1:P instead\n"
                "  --rank-url URL    the ranking service to use instead of the shipped one\n");
}

} // namespace

int main(int argc, char **argv) {
    std::string resources = MANOR_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (arg == "--data-dir" && i + 1 < argc) {
            platform::Files::setWritableDir(argv[++i]);
        } else if (arg == "--rank-url" && i + 1 < argc) {
            web::ServiceSettings::setServiceBaseUrl(argv[++i]);
        } else if (arg == "--console") {
            Gateway::setConsolePort(5678);
        } else if (arg == "--console-port" && i + 1 < argc) {
            int port = std::atoi(argv[++i]);
            if (port < 1 || port > 65535) {
                std::fprintf(stderr, "game: --console-port wants a port number from 1 to 65535\n");
                return 2;
            }
            Gateway::setConsolePort(port);
        } else {
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    platform::Files::setResourceRoot(resources);
    platform::Audio::install(
        std::make_unique<platform::SdlAudio>([](const std::string &name) { return platform::Files::fullPath(name); }));
    GameApp app;
    int code = platform::runDesktop(app, "Quil");
    GameApp::tearDown();
    platform::Audio::reset();
    return code;
}
