// The version texts and the search for the shipped data.
#include "AppInfo.h"

#include "GameInfo.h"
#include "GitDescription.h"
#include "platform/base/Files.h"

#include <SDL.h>
#include <sqlite3.h>

#include <filesystem>

namespace app {

// Builds the version texts from build-time macros and the libraries in use, and locates the data
// folder relative to the executable. versionText() extends versionLine(), so both show the same
// title and version.
std::string versionLine() { return std::string(MANOR_TITLE) + " " + MANOR_VERSION; }

std::string versionText(const std::string &program) {
    SDL_version linked{};
    // Asks the SDL library loaded at run time, which can differ from the headers compiled against.
    SDL_GetVersion(&linked);
    const std::string git = MANOR_GIT_DESCRIPTION;
    std::string text = program + " (" + MANOR_PACKAGE + ") " + versionLine() + "\n";
    text += git.empty() ? std::string("not built from a git checkout\n") : "git " + git + "\n";
    text += "SDL2 " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
            std::to_string(linked.patch) + ", SQLite " + sqlite3_libversion() + "\n";
    return text;
}

std::string findShippedData() {
    namespace fs = std::filesystem;
    const std::string self = platform::Files::executableDir();
    if (self.empty()) return "";
    std::error_code ec;
    // Resolves the "..": a program in /opt/game/bin gives /opt/game/share/<package>. The error
    // code overload reports failure without throwing.
    const fs::path data = fs::weakly_canonical(fs::path(self) / ".." / "share" / MANOR_PACKAGE, ec);
    // The folder counts only if sql/sql.xml is in it, so an empty or unrelated one is refused.
    if (ec || !fs::is_regular_file(data / "sql" / "sql.xml", ec)) return "";
    return data.string() + "/";
}

} // namespace app
