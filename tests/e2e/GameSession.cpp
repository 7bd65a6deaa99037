// The game's start and end for tests: every singleton of the game and the engine made anew.
#include "tests/e2e/GameSession.h"
#include "tests/support/PrivateState.h"

#include "Classes/data/StartLanguage.h"
#include "Classes/shell/GameApp.h"
#include "Classes/shell/Gateway.h"
#include "ScreenRegistry.h"
#include "platform/audio/Audio.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Random.h"
#include "platform/device/Device.h"
#include "platform/scene/Director.h"
#include "platform/tasks/TaskPool.h"
#include "platform/tasks/TextureCache.h"
#include "platform/testing/Player.h"
#include "platform/ui/TextBase.h"
#include "tests/support/TestPaths.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sys/wait.h>

namespace testing_support {

namespace {

// Runs the whole game inside the test process and replaces its engine state between runs. The
// constructor fixes the time zone, builds a fresh engine through setUp and sets the clock; launch
// then starts the app, and bootToManor steps frames until it is playable. stop and startAgain tear
// down and rebuild around the same writable folder, so the save carries over. The text helpers
// walk the running scene, while runHeadless starts a separate process instead.
std::mutex madeMutex;
// Shared by all sessions and guarded by madeMutex. Each setUp empties it, so it covers one run and
// can still be read after stop.
std::vector<std::string> made;

// struct tm counts years from 1900 and months from 0, so "2015-06-01 08:30:00" becomes year 115,
// month 5. A tm_isdst of -1 leaves daylight saving undecided.
long long epochOf(const std::string &localTime) {
    std::tm t{};
    std::sscanf(localTime.c_str(), "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                &t.tm_sec);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    return platform::Clock::makeTime(t);
}

// What the player sees: texts on the window, not those of a panel beside it or under a solid page.
void collect(platform::Node *node, const std::string &name, std::vector<std::string> &out) {
    // A hidden node hides its whole subtree. Failing isShown below only leaves out that node; its
    // children are still searched.
    if (!node || !node->isVisible()) return;
    if (node->getName() == name && platform::testing::Player::isShown(node))
        out.push_back(platform::testing::Player::textOf(node));
    for (const platform::NodePtr &child : node->getChildren())
        collect(child.get(), name, out);
}

} // namespace

// The folder belongs to dir, which is declared before writable and lives as long as the session.
GameSession::GameSession() : writable(dir.dir()) {
    setenv("TZ", "UTC", 1);
    tzset();
    setUp();
    setNow(START);
}

// The clock is reset here and not in tearDown, otherwise a restart would lose the simulated time.
// After a stop without startAgain, this is the second tearDown in a row.
GameSession::~GameSession() {
    tearDown();
    platform::Clock::reset();
}

void GameSession::setUp() {
    platform::Director::reset();
    platform::Files::reset();
    platform::Files::setResourceRoot(resources);
    platform::Files::setWritableDir(writable);
    // The same seed for each run, so a restart begins the random sequence again.
    platform::Random::shared().seed(1);
    platform::Device::reset();
    platform::Audio::install(std::make_unique<platform::NullAudio>());
    Gateway::resetState();
    {
        std::lock_guard<std::mutex> guard(madeMutex);
        made.clear();
    }
    Gateway::setModuleObserver([](const std::string &name) {
        std::lock_guard<std::mutex> guard(madeMutex);
        made.push_back(name);
    });
    platform::Director *director = platform::Director::getInstance();
    director->setFrameSize(500, 720);
    director->setSimulated(true);
    app = std::make_unique<GameApp>();
}

void GameSession::tearDown() {
    GameApp::tearDown();
    Gateway::setModuleObserver(nullptr);
    platform::TextureCache::reset();
    platform::TaskPool::reset();
    platform::Files::reset();
    platform::Audio::reset();
    app.reset();
}

void GameSession::launch() {
    // Set again because setUp already ran in the constructor, before useResources could change the
    // folder.
    platform::Files::setResourceRoot(resources);
    registerScreens();
    // What the machine's locale says never decides what a test reads: the game starts as on a system in
    // `language`.
    data::setSystemLanguage(language);
    data::setRunLanguage("");
    app->applicationDidFinishLaunching();
}

bool GameSession::bootToManor(float capSeconds) {
    platform::Director *director = platform::Director::getInstance();
    // The cap counts simulated frames, not real time. A cap shorter than one frame gives 0 and
    // returns false at once.
    const int frames = static_cast<int>(capSeconds / platform::testing::Player::kFrame);
    for (int i = 0; i < frames; ++i) {
        platform::testing::Player::stepFrames(1);
        if (!director->isInTransition() && platform::testing::Player::find("ManorMainLayer")) return true;
    }
    return false;
}

void GameSession::restart() {
    stop();
    startAgain();
}

void GameSession::stop() { tearDown(); }

// The clock goes on from where the last run left it (or where the test moved it meanwhile).
void GameSession::startAgain() {
    setUp();
    launch();
}

void GameSession::toBackground() { app->applicationDidEnterBackground(); }
void GameSession::toForeground() { app->applicationWillEnterForeground(); }

std::string GameSession::saveFile() const { return writable + "save.db"; }

// Throws std::bad_cast if another audio backend is installed. Each setUp installs a new recorder,
// so ask again after a restart.
platform::NullAudio &GameSession::audio() const {
    return dynamic_cast<platform::NullAudio &>(platform::Audio::shared());
}

void GameSession::setNow(const std::string &localTime) { platform::Clock::setNow(epochOf(localTime)); }

void GameSession::advanceClock(long long seconds) { platform::Clock::setNow(platform::Clock::now() + seconds); }

std::vector<std::string> GameSession::modulesMade() const {
    std::lock_guard<std::mutex> guard(madeMutex);
    return made;
}

int runHeadless(const std::string &args, bool readStderr, std::string &out, const std::string &shell) {
    const PrivateState folders;
    // In the tests' language whatever the machine's locale, unless `args` asks for one of its own (the last
    // one counts).
    const std::string command = folders.shellPrefix() + shell + std::string(MANOR_BIN_DIR) + "/headless --language " +
                                testLanguage() + " " + args + (readStderr ? " 2>&1 >/dev/null" : " 2>/dev/null");
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buf{};
    // Reads to the end before pclose and appends to whatever `out` already holds. 10000 bytes
    // arrive as 4096, 4096 and 1808.
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An empty result can mean no such node or a node with empty text; shownTexts tells them apart.
std::string shownText(const std::string &name) {
    const std::vector<std::string> texts = shownTexts(name);
    return texts.empty() ? std::string() : texts.front();
}

std::vector<std::string> shownTexts(const std::string &name) {
    std::vector<std::string> out;
    collect(platform::Director::getInstance()->getRunningScene(), name, out);
    return out;
}

} // namespace testing_support
