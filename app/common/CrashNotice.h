// The player hears of the last run's crash in the game, not only in the log.
#pragma once

#include <string>

namespace app {

// Once the boot is done, a tip on the first screen says the last run crashed and where its crash file is
// (earlierCrashFile() after startLogs). Nothing for "", a last run that ended well.
void tellOfEarlierCrash(const std::string &crashFile);

} // namespace app
