// The headless runner: the whole game with no window, driven by steps on the command line as a player would
// drive it (frames, taps, the back key, background and foreground, screenshots, dumps of the screen).
#include "AppInfo.h"
#include "Classes/data/StartLanguage.h"
#include "Classes/db/Table.h"
#include "Classes/debug/DebugCommand.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/shell/GameApp.h"
#include "Classes/shell/Gateway.h"
#include "CrashNotice.h"
#include "GameInfo.h"
#include "HeadlessArgs.h"
#include "HeadlessSteps.h"
#include "ScreenRegistry.h"
#include "Startup.h"
#include "autoplay/Autoplay.h"
#include "platform/base/Files.h"
#include "platform/net/console/Console.h"
#include "platform/scene/Director.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

struct Settings {
    std::string dataDir;
    std::string resources = app::findShippedData();
    bool help = false;
    bool version = false;
    platform::LogLevel logLevel = platform::LogLevel::Info;
};

// Every connection opened from now on ends the process, with nothing flushed or closed, as its `at`-th
// commit begins: the commit is not done, as when the system kills the game at that moment.
void exitAtCommit(int at) {
    static int seen = 0, target = 0;
    target = at;
    using Entry = int (*)(sqlite3 *, const char **, const sqlite3_api_routines *);
    static const Entry onOpen = [](sqlite3 *db, const char **, const sqlite3_api_routines *) {
        sqlite3_commit_hook(
            db,
            [](void *) {
                if (++seen == target) _exit(9);
                return 0;
            },
            nullptr);
        return SQLITE_OK;
    };
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));
}

} // namespace

int main(int argc, char **argv) {
    Settings settings;
    HeadlessArgs args;
    args.add("--data-dir", "DIR", "where save.db lives (default: the player's data folder)",
             [&](const std::string &v, std::string &) {
                 settings.dataDir = v;
                 return !v.empty();
             });
    args.add("--resources", "DIR", "the shipped data folder (default: ../share/" MANOR_PACKAGE "/ beside the program)",
             [&](const std::string &v, std::string &) {
                 settings.resources = v;
                 return !v.empty();
             });
    args.add("--rank-url", "URL", "the ranking service to use (else the one in ranking.json)",
             [](const std::string &v, std::string &error) {
                 if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
                     error = "--rank-url wants an http:// or https:// address";
                     return false;
                 }
                 web::ServiceSettings::setServiceBaseUrl(v);
                 return true;
             });
    args.add("--exit-at-commit", "N",
             "end the process at once, as a kill would, at the save's N-th commit (for kill tests)",
             [&](const std::string &v, std::string &why) {
                 char *end = nullptr;
                 const long n = std::strtol(v.c_str(), &end, 10);
                 if (v.empty() || *end != '\0' || n < 1) {
                     why = "wants a whole number of commits, 1 or more";
                     return false;
                 }
                 exitAtCommit(static_cast<int>(n));
                 return true;
             });
    args.add("--language", "LANG",
             "zh-cn or en-us for this run (a first start keeps it as the player's choice); else the one chosen in "
             "the settings, at first the system's (LC_ALL, LC_MESSAGES or LANG starting zh: zh-cn, anything else: "
             "en-us)",
             [](const std::string &v, std::string &why) {
                 if (!v.empty() && data::setRunLanguage(v)) return true;
                 why = "wants zh-cn or en-us";
                 return false;
             });
    args.add("--help", "", "show this help", [&](const std::string &, std::string &) {
        settings.help = true;
        return true;
    });
    args.add("--version", "", "print the version and the libraries' versions", [&](const std::string &, std::string &) {
        settings.version = true;
        return true;
    });
    args.add("--log-level", "LEVEL", "debug, info, warn or error (default info)",
             [&](const std::string &v, std::string &why) {
                 if (platform::parseLogLevel(v, settings.logLevel)) return true;
                 why = "--log-level wants debug, info, warn or error";
                 return false;
             });

    GameApp app;
    bool launched = false;
    HeadlessSteps steps;
    steps.addTo(args);
    addAutoplayFlags(args, steps);
    steps.setHost({
        [&] {
            autoplayLaunching();
            registerScreens();
            return launched = app.applicationDidFinishLaunching();
        },
        [&] { app.applicationDidEnterBackground(); },
        [&] { app.applicationWillEnterForeground(); },
        [&](int port) {
            Gateway::setConsolePort(port);
            // Once the boot has passed the point where it opens the console, open it here.
            if (launched && !platform::Console::shared().running()) return DebugCommand::launch(port);
            return true;
        },
    });

    // Test only: ends the run as a crash would, to check the crash file.
    args.add("--test-abort", "", "(tests) abort here, as a crash would", [&](const std::string &, std::string &) {
        steps.addStep([](std::string &) -> bool { std::abort(); });
        return true;
    });

    // Test only: the game stops here with everything before it on stdout, as a frozen app would, until the test
    // kills it; no frame runs after it, so the kill lands on a known state whatever the machine's load.
    args.add("--test-hang", "", "(tests) stop here and wait to be killed", [&](const std::string &, std::string &) {
        steps.addStep([](std::string &) -> bool {
            std::fflush(stdout);
            for (;;)
                pause();
        });
        return true;
    });

    std::string error;
    if (!args.parse(argc, argv, error) || !autoplayFlagsAgree(error)) {
        std::fprintf(stderr, "headless: %s\n", error.c_str());
        return 2;
    }
    if (settings.help) {
        std::printf("%s", args.usage(MANOR_PACKAGE "-headless").c_str());
        std::printf("\nSteps run in the order given, e.g.\n"
                    "  " MANOR_PACKAGE
                    "-headless --data-dir /tmp/save --seconds 25 --tap alchemyBtnArea --background --seconds 3600 "
                    "--foreground --seconds 2 --dump\n");
        return 0;
    }
    if (settings.version) {
        std::printf("%s", app::versionText("headless").c_str());
        return 0;
    }
    app::nameFolders();
    app::startLogs(settings.logLevel);
    app::tellOfEarlierCrash(app::earlierCrashFile());
    if (settings.resources.empty()) {
        std::fprintf(stderr, "headless: the shipped data is not beside the program; give --resources DIR\n");
        return 1;
    }

    platform::Files::setResourceRoot(settings.resources);
    if (!platform::Files::exists(Table::getInstance()->xmlPath)) {
        std::fprintf(stderr, "headless: no catalogue %s under %s\n", Table::getInstance()->xmlPath.c_str(),
                     settings.resources.c_str());
        return 1;
    }
    if (!settings.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "headless: cannot create the data folder %s: %s\n", settings.dataDir.c_str(),
                         ec.message().c_str());
            return 1;
        }
        platform::Files::setWritableDir(settings.dataDir);
    }

    const bool ok = steps.run(error);
    autoplayFinished();
    const bool endAsked = platform::Director::getInstance()->isEndRequested();
    // A boot that stopped is a failed run, whatever steps followed: its message goes out as one line.
    std::string bootStop;
    if (Gateway::bootFailed())
        for (char c : Gateway::bootError())
            bootStop += c == '\n' ? ' ' : c;
    GameApp::tearDown();
    if (!bootStop.empty()) {
        std::fprintf(stderr, "headless: the boot stopped: %s\n", bootStop.c_str());
        return 1;
    }
    if (!ok) {
        std::fprintf(stderr, "headless: %s\n", error.c_str());
        return 1;
    }
    if (endAsked) std::printf("the game asked to end\n");
    return 0;
}
