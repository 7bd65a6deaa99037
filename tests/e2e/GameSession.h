// One run of the whole game for a test, headless: a writable folder (fresh, or kept across restarts), the
// shipped resources, the simulated clocks from a fixed local time, a fixed seed, a silent audio recorder, and
// a clean engine before and after. The test then drives it as a player would, through platform/testing.
#pragma once

#include "tests/support/TempDir.h"
#include "tests/support/TestLanguage.h"
#include "tests/support/TestPaths.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class NullAudio;
class Node;
} // namespace platform

class GameApp;

namespace testing_support {

class GameSession {
  public:
    static constexpr const char *START = "2015-06-01 08:30:00";

    GameSession();
    ~GameSession();
    GameSession(const GameSession &) = delete;
    GameSession &operator=(const GameSession &) = delete;

    // Another resource folder than the shipped one (before launch).
    void useResources(const std::string &dir) { resources = dir; }
    // The system's language the game starts on (before launch; testLanguage() unless set): a fresh save takes it.
    void useSystemLanguage(const std::string &lang) { language = lang; }
    // Launches the game as the host does when the process starts.
    void launch();
    // Steps frames until the manor's main panel is on screen and the fade is over (false after `capSeconds`).
    bool bootToManor(float capSeconds = 60);
    // Ends this run of the game and starts the next one on the same save, as a new process would.
    void restart();
    // The two halves of a restart, for a test that changes the save in between (as if nothing ran).
    void stop();
    void startAgain();
    void toBackground();
    void toForeground();

    std::string saveFile() const;
    const std::string &writableDir() const { return writable; }
    platform::NullAudio &audio() const;
    void setNow(const std::string &localTime);
    void advanceClock(long long seconds);
    // The boot modules in the order they came up.
    std::vector<std::string> modulesMade() const;

  private:
    void setUp();
    void tearDown();

    TempDir dir;
    std::string writable;
    std::string resources = MANOR_RESOURCES_DIR;
    std::string language = testLanguage();
    std::unique_ptr<GameApp> app;
};

// Runs build/bin/headless with these arguments (a shell command line); its exit status (-1 when it did not
// exit by itself), and what it wrote on stderr (readStderr) or stdout.
// `shell` goes before the program in the command line (e.g. "ulimit -f 64; exec ").
int runHeadless(const std::string &args, bool readStderr, std::string &out, const std::string &shell = "");

// The text of the first node of that name the player sees (on the window, not under a solid page) ("" when there is none).
std::string shownText(const std::string &name);
// The texts of every node of that name the player sees, in scene order.
std::vector<std::string> shownTexts(const std::string &name);

} // namespace testing_support
