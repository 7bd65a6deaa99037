// The grown-manor fixture: the save changed between two runs of the game, as if it had been played.
#include "tests/e2e/GrownManor.h"

#include "tests/e2e/SavePrep.h"

#include "Classes/manor/Manor.h"
#include "Classes/shell/Notice.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"
#include "tests/support/TestPaths.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>

using platform::testing::Player;

namespace testing_support {

namespace {

// Grows a manor by running the game twice on one save: the first boot creates it, SQL changes it
// while the game is stopped, and the second boot loads the result. The save helpers query the
// database file, while the node helpers search the live scene and turn what they find into
// gestures. Nodes belong to the scene, so look them up again after a restart. A failed ASSERT in a
// helper returns only from that helper, so callers must check before going on.
std::string fileText(const std::string &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Depth-first search for an exact text, skipping hidden subtrees.
platform::Node *findText(platform::Node *node, const std::string &text) {
    if (!node || !node->isVisible()) return nullptr;
    if (Player::textOf(node) == text) return node;
    for (const platform::NodePtr &child : node->getChildren())
        if (platform::Node *found = findText(child.get(), text)) return found;
    return nullptr;
}

platform::Node *findNamed(platform::Node *node, const std::string &name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (const platform::NodePtr &child : node->getChildren())
        if (platform::Node *found = findNamed(child.get(), name)) return found;
    return nullptr;
}

} // namespace

void GrownManor::start(const std::string &extraSql) {
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    game.stop();
    // The newline keeps a trailing SQL line comment in the fixture from swallowing the start of
    // extraSql.
    saveExec(fileText(std::string(MANOR_SOURCE_DIR) + "/tests/e2e/fixtures/manor_progress.sql") + "\n" + extraSql);
    // Without this check, a failed saveExec would still lead to a boot on an unprepared save.
    if (::testing::Test::HasFatalFailure()) return;
    game.startAgain();
    ASSERT_TRUE(game.bootToManor());
    // The main panel's opening animation and the offline gain's report.
    Player::stepSeconds(5);
}

void GrownManor::saveExec(const std::string &sql) const {
    sqlite3 *db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(game.saveFile().c_str(), &db));
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied before it is freed, and the database is closed before the ASSERT,
    // which may return early.
    const std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(SQLITE_OK, rc) << error;
}

long long GrownManor::saveInt(const std::string &sql) const { return fromTheSave(game.saveFile(), sql); }

int GrownManor::stock(int iid) const {
    return static_cast<int>(saveInt("SELECT amount FROM user_item WHERE iid = " + std::to_string(iid)));
}

int GrownManor::workers(int wid) const {
    return static_cast<int>(saveInt("SELECT amount FROM user_worker WHERE wid = " + std::to_string(wid)));
}

int GrownManor::buildLevel(int bid) const {
    return static_cast<int>(saveInt("SELECT amount FROM user_build WHERE bid = " + std::to_string(bid)));
}

int GrownManor::boardLines(const std::string &text) const {
    // Doubles single quotes so the text stays one SQL literal: it's becomes it''s. The characters
    // % and _ keep their LIKE meaning.
    std::string quoted;
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return static_cast<int>(saveInt("SELECT COUNT(*) FROM user_board WHERE content LIKE '%" + quoted + "%'"));
}

void GrownManor::openFromMain(const std::string &area) {
    ASSERT_TRUE(Player::tap(area)) << area;
    Player::stepSeconds(1);
}

platform::Node *GrownManor::screen(int layerId) {
    return Manor::hasInstance() ? Manor::getInstance(GoManorType::kFetch)->getLayer(layerId) : nullptr;
}

platform::Node *GrownManor::named(platform::Node *root, const std::string &name) { return findNamed(root, name); }

platform::Node *GrownManor::inRow(platform::Node *root, const std::string &rowText, const std::string &child) {
    platform::Node *label = findText(root, rowText);
    // Climbs from the label and searches each ancestor's subtree, so the nearest one holding the
    // child counts as the row. Stopping below root avoids matching a child anywhere on the screen.
    // A missing label gives null, which tapNode and holdNode report as a failure.
    for (platform::Node *up = label; up && up != root; up = up->getParent())
        if (platform::Node *found = findNamed(up, child)) return found;
    return nullptr;
}

void GrownManor::tapNode(platform::Node *node) {
    ASSERT_NE(nullptr, node);
    Player::tapAt(Player::centreOf(node));
}

void GrownManor::scrollTo(platform::Node *node) {
    ASSERT_NE(nullptr, node);
    const float boardTop = Notice::getInstance()->getBoardTop();
    // With the board top at 100, a node centred at 170 gets a drag and one at 180 does not. After
    // ten drags it gives up without a failure.
    for (int tries = 0; tries < 10 && Player::centreOf(node).y < boardTop + 80; ++tries) {
        // Drag from a point of the list that no row reacts to (beside the rows' buttons).
        Player::dragAt({40, boardTop + 100}, 0, 250);
        Player::stepSeconds(0.5f);
    }
}

void GrownManor::holdNode(platform::Node *node, float seconds) {
    ASSERT_NE(nullptr, node);
    Player::longPressAt(Player::centreOf(node), seconds);
}

bool GrownManor::sawTip(const std::string &text, float seconds) {
    const int frames = static_cast<int>(seconds / Player::kFrame);
    for (int i = 0; i < frames; ++i) {
        // Checked before each step, so a tip already on screen counts.
        for (const std::string &shown : shownTexts("tipText"))
            if (shown == text) return true;
        Player::stepFrames(1);
    }
    return false;
}

} // namespace testing_support
