// The folders a game started by a test keeps its log, crash files and default save in: a fresh pair for each
// run, so no test rotates away or writes over the developer's own game.log and save.
#pragma once

#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace testing_support {

class PrivateState {
  public:
    PrivateState();

    // "export XDG_STATE_HOME=...; export XDG_DATA_HOME=...; ", to begin a shell command line with.
    std::string shellPrefix() const;
    // This process's environment with the two folders replaced, for a program spawned directly.
    std::vector<std::string> environment() const;
    std::string stateHome() const { return (dir.path() / "state").string(); }
    std::string dataHome() const { return (dir.path() / "data").string(); }

  private:
    TempDir dir;
};

} // namespace testing_support
