// A crash of a program built with symbols (this test program) names its functions, with file and line, in the
// crash file; functions that no symbol table outside the program's own exports (file-local ones) included.
#include "platform/base/CrashReport.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The line of the fault below, which the crash file names.
constexpr int kFaultLine = __LINE__ + 2;
__attribute__((noinline)) void crashDeepInsideTheTest() {
    std::abort();
}

__attribute__((noinline)) void crashingCaller() {
    crashDeepInsideTheTest();
    asm volatile(""); // keeps the call a call, not a jump, so this frame stays on the stack
}

std::string contentOf(const std::filesystem::path &file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CrashReport, NamesTheFunctionsFilesAndLinesOfACrash) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "thread-sanitizer builds leave the functions unnamed: naming them is not signal-safe";
#endif
    testing_support::TempDir dir;
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        platform::CrashReport::install(dir.dir(), "a test 1.0");
        crashingCaller();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child died of its fault as it would have";
    EXPECT_EQ(SIGABRT, WTERMSIG(status));

    const std::string crash = contentOf(dir.path() / "crash.txt");
    EXPECT_EQ(0u, crash.rfind("a test 1.0\nsignal: ABRT\nbacktrace:\n", 0)) << crash;
    const size_t functions = crash.find("\nfunctions:\n");
    ASSERT_NE(std::string::npos, functions) << crash;
    const std::string named = crash.substr(functions);
    for (const char *frame : {"::crashDeepInsideTheTest() at ", "::crashingCaller() at "})
        EXPECT_NE(std::string::npos, named.find(frame)) << frame << "\n" << crash;
    const std::string where = "/tests/platform/base/CrashReportTest.cpp:" + std::to_string(kFaultLine) + " (";
    EXPECT_NE(std::string::npos, named.find(where)) << where << "\n" << crash;
}

} // namespace
