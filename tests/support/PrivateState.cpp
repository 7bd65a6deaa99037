// The folders a game started by a test keeps its log, crash files and default save in.
#include "tests/support/PrivateState.h"

#include <unistd.h>

namespace testing_support {

namespace {
// Hands a test's own state and data folders to a started game, either as a shell prefix or as an
// environment list. The constructor creates both folders first. Paths for the shell are put in
// single quotes, and a quote inside becomes '\'' (close, escaped quote, reopen).
std::string quoted(const std::string &text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace

PrivateState::PrivateState() {
    std::filesystem::create_directories(stateHome());
    std::filesystem::create_directories(dataHome());
}

// Exports rather than sets the variables, so child processes inherit them; the trailing "; " lets
// a command follow directly.
std::string PrivateState::shellPrefix() const {
    return "export XDG_STATE_HOME=" + quoted(stateHome()) + "; export XDG_DATA_HOME=" + quoted(dataHome()) + "; ";
}

std::vector<std::string> PrivateState::environment() const {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        // Inherited values are dropped so that each name occurs once in the list. The "=" in the
        // prefix spares variables whose names merely begin alike.
        if (entry.rfind("XDG_STATE_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("XDG_STATE_HOME=" + stateHome());
    env.push_back("XDG_DATA_HOME=" + dataHome());
    return env;
}

} // namespace testing_support
