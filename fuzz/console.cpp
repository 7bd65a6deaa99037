// Feeds arbitrary lines to the developer console as a client sends them: what looks like a web request is
// dropped as the console drops it, and each other line is split into a command and its words and handed to
// the game's six commands, which run against the data modules on a save in a temp folder. A line may be
// refused with an answer, never crash the game or hang it.
#include "platform/net/console/Console.h"
#include "Classes/debug/DebugCommand.h"
#include "platform/base/Files.h"
#include "platform/net/console/HttpGuard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

platform::Console &commands() {
    static platform::Console &console = []() -> platform::Console & {
        static char folder[] = "/tmp/fuzz-console-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        platform::Files::setResourceRoot(MANOR_SOURCE_DIR "/Resources");
        platform::Files::setWritableDir(folder);
        platform::Console &c = platform::Console::shared();
        DebugCommand *d = DebugCommand::getInstance();
        // The handlers straight, without the console's socket or the boot's gate: the modules come up on first use.
        c.addCommand("item", "", [d](const std::string &a) { return d->item(a); });
        c.addCommand("status", "", [d](const std::string &a) { return d->status(a); });
        c.addCommand("crusade", "", [d](const std::string &a) { return d->crusade(a); });
        c.addCommand("talent", "", [d](const std::string &a) { return d->talent(a); });
        c.addCommand("task", "", [d](const std::string &a) { return d->task(a); });
        c.addCommand("role", "", [d](const std::string &a) { return d->role(a); });
        return c;
    }();
    return console;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > platform::Console::kMaxLine) return 0; // the console cuts longer lines before they get here
    const std::string text(reinterpret_cast<const char *>(data), size);
    bool heard = false;
    if (platform::http_guard::speaksHttp(text + "\n", heard)) return 0;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        commands().execute(text.substr(start, nl - start));
    commands().execute(text.substr(start));
    return 0;
}
