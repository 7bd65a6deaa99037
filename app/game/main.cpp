// The desktop game: a window of 500 × 720 showing the 960-wide design area, the SDL2 sound player and the
// frame loop, running the game from its boot screen. Escape is the phone's back key.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AppInfo.h"
#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/data/StartLanguage.h"
#include "Classes/data/TextIds.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/shell/GameApp.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/Notice.h"
#include "CrashNotice.h"
#include "GameInfo.h"
#include "ScreenRegistry.h"
#include "SessionRecording.h"
#include "Startup.h"
#include "platform/audio/Audio.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Random.h"
#include "platform/render/sdl/DesktopRunner.h"

namespace {

void usage() {
    // The whole text is printf's format string, so a percent sign added to it must be doubled.
    // MANOR_PACKAGE is joined in as a string literal.
    std::printf(
        "usage: " MANOR_PACKAGE
        " [--resources DIR] [--data-dir DIR] [--console] [--console-port P] [--log-level LEVEL]\n"
        "                         [--rank-url URL] [--record FILE] [--language LANG] [--version]\n"
        "  --resources DIR    the shipped data folder (default: ../share/" MANOR_PACKAGE "/ beside the program)\n"
        "  --data-dir DIR     where save.db lives (default: the player's data folder)\n"
        "  --console          open the developer console on 127.0.0.1:5678\n"
        "  --console-port P   open it on 127.0.0.1:P instead\n"
        "  --log-level LEVEL  debug, info, warn or error (default info)\n"
        "  --rank-url URL     the ranking service to use (else the one in ranking.json)\n"
        "  --record FILE      write every input with its frame to FILE (headless --replay plays it)\n"
        "  --language LANG    zh-cn or en-us for this run (a first start keeps it as the player's choice); else\n"
        "                     the one chosen in the settings, at first the system's (LC_ALL, LC_MESSAGES\n"
        "                     or LANG starting zh: zh-cn, anything else: en-us)\n"
        "  --version          print the version and the libraries' versions\n");
}

// A start that cannot go on says so on the terminal and, for a player who started from a menu, in a box.
int fail(const std::string &message) {
    std::fprintf(stderr, "game: %s\n", message.c_str());
    platform::log(platform::LogLevel::Error, "%s", message.c_str());
    // The null parent lets the box appear when the game has no window.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, MANOR_TITLE, message.c_str(), nullptr);
    return 1;
}

} // namespace

// Arguments are handled before folders, log and screens are set up, so a bad one ends the run
// early. The exit status is 2 for a refused command line, 1 for a start that failed, and 0 for
// --version, --help or a normal end.
int main(int argc, char **argv) {
    std::string resources;
    app::SessionRecorder recorder;
    platform::LogLevel level = platform::LogLevel::Info;
    // Options take effect in the order given, so a later --log-level overrides an earlier one. A
    // flag that lacks its value fails the `i + 1 < argc` test and falls through to the usage text:
    // `--record` as the last argument exits with 2.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (arg == "--data-dir" && i + 1 < argc) {
            platform::Files::setWritableDir(argv[++i]);
        } else if (arg == "--rank-url" && i + 1 < argc) {
            web::ServiceSettings::setServiceBaseUrl(argv[++i]);
        } else if (arg == "--record" && i + 1 < argc) {
            // Every input with its frame, for a bug report; the headless runner replays it.
            std::string why;
            // Only opens the file; the seed and clock are written by start() just before the
            // window runs.
            if (!recorder.open(argv[++i], why)) {
                std::fprintf(stderr, "game: %s\n", why.c_str());
                return 2;
            }
        } else if (arg == "--console") {
            Gateway::setConsolePort(5678);
        } else if (arg == "--console-port" && i + 1 < argc) {
            int port = std::atoi(argv[++i]);
            // atoi gives 0 for text that does not begin with a number, so "abc" is refused here
            // along with 0 and 65536.
            if (port < 1 || port > 65535) {
                std::fprintf(stderr, "game: --console-port wants a port number from 1 to 65535\n");
                return 2;
            }
            Gateway::setConsolePort(port);
        } else if (arg == "--log-level" && i + 1 < argc) {
            if (!platform::parseLogLevel(argv[++i], level)) {
                std::fprintf(stderr, "game: --log-level wants debug, info, warn or error\n");
                return 2;
            }
        } else if (arg == "--language" && i + 1 < argc) {
            // A value that is accepted but leaves the run language empty is refused too.
            if (!data::setRunLanguage(argv[++i]) || data::runLanguage().empty()) {
                std::fprintf(stderr, "game: --language wants zh-cn or en-us\n");
                return 2;
            }
        } else if (arg == "--version") {
            std::printf("%s", app::versionText("game").c_str());
            return 0;
        } else {
            // --help has no branch of its own: it arrives here like an unknown argument and
            // differs only in its exit status.
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    // The order matters: the folders get their name before startLogs() asks for the state folder,
    // and startLogs() finds the earlier crash file that the next call passes on.
    app::nameFolders();
    app::startLogs(level);
    app::tellOfEarlierCrash(app::earlierCrashFile());
    // A folder given with --resources wins; the search beside the program is only the fallback.
    if (resources.empty()) resources = app::findShippedData();
    if (resources.empty()) return fail("the game's data is not installed beside the program (--resources DIR)");
    platform::Files::setResourceRoot(resources);
    platform::Audio::install(
        std::make_unique<platform::SdlAudio>([](const std::string &name) { return platform::Files::fullPath(name); }));
    registerScreens();
    GameApp app;
    platform::DesktopOptions desktop;
    // Without a state folder the path stays empty; appending to "" would name a window.txt in the
    // current directory.
    desktop.placeFile = platform::Files::stateDir().empty() ? "" : platform::Files::stateDir() + "window.txt";
    desktop.screenshotDir = platform::Files::writableDir() + "screenshots/";
    desktop.onScreenshot = [](const std::string &path) {
        // The wording is fetched when a screenshot is taken, since the text table does not exist
        // until the boot has made the modules.
        Notice::getInstance()->postTips(
            custom::formatText(data::Lang::getInstance()->getWord(data::text::SCREENSHOT_SAVED), {path}));
    };
    // The recording's header must precede its first input, so this comes before the frame loop
    // starts.
    recorder.start(platform::Random::shared().currentSeed(), platform::Clock::nowSeconds());
    int code = platform::runDesktop(app, MANOR_TITLE, 500, 720, desktop);
    // Writes the closing line and stops listening to the director before the game is torn down.
    recorder.finish();
    GameApp::tearDown();
    platform::Audio::reset();
    // Whatever nonzero code the runner gives, the program exits with fail()'s 1.
    if (code != 0) return fail("the game window could not be opened (see the log for why)");
    return code;
}
