#include "platform/base/CrashFrames.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

char gDebuginfoPath[4200] = "+:.debug:/usr/lib/debug";

const char *baseName(const char *path) {
    const char *slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : (path ? path : "?");
}

void writeFrame(int fd, Dwfl *dwfl, int index, Dwarf_Addr pc) {
    Dwfl_Module *module = dwfl ? dwfl_addrmodule(dwfl, pc) : nullptr;
    const char *symbol = module ? dwfl_module_addrname(module, pc) : nullptr;
    Dwarf_Addr start = 0;
    // Without a module `start` stays 0, so the last part of the line shows the plain address after
    // "?".
    const char *moduleName =
        module ? dwfl_module_info(module, nullptr, &start, nullptr, nullptr, nullptr, nullptr, nullptr) : nullptr;
    int status = -1;
    char *demangled = symbol ? abi::__cxa_demangle(symbol, nullptr, nullptr, &status) : nullptr;
    char line[1024];
    // Demangling fails for plain C names and leaves status non-zero; the raw symbol is printed
    // then.
    std::snprintf(line, sizeof line, "#%d %s", index, status == 0 ? demangled : (symbol ? symbol : "??"));
    writeText(fd, line);
    std::free(demangled);
    int lineNumber = 0;
    Dwfl_Line *source = module ? dwfl_module_getsrc(module, pc) : nullptr;
    const char *file = source ? dwfl_lineinfo(source, nullptr, &lineNumber, nullptr, nullptr, nullptr) : nullptr;
    if (file) {
        std::snprintf(line, sizeof line, " at %s:%d", file, lineNumber);
        writeText(fd, line);
    }
    std::snprintf(line, sizeof line, " (%s+0x%" PRIx64 ")\n", baseName(moduleName), static_cast<uint64_t>(pc - start));
    writeText(fd, line);
}

} // namespace

void writeText(int fd, const char *text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        // A partial write goes on from where it stopped; an error or a zero drops the rest, so
        // this cannot loop forever.
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void prepareCrashFrames() {
    char program[4096];
    // readlink adds no terminator, hence the byte kept free for it.
    const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (n <= 0) return;
    program[n] = '\0';
    char *slash = std::strrchr(program, '/');
    if (!slash) return;
    *slash = '\0';
    // A program at /opt/game/bin/run gives /opt/game/bin/../lib/debug, that is
    // /opt/game/lib/debug.
    std::snprintf(gDebuginfoPath, sizeof gDebuginfoPath, "+:.debug:/usr/lib/debug:%s/../lib/debug", program);
}

void writeCrashFrames(int fd, void *const *frames, int count) {
    static char *debuginfoPath = gDebuginfoPath;
    Dwfl_Callbacks callbacks{};
    callbacks.find_elf = dwfl_linux_proc_find_elf;
    // Looks beside the program and in /usr/lib/debug, by build id and by debug link.
    callbacks.find_debuginfo = dwfl_standard_find_debuginfo;
    callbacks.debuginfo_path = &debuginfoPath;
    Dwfl *dwfl = dwfl_begin(&callbacks);
    if (dwfl && (dwfl_linux_proc_report(dwfl, ::getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0)) {
        dwfl_end(dwfl);
        dwfl = nullptr;
    }
    for (int i = 0; i < count; ++i) {
        // A return address is the instruction after the call: one byte back is the call's own line.
        const auto pc = reinterpret_cast<Dwarf_Addr>(frames[i]);
        writeFrame(fd, dwfl, i, i > 0 && pc > 0 ? pc - 1 : pc);
    }
    if (dwfl) dwfl_end(dwfl);
}

} // namespace platform
