// The folders a run uses: named after the game, and a save kept by earlier builds under their old name moves
// along once, so no player loses a manor.
#include "Startup.h"
#include "platform/base/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Points XDG_DATA_HOME at a temporary folder for the length of a test, so the moves under test
// happen there and not among the real saves of whoever runs them.
class Folders : public ::testing::Test {
  protected:
    void SetUp() override {
        const char *old = std::getenv("XDG_DATA_HOME");
        // Copied because setenv may invalidate the pointer getenv returned. The flag beside it
        // tells an unset variable from an empty one, so TearDown can put back either state.
        saved = old ? old : "";
        had = old != nullptr;
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    }
    void TearDown() override {
        if (had)
            setenv("XDG_DATA_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        platform::Files::reset();
    }
    static void put(const fs::path &file, const std::string &text) {
        fs::create_directories(file.parent_path());
        // A stream does not create folders, hence the line above. The temporary closes at the end
        // of the statement, so the text is in the file before nameFolders looks for it.
        std::ofstream(file) << text;
    }
    // A missing file reads as an empty string, so a save that failed to move shows up as a failed
    // comparison.
    static std::string read(const fs::path &file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    testing_support::TempDir home;
    std::string saved;
    bool had = false;
};

TEST_F(Folders, AnOldSaveMovesToTheGamesFolderOnce) {
    put(home.path() / "quil" / "save.db", "old manor");
    app::nameFolders();
    EXPECT_EQ("xingji-zhuangyuan", platform::Files::appFolder());
    EXPECT_EQ("old manor", read(home.path() / "xingji-zhuangyuan" / "save.db"));
    EXPECT_FALSE(fs::exists(home.path() / "quil"));
    EXPECT_EQ((home.path() / "xingji-zhuangyuan").string() + "/", platform::Files::writableDir());
}

TEST_F(Folders, ASaveInTheGamesFolderIsNeverReplaced) {
    put(home.path() / "quil" / "save.db", "old manor");
    put(home.path() / "xingji-zhuangyuan" / "save.db", "current manor");
    app::nameFolders();
    EXPECT_EQ("current manor", read(home.path() / "xingji-zhuangyuan" / "save.db"));
    EXPECT_EQ("old manor", read(home.path() / "quil" / "save.db")) << "left where it was";
}

} // namespace
