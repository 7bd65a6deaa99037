// The game runs that tests start keep their logs, crash files and saves out of the developer's own folders:
// a test run must not rotate away the game.log of the developer's last game.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace testing_support;

namespace {

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char *name, const std::string &value) : name_(name) {
        if (const char *old = std::getenv(name)) saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

  private:
    const char *name_;
    std::optional<std::string> saved_;
};

int filesUnder(const std::filesystem::path &dir) {
    int n = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
        n += entry.is_regular_file();
    return n;
}

} // namespace

TEST(PrivateStateFolders, TestRunsOfTheGameLeaveTheDevelopersFoldersAlone) {
    struct Case {
        const char *name;
        std::function<bool(const std::string &dataDir)> run;
    };
    const Case cases[] = {
        {"a headless run",
         [](const std::string &dataDir) {
             std::string out;
             return runHeadless("--data-dir '" + dataDir + "' --seconds 1", false, out) == 0;
         }},
        {"a killed headless run",
         [](const std::string &dataDir) {
             std::string out;
             return runHeadlessAndKill({"--data-dir", dataDir, "--seconds", "1", "--dump", "--test-hang"}, "gameTitle",
                                       out);
         }},
        {"the kill trials",
         [](const std::string &) {
             const std::string command = std::string("python3 '") + MANOR_SOURCE_DIR + "/tests/crash/kill-trials' '" +
                                         MANOR_BIN_DIR + "/headless' 1 5 >/dev/null 2>&1";
             return std::system(command.c_str()) == 0;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir developer; // stands for the developer's home, with its own state and data folders
        TempDir save;
        const ScopedEnv home("HOME", developer.path().string());
        const ScopedEnv state("XDG_STATE_HOME", (developer.path() / "state").string());
        const ScopedEnv data("XDG_DATA_HOME", (developer.path() / "data").string());
        ASSERT_TRUE(c.run(save.path().string()));
        EXPECT_EQ(0, filesUnder(developer.path()));
    }
}
