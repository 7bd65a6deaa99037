// Levelled log lines to stderr (and the log file, with the time) or a test sink.
#include "platform/base/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

namespace platform {

namespace {
std::atomic<LogLevel> gLevel{LogLevel::Info};
// Guards the sink and is held while a line is written, so closeLogFile cannot close the descriptor
// in the middle of one.
std::mutex gSinkMutex;
// Atomic so that logFileDescriptor can read it without the mutex; -1 means no file.
std::atomic<int> gFile{-1};

void writeAll(int fd, const std::string &text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// A log line is one line: trailing line breaks go, inner ones read as " / ", so a message built from a
// multi-line tip neither splits a line of the log file nor leaves blank ones.
std::string oneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            out += c;
            continue;
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        while (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r' || text[i + 1] == ' ')) ++i;
        // A run of breaks and the spaces around it become one separator: "a \n\n b\n" reads "a /
        // b".
        out += " / ";
    }
    return out;
}

std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
// Built on first use, so logging works even during static initialisation. Callers hold gSinkMutex.
LogSink &sink() {
    static LogSink s;
    return s;
}
} // namespace

const char *logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void log(LogLevel level, const char *fmt, ...) {
    // Relies on the enumerators going from least to most severe.
    if (level < gLevel.load()) return;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and the original is left for
    // the real formatting.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One more than the measured length, for the terminator that vsnprintf writes; the string
        // built below leaves it out.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line = oneLine(std::string(buf.data(), static_cast<size_t>(n)));
    }
    va_end(args);
    std::lock_guard<std::mutex> guard(gSinkMutex);
    // A sink replaces both stderr and the file. It runs with the mutex held, so it must not call
    // log() or setLogSink(): the mutex is not recursive and the thread would wait for itself.
    if (sink()) {
        sink()(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.c_str());
    if (int fd = gFile.load(); fd >= 0) writeAll(fd, stamp() + " [" + logLevelName(level) + "] " + line + "\n");
}

// The match is exact and case-sensitive; `level` keeps its value when the word is unknown.
bool parseLogLevel(const std::string &word, LogLevel &level) {
    const std::pair<const char *, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                       {"info", LogLevel::Info},
                                                       {"warn", LogLevel::Warn},
                                                       {"warning", LogLevel::Warn},
                                                       {"error", LogLevel::Error}};
    for (const auto &[name, value] : names)
        if (word == name) {
            level = value;
            return true;
        }
    return false;
}

bool openLogFile(const std::string &path, int keep) {
    namespace fs = std::filesystem;
    // Closed before the files move, and before the guard below, because closeLogFile takes the
    // same mutex.
    closeLogFile();
    std::error_code ec;
    // Oldest first, so each file moves into a free place.
    fs::remove(path + "." + std::to_string(keep), ec);
    // With keep = 3, path.3 is removed, path.2 becomes path.3, path.1 becomes path.2, and path
    // becomes path.1 after the loop. With keep = 1 the loop does nothing.
    for (int i = keep - 1; i >= 1; --i)
        if (fs::exists(path + "." + std::to_string(i), ec))
            fs::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1), ec);
    if (keep >= 1 && fs::exists(path, ec)) fs::rename(path, path + ".1", ec);
    if (keep < 1) fs::remove(path, ec);
    // Truncating gives an empty file even if the old one could not be moved; appending puts each
    // write at the end, whoever makes it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::lock_guard<std::mutex> guard(gSinkMutex);
    gFile = fd;
    return true;
}

void closeLogFile() {
    std::lock_guard<std::mutex> guard(gSinkMutex);
    // The shared value turns to -1 before the close, so later readers do not pick up a closed
    // descriptor, and a second call does nothing.
    if (int fd = gFile.exchange(-1); fd >= 0) ::close(fd);
}

int logFileDescriptor() { return gFile.load(); }

void setLogLevel(LogLevel level) { gLevel.store(level); }
LogLevel logLevel() { return gLevel.load(); }

// Takes the mutex, so it waits for a line in progress and the sink is never swapped while it runs.
void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> guard(gSinkMutex);
    sink() = std::move(s);
}

} // namespace platform
