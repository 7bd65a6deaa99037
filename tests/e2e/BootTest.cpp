// Starting the game headless as a player would: the boot screen, its bar and the fade into the manor, a second
// start on the same save, a save that cannot be read, and the report on coming back from the background.
#include "tests/e2e/GameSession.h"

#include "Classes/data/Board.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Modules.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Table.h"
#include "Classes/shell/GameApp.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/Loading.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/base/EventDispatcher.h"
#include "platform/base/Files.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/LoadingBar.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using platform::testing::Player;
using testing_support::GameSession;
using testing_support::shownText;
using testing_support::shownTexts;

namespace {

// The stream is opened in binary mode so that saves can be compared byte for byte. A file that
// cannot be opened gives an empty string, not an error, so a caller that compares two reads should
// know the file is there.
std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs SQL on the save file with a connection of the test's own, outside the game.
void runSql(const std::string &file, const std::string &sql) {
    // An ASSERT in this helper leaves only the helper: the calling test goes on unless it checks
    // for the failure itself. The game is stopped before each call, so that it does not hold the
    // save while another connection writes to it.
    sqlite3 *db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &db));
    char *message = nullptr;
    // sqlite3_exec runs several statements separated by semicolons and stops at the first that
    // fails. The message is set only on an error, hence the null check before streaming it;
    // freeing a null message does nothing.
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message)) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Returns the first column of the first row, so it serves for a COUNT as well as for a yes/no
// expression giving 1 or 0. A query that cannot be prepared, or that yields no row, gives -1,
// which cannot be mistaken for a count of 0.
int countRows(const std::string &file, const std::string &sql) {
    sqlite3 *db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt *stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    // The statement has to be finalized before the close: sqlite3_close refuses with SQLITE_BUSY
    // while a statement is still open. Finalizing a null statement, left by a failed prepare, does
    // nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

// The shipped resources in another folder, every entry linked except `own`, which the test writes itself.
void copyResources(const testing_support::TempDir &copy, const std::string &own) {
    namespace fs = std::filesystem;
    // Only the top level is walked, so a folder such as sql is linked as a whole. A test that
    // changes a file inside a folder must name that folder as `own` and copy it for real;
    // otherwise the write would go through the link into the shipped resources.
    for (const fs::directory_entry &entry : fs::directory_iterator(MANOR_RESOURCES_DIR))
        if (entry.path().filename() != own) fs::create_symlink(entry.path(), copy.path() / entry.path().filename());
}

// Looks only at the direct children of the running scene and gives null when there is no scene or
// no Gateway in it. The pointer is borrowed from the gateway: fetch it again after a scene change
// instead of keeping it.
Loading *bootLoading() {
    platform::Scene *scene = platform::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (const platform::NodePtr &child : scene->getChildren())
        if (auto *gateway = dynamic_cast<Gateway *>(child.get())) return gateway->getLoading();
    return nullptr;
}

// Housing, a farm and two farmers: wheat grows while the game is away. The clock of the gain starts now.
bool putFarmersToWork() {
    // Both buildings and the worker kind are added before anything is raised or assigned, and
    // gain() comes last so that the time counted starts with the two farmers already at work. The
    // first refused step returns false, and the tests assert on the result because without growing
    // wheat their later comparisons would mean nothing.
    data::Building *building = data::Building::getInstance();
    building->addUserBuild(110101);
    building->addUserBuild(111101);
    building->addUserWorker(110101);
    if (!building->userBuildPlus(110101) || !building->userBuildPlus(111101)) return false;
    if (building->workerPlus(110101, 2) != 1) return false;
    building->gain();
    return true;
}

// Matches a piece anywhere inside a text, not the whole text. An empty list gives false, while an
// empty piece would match the first text there is.
bool contains(const std::vector<std::string> &texts, const std::string &piece) {
    return std::any_of(texts.begin(), texts.end(),
                       [&piece](const std::string &t) { return t.find(piece) != std::string::npos; });
}

} // namespace

