// The log file: each run starts a fresh one and moves the earlier ones along, keeping the last few.
#include "platform/base/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Drives the log through real files in a temporary folder, then reads them back whole or line by
// line to check rotation, level filtering and line shape. The open file and the level belong to
// the process, not to a test. So a test closes its file before reading it, and one that changes
// the level puts it back.
std::string contentOf(const std::filesystem::path &file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// With 3 earlier files kept, six runs leave four files: run 6 in game.log, then runs 5, 4 and 3
// under rising numbers. Runs 1 and 2 are gone.
TEST(LogFile, EachRunStartsAFileAndKeepsTheLastFew) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "game.log").string();
    for (int run = 1; run <= 6; ++run) {
        ASSERT_TRUE(platform::openLogFile(path, 3));
        platform::log(platform::LogLevel::Warn, "run %d", run);
        platform::closeLogFile();
    }
    struct Case {
        const char *file;
        const char *holds;
    };
    const Case cases[] = {
        {"game.log", "run 6"}, {"game.log.1", "run 5"}, {"game.log.2", "run 4"}, {"game.log.3", "run 3"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = contentOf(dir.path() / c.file);
        EXPECT_NE(std::string::npos, text.find(std::string("[warn] ") + c.holds + "\n")) << text;
        // A single newline shows that the run began an empty file instead of appending to the one
        // before.
        EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << "one run per file";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "game.log.4")) << "older runs are dropped";
}

TEST(LogFile, LinesBelowTheLevelStayOutAndAFolderThatIsNotThereIsRefused) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "game.log").string();
    ASSERT_TRUE(platform::openLogFile(path, 2));
    const platform::LogLevel before = platform::logLevel();
    platform::setLogLevel(platform::LogLevel::Error);
    platform::log(platform::LogLevel::Info, "quiet");
    platform::log(platform::LogLevel::Error, "loud");
    platform::setLogLevel(before);
    platform::closeLogFile();
    const std::string text = contentOf(path);
    EXPECT_EQ(std::string::npos, text.find("quiet"));
    EXPECT_NE(std::string::npos, text.find("[error] loud"));
    // The missing folder is not created. With the first file closed and this open refused, no
    // descriptor may remain.
    EXPECT_FALSE(platform::openLogFile((dir.path() / "missing" / "game.log").string(), 2));
    EXPECT_EQ(-1, platform::logFileDescriptor());
}

TEST(LogFile, EveryMessageIsOneLine) {
    struct Case {
        const char *message;
        const char *line;
    };
    // Breaks inside a message become one " / ", however many there are and with the blanks around
    // them swallowed; breaks and blanks at the end vanish.
    const Case cases[] = {
        {"远征带回: 金币x10 \n", "远征带回: 金币x10"},
        {"first\nsecond", "first / second"},
        {"a \r\n\n b\n\n", "a / b"},
        {"plain", "plain"},
    };
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "game.log").string();
    ASSERT_TRUE(platform::openLogFile(path, 1));
    for (const Case &c : cases)
        platform::log(platform::LogLevel::Warn, "%s", c.message);
    platform::closeLogFile();
    std::ifstream in(path);
    std::string line;
    for (const Case &c : cases) {
        ASSERT_TRUE(std::getline(in, line)) << c.message;
        const size_t at = line.find("[warn] ");
        ASSERT_NE(std::string::npos, at) << line;
        // The tag "[warn] " is 7 characters long, so what follows it must be the whole message.
        EXPECT_EQ(c.line, line.substr(at + 7)) << c.message;
    }
    EXPECT_FALSE(std::getline(in, line)) << "no blank or split lines: " << line;
}

TEST(LogFile, LevelsByName) {
    platform::LogLevel level = platform::LogLevel::Info;
    EXPECT_TRUE(platform::parseLogLevel("debug", level));
    EXPECT_EQ(platform::LogLevel::Debug, level);
    EXPECT_TRUE(platform::parseLogLevel("warning", level));
    EXPECT_EQ(platform::LogLevel::Warn, level);
    // The level is Warn from the step before, so a reset to a default would show.
    EXPECT_FALSE(platform::parseLogLevel("loud", level));
    EXPECT_EQ(platform::LogLevel::Warn, level) << "unchanged by a word it does not know";
}

} // namespace
