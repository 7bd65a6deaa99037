// What both programs do first: name their folders after the game, open the log file with its version line,
// install the crash file and say where the last run's crash file is.
#pragma once

#include "platform/base/Log.h"

#include <string>

namespace app {

// The log file keeps this many earlier runs beside the current one.
constexpr int kLogsKept = 4;

void nameFolders();
// Opens <state folder>/game.log (rotated), writes the version line, installs the crash file and reports an
// earlier crash. Returns the log file's path ("" when it could not be opened: lines go to stderr only).
std::string startLogs(platform::LogLevel level);
// The crash file that startLogs found left by the last run, under its kept name; "" when that run ended well.
const std::string &earlierCrashFile();

} // namespace app
