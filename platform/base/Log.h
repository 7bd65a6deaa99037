// The one logging function of the game and the engine layer: levelled lines on stderr and, once opened, in the
// log file of the player's state folder; or to a sink set by tests.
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
// "debug", "info", "warn" (or "warning") and "error"; false for any other word.
bool parseLogLevel(const std::string &word, LogLevel &level);

// Lines also go to `path` from now on, after the earlier files are moved along: path -> path.1 -> ... ->
// path.<keep>, the oldest dropped. False (lines stay on stderr only) when the file cannot be opened.
bool openLogFile(const std::string &path, int keep);
void closeLogFile();
// The open log file's descriptor (-1 when none): the crash report writes into it without taking locks.
int logFileDescriptor();

} // namespace platform
