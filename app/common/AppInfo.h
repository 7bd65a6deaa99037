// What the game says about itself: its one name, its version (with the git description when built from a
// checkout) and the versions of the libraries it runs on; and where its shipped data is.
#pragma once

#include <string>

namespace app {

// "星际庄园 1.1.0", the first line of the log and of a crash file.
std::string versionLine();
// The text of --version: the version line, the git description and the SDL2 and SQLite versions.
std::string versionText(const std::string &program);
// The shipped data beside the program: <program's folder>/../share/<package>/ in an installed game and in the
// build tree. "" when it is not there.
std::string findShippedData();

} // namespace app