TEST(Boot, AFreshFolderBootsIntoTheManor) {
    GameSession game;
    game.launch();
    Player::stepFrames(1);
    Loading *loading = bootLoading();
    ASSERT_NE(nullptr, loading);
    ASSERT_NE(nullptr, loading->getBar());

    // The bar counts the modules and the pictures, then runs its last stretch and fills up before the fade.
    bool sawFade = false;
    float barAtFade = 0;
    int progressBeforeStretch = 0;
    // The loop ends at the first sight of the manor or after 3840 frames, so a boot that hangs
    // fails the checks below instead of blocking the run.
    for (int i = 0; i < 64 * 60 && !Player::find("ManorMainLayer"); ++i) {
        // The count is taken at the top of the first pass that finds the modules ready, before
        // another frame is stepped. The test for 0 keeps later passes from overwriting it with the
        // progress of the last stretch.
        if (Gateway::modulesReady() && progressBeforeStretch == 0) progressBeforeStretch = loading->getProgress();
        Player::stepFrames(1);
        platform::Director *director = platform::Director::getInstance();
        // Only the first frame in transition reads the bar, so the value is the one at the moment
        // the fade begins.
        if (director->isInTransition() && !sawFade) {
            sawFade = true;
            barAtFade = loading->getBar()->getPercent();
        }
    }
    EXPECT_TRUE(sawFade);
    EXPECT_FLOAT_EQ(100, barAtFade);
    // Two for each boot module and one per two of the shipped pictures.
    const int pictures = static_cast<int>(platform::Files::readPlist("pic.plist").asList().size());
    // With no picture or just one, the halved count below would be 0 and the sum would prove
    // nothing about the pictures.
    ASSERT_GT(pictures, 1);
    // The halving is an integer division: 7 modules and 31 pictures would give 2 * 7 + 31 / 2 = 14
    // + 15 = 29.
    EXPECT_EQ(static_cast<int>(2 * data::Modules::bootOrder().size()) + pictures / 2, progressBeforeStretch);
    std::vector<std::string> order;
    for (const data::Modules::Module &m : data::Modules::bootOrder())
        order.push_back(m.name);
    // Comparing whole vectors catches a module that is missing, made twice or made out of turn.
    EXPECT_EQ(order, game.modulesMade());

    ASSERT_TRUE(game.bootToManor());
    EXPECT_FALSE(data::User::getInstance()->getFirstPlay());
    // The labels are compared with the item data instead of fixed numbers, so a change to the
    // starting amounts does not break the test.
    EXPECT_EQ(std::to_string(data::Item::getInstance()->getUserItemAmountByIID(100101)), shownText("goldTxt"));
    EXPECT_EQ(std::to_string(data::Item::getInstance()->getUserItemAmountByIID(110104)), shownText("foodTxt"));
    EXPECT_EQ(std::to_string(data::Item::getInstance()->getUserItemAmountByIID(100102)), shownText("rmbTxt"));
    EXPECT_NE(nullptr, Player::find("alchemyBtnArea"));
    // The first music call is picked out by its prefix, since rfind with position 0 matches only
    // at the start of the string. Other audio calls made before it do not matter.
    EXPECT_EQ("playMusic bgmap.MP3 loop",
              *std::find_if(game.audio().calls().begin(), game.audio().calls().end(),
                            [](const std::string &c) { return c.rfind("playMusic", 0) == 0; }));
}

TEST(Boot, TheFirstStartTellsTheStoryOnce) {
    GameSession game;
    game.launch();
    bool storyShown = false;
    for (int i = 0; i < 64 * 60 && !Player::find("ManorMainLayer"); ++i) {
        Player::stepFrames(1);
        // The page is looked for after each frame and the result is kept, because it may be gone
        // again by the time the manor appears.
        storyShown = storyShown || Player::find("storyPage1") != nullptr;
    }
    EXPECT_TRUE(storyShown);

    game.restart();
    storyShown = false;
    for (int i = 0; i < 64 * 60 && !Player::find("ManorMainLayer"); ++i) {
        Player::stepFrames(1);
        storyShown = storyShown || Player::find("storyPage1") != nullptr;
    }
    EXPECT_FALSE(storyShown);
    // The absence of a story alone would also hold for a start that got nowhere, so the manor must
    // have been reached too.
    EXPECT_NE(nullptr, Player::find("ManorMainLayer"));
}

