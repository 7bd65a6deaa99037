// A run that dies of a fault leaves a crash file with the version and a backtrace beside the log, and the next
// run says where it is. The headless runner's test-only --test-abort step stands in for the fault.
#include "tests/e2e/GameSession.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened gives empty text, so a missing crash file shows up as a failed
// comparison.
std::string contentOf(const std::filesystem::path &file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Three runs share one state folder and one data folder: the first crashes, the second reports it,
// the third stays silent.
TEST(CrashFile, IsLeftByACrashAndReportedByTheNextStart) {
    testing_support::TempDir state;
    testing_support::TempDir data;
    // The log and the crash file go under the temporary state folder. With exec the game takes the
    // shell's place, so its death by a signal is not turned into a shell's exit code.
    const std::string env = "XDG_STATE_HOME='" + state.path().string() + "' exec ";
    const std::string args = "--data-dir '" + data.dir() + "' ";
    const std::filesystem::path folder = state.path() / "xingji-zhuangyuan";
    std::string err;

    EXPECT_EQ(-1, testing_support::runHeadless(args + "--seconds 1 --test-abort", true, err, env)) << err;
    EXPECT_NE(std::string::npos, err.find("the game crashed; the crash file is " + (folder / "crash.txt").string()))
        << err;
    const std::string crash = contentOf(folder / "crash.txt");
    // rfind with position 0 matches only at the very start, so this checks the header and its
    // order.
    EXPECT_EQ(0u, crash.rfind("星际庄园 1.1.0\nsignal: ABRT\nbacktrace:\n", 0)) << crash;
    EXPECT_NE(std::string::npos, crash.find("HeadlessSteps")) << "frames are named\n" << crash;
    EXPECT_NE(std::string::npos, contentOf(folder / "game.log").find("the game crashed"));

    err.clear();
    ASSERT_EQ(0, testing_support::runHeadless(args + "--frames 1", true, err, env)) << err;
    const std::string said = "the last run crashed; its crash file is " + folder.string() + "/crash-";
    const size_t at = err.find(said);
    ASSERT_NE(std::string::npos, at) << err;
    // The path is cut out of the message by length. For a folder of 30 characters it starts 30 + 1
    // + 6 = 37 before the end of `said` and runs for 30 + 1 + 25 = 56. Only the length of the date
    // pattern matters, not its letters.
    const std::string kept = err.substr(at + said.size() - std::string("crash-").size() - folder.string().size() - 1,
                                        folder.string().size() + 1 + std::string("crash-YYYYMMDD-HHMMSS.txt").size());
    EXPECT_EQ(crash, contentOf(kept)) << kept;
    // The crash file now exists only under its dated name, so the next start finds no crash.txt to
    // report.
    EXPECT_FALSE(std::filesystem::exists(folder / "crash.txt"));
    EXPECT_NE(std::string::npos, contentOf(folder / "game.log").find(said)) << "the log says it too";

    err.clear();
    ASSERT_EQ(0, testing_support::runHeadless(args + "--frames 1", true, err, env)) << err;
    EXPECT_EQ(std::string::npos, err.find("the last run crashed")) << "said once";
}

} // namespace
