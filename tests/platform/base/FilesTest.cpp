// Shipped-file lookup through search paths, the writable directory and file removal.
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::Files;

namespace {

// Checks name lookup, text and plist reading, removal and path joining against real files in
// temporary folders. The fixture resets the static Files state before and after its tests, makes a
// temporary folder the resource root and fills it through this helper, which creates the parent
// folders first and writes in binary so the bytes land unchanged. The tests then alter search
// paths, the root or the disk itself and read the answer back through Files. Without the resets, a
// root or search path set by one test would leak into the next.
void write(const std::filesystem::path &path, const std::string &text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Files::reset();
        Files::setResourceRoot(root.path().string());
        write(root.path() / "sql/sql.xml", "root-sql");
        write(root.path() / "jiemian/start.json", "layout");
        // The same name sits in two folders with different text, so the text read back tells which
        // search path won.
        write(root.path() / "jiemian/shared.png", "from jiemian");
        write(root.path() / "manor/shared.png", "from manor");
        write(root.path() / "manor/only-manor.png", "manor");
        write(root.path() / "top.png", "top");
    }
    void TearDown() override { Files::reset(); }
    testing_support::TempDir root;
};

} // namespace

TEST_F(FilesTest, ResolvesThroughSearchPathsInOrderThenTheRoot) {
    Files::addSearchPath("jiemian");
    Files::addSearchPath("manor");
    struct Case {
        const char *name;
        const char *content; // nullptr: not found
    };
    // With jiemian ahead of manor, shared.png reads "from jiemian". only-manor.png misses in the
    // first path and is found in the second, while top.png and sql/sql.xml are in neither and come
    // from the root.
    const Case cases[] = {
        {"shared.png", "from jiemian"}, {"only-manor.png", "manor"}, {"top.png", "top"}, {"sql/sql.xml", "root-sql"},
        {"start.csb", "layout"},        {"missing.png", nullptr},    {"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.content != nullptr, Files::exists(c.name));
        // A miss reads as empty text, so readText alone cannot tell a missing file from an empty
        // one; exists and fullPath can.
        EXPECT_EQ(c.content ? c.content : "", Files::readText(c.name));
        EXPECT_EQ(c.content == nullptr, Files::fullPath(c.name).empty());
    }
}

TEST_F(FilesTest, ClearedSearchPathsLeaveOnlyTheRoot) {
    Files::addSearchPath("manor");
    EXPECT_TRUE(Files::exists("only-manor.png"));
    Files::clearSearchPaths();
    EXPECT_FALSE(Files::exists("only-manor.png"));
    EXPECT_TRUE(Files::exists("manor/only-manor.png"));
}

// A name found once is remembered; what changes the answer must still change it.
TEST_F(FilesTest, ARememberedNameFollowsRemovalsAndNewSearchPaths) {
    Files::addSearchPath("manor");
    ASSERT_EQ("from manor", Files::readText("shared.png"));
    // A search path added in front of it (after clearing) takes over.
    Files::clearSearchPaths();
    Files::addSearchPath("jiemian");
    Files::addSearchPath("manor");
    EXPECT_EQ("from jiemian", Files::readText("shared.png"));
    // The file removed from the first path: the next one is found, then nothing at all.
    std::filesystem::remove(root.path() / "jiemian/shared.png");
    EXPECT_EQ("from manor", Files::readText("shared.png"));
    std::filesystem::remove(root.path() / "manor/shared.png");
    EXPECT_FALSE(Files::exists("shared.png"));
    // A miss is not remembered: the file written afterwards is found.
    write(root.path() / "manor/shared.png", "again");
    EXPECT_EQ("again", Files::readText("shared.png"));
    // A search path added later comes before the root, where the name was found.
    Files::clearSearchPaths();
    write(root.path() / "jiemian/top.png", "jiemian top");
    ASSERT_EQ("top", Files::readText("top.png"));
    Files::addSearchPath("jiemian");
    EXPECT_EQ("jiemian top", Files::readText("top.png"));
    // A new root forgets the old one's files.
    Files::clearSearchPaths();
    testing_support::TempDir other;
    write(other.path() / "top.png", "other top");
    // This read makes the name remembered under the old root. Without it the check after
    // setResourceRoot would pass even if remembered names survived the change.
    ASSERT_EQ("top", Files::readText("top.png"));
    Files::setResourceRoot(other.path().string());
    EXPECT_EQ("other top", Files::readText("top.png"));
}

TEST_F(FilesTest, AFolderIsNotAFile) { EXPECT_FALSE(Files::exists("manor")); }

TEST_F(FilesTest, ReadPlistOfAMissingOrBadFileIsEmptyWithOneLogLine) {
    std::vector<std::string> lines;
    platform::setLogSink([&](platform::LogLevel, const std::string &line) { lines.push_back(line); });
    // The key has no value and the plist element is never closed, so the file is found but cannot
    // be parsed.
    write(root.path() / "bad.plist", "<plist><dict><key>a</key></dict>");
    EXPECT_TRUE(Files::readPlist("missing.plist").isNull());
    EXPECT_TRUE(Files::readPlist("bad.plist").isNull());
    // The sink holds a reference to the local lines, so it is taken out before an ASSERT can leave
    // the test early.
    platform::setLogSink(nullptr);
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("missing.plist"));
    EXPECT_NE(std::string::npos, lines[1].find("bad.plist"));
}

TEST_F(FilesTest, WritableDirEndsWithSlashAndExists) {
    testing_support::TempDir data;
    // The nested folder does not exist yet and the path has no trailing slash, so Files has to
    // supply both.
    Files::setWritableDir((data.path() / "nested").string());
    const std::string dir = Files::writableDir();
    EXPECT_EQ('/', dir.back());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST_F(FilesTest, RemoveAcceptsADoubledSlash) {
    testing_support::TempDir data;
    Files::setWritableDir(data.path().string());
    write(data.path() / "save.db", "x");
    // writableDir already ends with a slash, so the path contains "//save.db". The second removal
    // below returns false because the file is gone by then.
    EXPECT_TRUE(Files::remove(Files::writableDir() + "/save.db"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "save.db"));
    EXPECT_FALSE(Files::remove(Files::writableDir() + "/save.db"));
}

TEST(FilesJoin, PutsExactlyOneSlash) {
    EXPECT_EQ("a/b", Files::join("a", "b"));
    EXPECT_EQ("a/b", Files::join("a/", "b"));
    EXPECT_EQ("a/b", Files::join("a/", "/b"));
    // An empty left part adds no slash; otherwise a relative name would turn into the absolute
    // "/b".
    EXPECT_EQ("b", Files::join("", "b"));
    EXPECT_TRUE(Files::isAbsolute("/x"));
    EXPECT_FALSE(Files::isAbsolute("x/y"));
}