TEST(Boot, ASecondStartPutsBackShippedRowsChangedInTheSave) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    data::Item::getInstance()->userItemPlus(100101, 35);
    game.stop();
    const std::string save = game.saveFile();
    const int explored = countRows(save, "SELECT COUNT(*) FROM user_stage_map");
    runSql(save, "UPDATE item SET summary = 'mark' WHERE iid = 100101; UPDATE lang SET \"zh-cn\" = 'mark' WHERE id = "
                 "120106; UPDATE task SET name = 'mark' WHERE tid = 100101; UPDATE stage SET width = 'wide'");
    game.startAgain();
    ASSERT_TRUE(game.bootToManor());
    EXPECT_EQ("35", shownText("goldTxt"));
    game.stop();
    EXPECT_EQ(0, countRows(save, "SELECT COUNT(*) FROM item WHERE summary = 'mark'"));
    EXPECT_EQ(0, countRows(save, "SELECT COUNT(*) FROM lang WHERE \"zh-cn\" = 'mark'"));
    EXPECT_EQ(0, countRows(save, "SELECT COUNT(*) FROM task WHERE name = 'mark'"));
    EXPECT_EQ(0, countRows(save, "SELECT COUNT(*) FROM stage WHERE width = 'wide'"));
    EXPECT_EQ(explored, countRows(save, "SELECT COUNT(*) FROM user_stage_map"));
}

TEST(Boot, AnUnreadableSaveShowsAMessageAndIsLeftAsItWas) {
    GameSession game;
    // An SQLite database begins with a fixed header string. This text does not, so SQLite rejects
    // the file as not being a database.
    const std::string junk = "this is not a save file, but the player's own bytes\n" + std::string(3000, '\x7f');
    {
        // The inner block closes the stream, so the bytes are on file before the game opens it.
        std::ofstream out(game.saveFile(), std::ios::binary);
        out << junk;
    }
    game.launch();
    // A failed boot has no manor to wait for, so the test steps a fixed time that leaves the boot
    // room to stop.
    Player::stepSeconds(40);
    EXPECT_TRUE(Gateway::bootFailed());
    EXPECT_EQ(nullptr, Player::find("ManorMainLayer"));
    EXPECT_NE(std::string::npos, shownText("bootError").find("save.db"));
    // The bar stops where the boot stopped: no endless stretch.
    ASSERT_NE(nullptr, bootLoading());
    EXPECT_LT(bootLoading()->getBar()->getPercent(), 95);
    // An exact match shows that the file was neither replaced by a new save nor written to in
    // part.
    EXPECT_EQ(junk, readFile(game.saveFile()));
    // Nothing on the boot screen goes on moving under the message, as if it were still loading.
    const float bar = bootLoading()->getBar()->getPercent();
    Player::stepSeconds(2);
    // Exact equality of the floats is intended: a bar that stands still gives back the very same
    // value.
    EXPECT_EQ(bar, bootLoading()->getBar()->getPercent());
    // Walks the whole tree under the loading screen with a vector used as a stack. The order of
    // the visit does not matter, as each node is checked on its own and named in the failure text.
    std::vector<const platform::Node *> open{bootLoading()};
    while (!open.empty()) {
        const platform::Node *n = open.back();
        open.pop_back();
        EXPECT_EQ(0u, n->getNumberOfRunningActions()) << n->getName();
        for (const platform::NodePtr &c : n->getChildren())
            open.push_back(c.get());
    }
}

