// Folders, log file and crash file of a run.
#include "Startup.h"

#include "AppInfo.h"
#include "GameInfo.h"
#include "platform/base/CrashReport.h"
#include "platform/base/Files.h"

#include <filesystem>

namespace app {

namespace {
std::string earlierCrash;
} // namespace

void nameFolders() {
    namespace fs = std::filesystem;
    platform::Files::setAppFolder(MANOR_PACKAGE);
    // Earlier builds kept the save under another name: it moves along once, so no player loses a manor.
    const char *xdg = std::getenv("XDG_DATA_HOME");
    const char *home = std::getenv("HOME");
    fs::path base = xdg && xdg[0] == '/' ? fs::path(xdg) : fs::path(home ? home : "/tmp") / ".local" / "share";
    std::error_code ec;
    if (fs::is_regular_file(base / "quil" / "save.db", ec) && !fs::exists(base / MANOR_PACKAGE, ec))
        fs::rename(base / "quil", base / MANOR_PACKAGE, ec);
}

std::string startLogs(platform::LogLevel level) {
    platform::setLogLevel(level);
    const std::string dir = platform::Files::stateDir();
    if (dir.empty()) {
        platform::log(platform::LogLevel::Warn, "no state folder for the log file; logging to stderr only");
        return "";
    }
    const std::string path = dir + "game.log";
    const bool opened = platform::openLogFile(path, kLogsKept);
    // The version line goes in whatever the level.
    const platform::LogLevel asked = platform::logLevel();
    platform::setLogLevel(platform::LogLevel::Info);
    platform::log(platform::LogLevel::Info, "%s", versionLine().c_str());
    platform::setLogLevel(asked);
    earlierCrash = platform::CrashReport::takeEarlier(dir);
    platform::CrashReport::install(dir, versionLine());
    if (!earlierCrash.empty())
        platform::log(platform::LogLevel::Warn, "the last run crashed; its crash file is %s", earlierCrash.c_str());
    if (!opened) platform::log(platform::LogLevel::Warn, "cannot write the log file %s", path.c_str());
    return opened ? path : "";
}

const std::string &earlierCrashFile() { return earlierCrash; }

} // namespace app
