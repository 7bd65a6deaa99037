// The one logging function of the game and the engine layer: levelled lines on stderr, or to a sink set by tests.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class LogLevel { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogLevel, const std::string &)>;

// printf-style; lines below the current level are dropped. Never pass a secret (device id, cookie, form body).
void log(LogLevel level, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void setLogLevel(LogLevel level);
LogLevel logLevel();
// An empty sink sends lines to stderr again.
void setLogSink(LogSink sink);
const char *logLevelName(LogLevel level);

} // namespace platform
