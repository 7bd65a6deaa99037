// A manor some hours into the game for the manor-screen tests: the shipped game booted on a fresh save, the
// progress of fixtures/manor_progress.sql laid over it (plus what a test adds), and booted again. Helpers
// read what the player sees and what save.db holds.
#pragma once

#include "tests/e2e/GameSession.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
class Node;
}

namespace testing_support {

class GrownManor {
  public:
    // Boots the grown manor; `extraSql` runs on the save after the progress fixture.
    void start(const std::string &extraSql = "");

    // Runs `sql` on save.db from outside the game while it runs (as another program, or a failing disk, would).
    void saveExec(const std::string &sql) const;
    // One number from save.db (0 when the query gives nothing).
    long long saveInt(const std::string &sql) const;
    int stock(int iid) const;
    int workers(int wid) const;
    int buildLevel(int bid) const;
    // Lines kept in the save's board history that contain `text`.
    int boardLines(const std::string &text) const;

    // Taps a main-panel button and lets the screen slide in.
    void openFromMain(const std::string &area);
    // The screen of a manor layer id (null when it is not made yet).
    static platform::Node *screen(int layerId);
    // Within `root`, the first node named `name`, shown or not.
    static platform::Node *named(platform::Node *root, const std::string &name);
    // Within `root`, the child named `child` of the row that shows `rowText`.
    static platform::Node *inRow(platform::Node *root, const std::string &rowText, const std::string &child);
    static void tapNode(platform::Node *node);
    // Drags the list the node sits in until the node shows above the message board.
    static void scrollTo(platform::Node *node);
    static void holdNode(platform::Node *node, float seconds);
    // Steps frames for `seconds`; true when a tip with exactly `text` showed at some frame meanwhile.
    static bool sawTip(const std::string &text, float seconds = 2);

    GameSession game;
};

// A test with one grown manor (each test calls start(), with what it adds to the save).
class GrownManorTest : public ::testing::Test, public GrownManor {};

} // namespace testing_support
