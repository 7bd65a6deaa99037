// Levelled log lines to stderr or a test sink.
#include "platform/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {

namespace {
std::atomic<LogLevel> gLevel{LogLevel::Info};
std::mutex gSinkMutex;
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
    if (level < gLevel.load()) return;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    std::lock_guard<std::mutex> guard(gSinkMutex);
    if (sink()) {
        sink()(level, line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.c_str());
    }
}

void setLogLevel(LogLevel level) { gLevel.store(level); }
LogLevel logLevel() { return gLevel.load(); }

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> guard(gSinkMutex);
    sink() = std::move(s);
}

} // namespace platform
