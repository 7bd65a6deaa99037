// When the program dies of a fault (a bad memory access, an abort), it leaves a crash file beside its log: the
// version, the signal and a backtrace, then the same frames with their functions (and files and lines where the
// symbols are installed). The next start says where the last one is, so a player can send it.
#pragma once

#include <string>

namespace platform {

class CrashReport {
  public:
    // From now on a fatal signal writes `dir` + "crash.txt" (the first line being `versionLine`), then the
    // process dies of the signal as it would have. `dir` ends with "/".
    static void install(const std::string &dir, const std::string &versionLine);
    // A crash file left by an earlier run gets a name of its own (crash-YYYYMMDD-HHMMSS.txt, from when it was
    // written) and its path is returned, once; "" when the last run left none.
    static std::string takeEarlier(const std::string &dir);
};

} // namespace platform
