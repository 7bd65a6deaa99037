// The crash handler writes with plain system calls only: in a signal handler nothing may allocate or take a
// lock, so the file's path and first line are made when it is installed.
#include "platform/base/CrashReport.h"

#include "platform/base/Log.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>

namespace platform {

namespace {

char gPath[4096];
char gHeader[512];

void put(int fd, const char *text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void onFatalSignal(int sig) {
    int fd = ::open(gPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    void *frames[64];
    const int count = backtrace(frames, 64);
    if (fd >= 0) {
        put(fd, gHeader);
        put(fd, "signal: ");
        put(fd, sigabbrev_np(sig) ? sigabbrev_np(sig) : "?");
        put(fd, "\nbacktrace:\n");
        backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The log and the terminal hear it too.
    for (int out : {logFileDescriptor(), STDERR_FILENO}) {
        if (out < 0) continue;
        put(out, "[error] the game crashed; the crash file is ");
        put(out, gPath);
        put(out, "\n");
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void CrashReport::install(const std::string &dir, const std::string &versionLine) {
    std::snprintf(gPath, sizeof gPath, "%scrash.txt", dir.c_str());
    std::snprintf(gHeader, sizeof gHeader, "%s\n", versionLine.c_str());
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