namespace {

// The save reports `code` while the boot brings the modules up, as the first one comes up (after `before`).
void failAsTheFirstModuleComesUp(int code, std::function<void()> before = {}) {
    Gateway::setModuleObserver([code, before](const std::string &name) {
        if (name != data::Modules::bootOrder().front().name) return;
        if (before) before();
        custom::dispatchOn(platform::EventDispatcher::global(), DBSqlite::DB_ERR, code);
    });
}

// Launches the game, which must stop on its boot screen; `shown` is what that screen says.
void bootStopped(GameSession &game, std::string &shown) {
    game.launch();
    Player::stepSeconds(40);
    ASSERT_TRUE(Gateway::bootFailed());
    shown = shownText("bootError");
}

} // namespace

TEST(Boot, AReadOnlyFolderAndAFullDiskHaveMessagesOfTheirOwn) {
    struct Case {
        const char *name;
        int code;
        const char *says;
    };
    const Case cases[] = {
        {"read-only folder", SQLITE_READONLY, "文件夹无法写入"},
        {"folder that cannot be opened", SQLITE_CANTOPEN, "文件夹无法写入"},
        {"full disk", SQLITE_FULL, "磁盘已满"},
        {"write refused past the file-size limit", SQLITE_IOERR, "磁盘已满"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        failAsTheFirstModuleComesUp(c.code);
        std::string shown;
        ASSERT_NO_FATAL_FAILURE(bootStopped(game, shown));
        EXPECT_NE(std::string::npos, shown.find(c.says)) << shown;
        EXPECT_EQ(std::string::npos, shown.find("未作任何改动")) << shown;
    }
}

TEST(Boot, ASaveThatIsReadOnlyOrAFolderIsNamedAsTheCause) {
    namespace fs = std::filesystem;
    struct Case {
        const char *name;
        bool folder;   // save.db is made a folder before the boot
        bool readOnly; // save.db loses its write permission when the first module comes up, and a write fails
        const char *says;
    };
    const Case cases[] = {
        {"save.db a folder", true, false, "save.db 是一个文件夹"},
        {"save.db read-only", false, true, "save.db 是只读文件"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        const std::string save = game.saveFile();
        if (c.folder) fs::create_directory(save);
        if (c.readOnly)
            failAsTheFirstModuleComesUp(SQLITE_READONLY, [save] {
                fs::permissions(save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            });
        std::string shown;
        ASSERT_NO_FATAL_FAILURE(bootStopped(game, shown));
        EXPECT_NE(std::string::npos, shown.find(c.says)) << shown;
        EXPECT_EQ(std::string::npos, shown.find("文件夹无法写入")) << shown;
        EXPECT_EQ(c.folder, fs::is_directory(save)) << "left as it was";
        if (c.readOnly) fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
    }
}

// The text table may be what is broken, so a stop's lines do not come from it; they still speak English on a
// system in English.
TEST(Boot, AStopSpeaksTheLanguageTheGameStartedIn) {
    GameSession game;
    game.useSystemLanguage("en-us");
    failAsTheFirstModuleComesUp(SQLITE_FULL);
    std::string shown;
    ASSERT_NO_FATAL_FAILURE(bootStopped(game, shown));
    EXPECT_NE(std::string::npos, shown.find("the disk is full")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("磁盘")) << shown;
}

TEST(Boot, AStoppedBootEndsTheHeadlessRunWithItsMessage) {
    namespace fs = std::filesystem;
    // A save that played once, then had the middle of its file overwritten.
    testing_support::TempDir played;
    std::string out;
    // This run has to end with status 0: it supplies the whole, played save that is damaged next.
    ASSERT_EQ(0, testing_support::runHeadless("--data-dir '" + played.dir() + "' --seconds 20", true, out)) << out;
    const fs::path damaged = played.path() / "save.db";
    {
        std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // The bursts below reach almost to byte 200000, so a smaller file would be lengthened
        // instead of damaged in its middle.
        ASSERT_GT(fs::file_size(damaged), 200000u);
        // The fixed seed makes the damage the same on each run.
        platform::Random noise(5);
        // Starting at 40000 leaves the header whole, so the file still opens as a database and the
        // damage is met only inside. The offsets run 40000, 49000 and so on up to 193000: 18
        // bursts of 600 bytes, 10800 bytes in all.
        for (std::uint64_t at = 40000; at < 200000; at += 9000) {
            f.seekp(static_cast<std::streamoff>(at));
            for (int i = 0; i < 600; ++i)
                f.put(static_cast<char>(noise.next64() & 0xff));
        }
    }
    testing_support::TempDir junk, fresh, limited, resources;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a run reads it.
    std::ofstream(junk.path() / "save.db", std::ios::binary) << "the player's own bytes, not a save\n"
                                                             << std::string(3000, '\x7f');
    copyResources(resources, "sql");
    fs::copy(fs::path(MANOR_RESOURCES_DIR) / "sql", resources.path() / "sql");
    // The opening quote is not closed, so the CSV field runs on to the end of the file and the row
    // cannot be completed.
    std::ofstream(resources.path() / "sql" / "item.csv", std::ios::app) << "999999,\"a text that never ends\n";

    // The manor's layout cut off halfway, as a failed copy would leave it.
    testing_support::TempDir screens, fresh2;
    copyResources(screens, "manor");
    fs::copy(fs::path(MANOR_RESOURCES_DIR) / "manor", screens.path() / "manor");
    {
        // The layout has to be read into memory first: opening the file with trunc on the next
        // statement empties it. Half of a JSON document leaves its outer braces open, so it cannot
        // be parsed.
        const std::string layout = readFile((screens.path() / "manor" / "manor.json").string());
        std::ofstream(screens.path() / "manor" / "manor.json", std::ios::binary | std::ios::trunc)
            << layout.substr(0, layout.size() / 2);
    }

    // `shell` is put in front of the command line, and `untouched` names a file that must keep its
    // bytes; an empty path means there is none to compare.
    struct Case {
        const char *name;
        std::string args;
        std::string shell;
        const char *says;
        fs::path untouched;
    };
    // For the file-size case, ulimit caps each file the run writes at 64 blocks, too little for a
    // full save. The exec makes the game take the place of the shell, so the limit applies to it
    // and the status is its own.
    const Case cases[] = {
        {"not a save", "--data-dir '" + junk.dir() + "'", "", "存档 save.db 已损坏或无法读取", junk.path() / "save.db"},
        {"damaged inside", "--data-dir '" + played.dir() + "'", "", "存档 save.db 已损坏或无法读取", damaged},
        {"file-size limit", "--data-dir '" + limited.dir() + "'", "ulimit -f 64; exec ", "磁盘已满", {}},
        {"bad data file",
         "--data-dir '" + fresh.dir() + "' --resources '" + resources.dir() + "'",
         "",
         "游戏数据文件有误",
         {}},
        {"broken main screen layout",
         "--data-dir '" + fresh2.dir() + "' --resources '" + screens.dir() + "'",
         "",
         "游戏的界面文件有误",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = c.untouched.empty() ? "" : readFile(c.untouched.string());
        std::string err;
        EXPECT_EQ(1, testing_support::runHeadless(c.args + " --seconds 20 --dump", true, err, c.shell)) << err;
        const std::size_t line = err.find("headless: the boot stopped: ");
        EXPECT_NE(std::string::npos, line) << err;
        // The expected text has to come after the marker, so the same words earlier in the output
        // do not count. Without the marker the search starts at 0, which keeps a missing marker
        // and a wrong message as two separate failures.
        EXPECT_NE(std::string::npos, err.find(c.says, line == std::string::npos ? 0 : line)) << err;
        // A file that could not be opened at all says so once, not once for each table.
        EXPECT_EQ(std::string::npos, err.find("the import failed and was undone")) << err;
        if (!c.untouched.empty()) {
            EXPECT_EQ(before, readFile(c.untouched.string()));
        }
    }
}

TEST(Boot, AFirstStartKilledAtAnyCommitIsWholeOnTheNextStart) {
    // The first start commits without waiting for the disk until its modules are up; a kill at any commit
    // must still leave a save that the next start completes into the same game.
    int killedAt = 0;
    // The steps widen as they go: the early commits are tried closely and the later ones more
    // sparsely, which keeps the number of full starts low.
    for (int killAt : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233}) {
        SCOPED_TRACE(killAt);
        GameSession game;
        std::string err;
        // The first start runs as a process of its own, because the kill ends the whole process.
        // It uses this session's folder, so the launch below finds exactly what the kill left.
        const int status = testing_support::runHeadless("--exit-at-commit " + std::to_string(killAt) + " --data-dir '" +
                                                            game.writableDir() + "' --seconds 20",
                                                        true, err);
        // Status 9 means the run was ended at the chosen commit, 0 that it finished without
        // reaching it. Other values are a failure of the run itself.
        ASSERT_TRUE(status == 9 || status == 0) << status << " " << err;
        game.launch();
        ASSERT_TRUE(game.bootToManor());
        EXPECT_EQ(std::to_string(data::Item::getInstance()->getUserItemAmountByIID(100101)), shownText("goldTxt"));
        game.stop();
        // The expression is 1 when the first line of the check reads ok and 0 when it reports a
        // problem.
        EXPECT_EQ(1, countRows(game.saveFile(), "SELECT quick_check = 'ok' FROM pragma_quick_check"));
        for (const std::string &table : Table::getInstance()->tableNames()) {
            // A table with no CSV has nothing to import and may rightly be empty, so it is passed
            // over.
            if (Table::getInstance()->getCSVByName(table).empty()) continue;
            EXPECT_GT(countRows(game.saveFile(), "SELECT COUNT(*) FROM " + DBSqlite::quoteIdentifier(table)), 0)
                << table;
        }
        // Exactly one player row: a next start that made the player again would leave two, and one
        // that skipped the step would leave none.
        EXPECT_EQ(1, countRows(game.saveFile(), "SELECT COUNT(*) FROM user"));
        // The break comes after the checks, so one unkilled start is checked as well. Larger
        // numbers would only repeat it.
        if (status == 0) break; // the start ended before that commit
        killedAt = killAt;
    }
    // Holds the last number that really stopped a run. With 100 commits in a first start, 89 kills
    // and 144 does not, so it stays 89 and passes; with only 40 commits it would be 34 and fail.
    EXPECT_GE(killedAt, 55) << "kill points all through the first start";
}

TEST(Boot, ThePictureListNeverHoldsTheBootUp) {
    struct Case {
        const char *name;
        const char *list;
    };
    // The second list puts the missing picture between two others, so the boot has to get past it
    // and not merely end on it. The third is a valid plist whose root is a dictionary where an
    // array is expected.
    const Case cases[] = {
        {"empty list", "<array/>"},
        {"a picture that does not load", "<array><string>panel.png</string><string>no-such-picture.png</string>"
                                         "<string>bar_gold.png</string></array>"},
        {"not a list", "<dict/>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir copy;
        // The list is left out of the links, so the stream below creates a new file in the copy.
        copyResources(copy, "pic.plist");
        std::ofstream(copy.path() / "pic.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" << c.list << "</plist>";
        GameSession game;
        game.useResources(copy.dir());
        game.launch();
        EXPECT_TRUE(game.bootToManor());
    }
}

TEST(Boot, ABrokenDataFileShowsAMessageInsteadOfAnEndlessBar) {
    // The shipped resources with one CSV that cannot be read.
    testing_support::TempDir copy;
    copyResources(copy, "sql");
    std::filesystem::copy(std::filesystem::path(MANOR_RESOURCES_DIR) / "sql", copy.path() / "sql");
    {
        std::ofstream out(copy.path() / "sql" / "item.csv", std::ios::app);
        out << "999999,\"a text that never ends\n";
    }
    GameSession game;
    game.useResources(copy.dir());
    game.launch();
    Player::stepSeconds(40);
    EXPECT_TRUE(Gateway::bootFailed());
    EXPECT_EQ(nullptr, Player::find("ManorMainLayer"));
    // The modules before the broken table have already written (the player's date among them): the message
    // claims only that the progress is still there, not that the save is untouched.
    const std::string shown = shownText("bootError");
    EXPECT_NE(std::string::npos, shown.find("游戏数据文件有误")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("未作任何改动")) << shown;
}

TEST(Boot, ComingBackAfterAnHourReportsTheSettledGain) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    ASSERT_TRUE(putFarmersToWork());
    Player::stepSeconds(4);
    const int before = data::Item::getInstance()->getUserItemAmountByIID(110102);

    game.toBackground();
    game.advanceClock(3600);
    game.toForeground();
    Player::stepSeconds(0.5f);
    EXPECT_EQ(before, data::Item::getInstance()->getUserItemAmountByIID(110102)); // waits its second
    Player::stepSeconds(0.6f);
    const int after = data::Item::getInstance()->getUserItemAmountByIID(110102);
    ASSERT_GT(after, before);

    data::Lang *lang = data::Lang::getInstance();
    const std::string name = data::Item::getInstance()->getItemByIID(110102).asMap().at("name").asString();
    const std::string line = lang->getWord(120104) + " : " + name + "x" + std::to_string(after - before) + "," +
                             lang->getWord(120105) + ": " + std::to_string(after);
    // The report's heading is its first line, so it comes last, on top of the lines it heads.
    Player::stepSeconds(0.5f);
    EXPECT_TRUE(contains(shownTexts("tipText"), lang->getWord(120106) + ":"))
        << ::testing::PrintToString(shownTexts("tipText"));
    Player::stepSeconds(2);
    EXPECT_TRUE(contains(shownTexts("item"), line)) << ::testing::PrintToString(shownTexts("item"));
}

TEST(Boot, AReturnDuringTheBootReportsOnceTheModulesExist) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    ASSERT_TRUE(putFarmersToWork());
    game.stop();
    game.advanceClock(3600);
    game.startAgain();
    // The boot's worker is making the modules now: the report must wait for them, not use them half made.
    ASSERT_FALSE(Gateway::modulesReady());
    GameApp::backgroundGain();
    for (int i = 0; i < 64 * 5 && !Gateway::modulesReady(); ++i)
        Player::stepFrames(1);
    ASSERT_TRUE(Gateway::modulesReady());
    // The report is looked for in the board's stored history and not on the screen, which is still
    // booting at this point. Only the front entry is examined.
    const platform::Variant history = data::Board::getInstance()->getHistory(5);
    ASSERT_TRUE(history.isList());
    ASSERT_FALSE(history.asList().empty());
    EXPECT_NE(std::string::npos, history.asList().front().asMap().at("content").asString().find(
                                     data::Lang::getInstance()->getWord(120106)));
}

TEST(Boot, AnExpeditionUnderWayOpensTheMapAndSettlesNothingOnReturn) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    ASSERT_TRUE(putFarmersToWork());
    game.stop();
    // The flag is set while the game is stopped, so the next start reads it from the save as an
    // expedition left under way.
    runSql(game.saveFile(), "UPDATE user_crusade SET depart = 1");

    game.startAgain();
    // The boot opens the expedition map, with the map's music started anew.
    for (int i = 0;
         i < 60 * 64 && !(Player::find("CrusadeMap") && !platform::Director::getInstance()->isInTransition()); ++i)
        Player::stepFrames(1);
    ASSERT_NE(nullptr, Player::find("CrusadeMap"));
    EXPECT_EQ(nullptr, Player::find("ManorMainLayer"));
    EXPECT_EQ("bgmap.MP3", game.audio().currentMusic());
    Player::stepSeconds(5);
    const int before = data::Item::getInstance()->getUserItemAmountByIID(110102);
    game.toBackground();
    game.advanceClock(3600);
    game.toForeground();
    // Two seconds are longer than the one-second wait after which a return to the manor settles
    // its gain, so a settlement would have shown by now.
    Player::stepSeconds(2);
    // The two farmers are at work and an hour has passed, so the unchanged amount comes from the
    // expedition and not from a lack of anything to gain.
    EXPECT_EQ(before, data::Item::getInstance()->getUserItemAmountByIID(110102));
    EXPECT_FALSE(contains(shownTexts("tipText"), data::Lang::getInstance()->getWord(120106)));
}
