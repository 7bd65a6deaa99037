// The crash handler first writes with plain system calls only: in a signal handler nothing may allocate or take
// a lock, so the file's path and first line are made when it is installed. Naming the functions comes after.
#include "platform/base/CrashReport.h"

#include "platform/base/CrashFrames.h"
#include "platform/base/Log.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace platform {

namespace {

constexpr unsigned kSecondsToNameFunctions = 10;
char gPath[4096];
char gHeader[512];

void onFatalSignal(int sig) {
    int fd = ::open(gPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    void *frames[64];
    const int count = backtrace(frames, 64);
    if (fd >= 0) {
        writeText(fd, gHeader);
        writeText(fd, "signal: ");
        writeText(fd, sigabbrev_np(sig) ? sigabbrev_np(sig) : "?");
        writeText(fd, "\nbacktrace:\n");
        backtrace_symbols_fd(frames, count, fd);
    }
    // The log and the terminal hear it too.
    for (int out : {logFileDescriptor(), STDERR_FILENO}) {
        if (out < 0) continue;
        writeText(out, "[error] the game crashed; the crash file is ");
        writeText(out, gPath);
        writeText(out, "\n");
    }
    // What is written so far needed no lock and no allocation. Naming the functions needs both, so it comes
    // last, and an alarm ends the process should a lock held by the fault keep it waiting.
    if (fd >= 0) {
#if !defined(__SANITIZE_THREAD__)
        // The thread sanitizer rightly calls this step signal-unsafe; its builds check the safe part alone.
        writeText(fd, "functions:\n");
        alarm(kSecondsToNameFunctions);
        writeCrashFrames(fd, frames, count);
        alarm(0);
#endif
        ::close(fd);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void CrashReport::install(const std::string &dir, const std::string &versionLine) {
    std::snprintf(gPath, sizeof gPath, "%scrash.txt", dir.c_str());
    std::snprintf(gHeader, sizeof gHeader, "%s\n", versionLine.c_str());
    prepareCrashFrames();
    // The first backtrace loads the unwinder; done here, the handler never has to.
    void *warm[1];
    backtrace(warm, 1);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(sig, &action, nullptr);
}

std::string CrashReport::takeEarlier(const std::string &dir) {
    namespace fs = std::filesystem;
    const fs::path left = fs::path(dir) / "crash.txt";
    std::error_code ec;
    if (!fs::is_regular_file(left, ec)) return "";
    struct stat info {};
    std::time_t when = ::stat(left.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "crash-%Y%m%d-%H%M%S.txt", &local);
    fs::path kept = fs::path(dir) / name;
    fs::rename(left, kept, ec);
    return ec ? left.string() : kept.string();
}

} // namespace platform
