// The frames of a crash's backtrace with the name of their function and, where the program's symbols are
// installed (the -dbgsym package, or an unstripped build), their file and line.
#pragma once

namespace platform {

// Where the symbols may be: /usr/lib/debug and lib/debug beside the program's prefix (an install anywhere), by
// build id. Called once before any crash: it reads the program's own path.
void prepareCrashFrames();

// Writes one line a frame to `fd`: "#N function at file:line (module+0xOFFSET)". Meant for a dying process: it
// reads the symbols with libdw and may allocate, so the crash handler calls it only after the plain backtrace
// is safely written.
void writeCrashFrames(int fd, void *const *frames, int count);

// Writes all of `text` with plain system calls, as a signal handler may.
void writeText(int fd, const char *text);

} // namespace platform
