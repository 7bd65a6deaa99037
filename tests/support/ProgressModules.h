// Test helpers for the modules that keep the player's progress (tasks, counters, talents, tutorial, board):
// running the background worker to the end, and dropping the modules between starts of the game.
#pragma once

#include "tests/support/TempSave.h"

#include <string>
#include <vector>

namespace testing_support {

// Runs the background worker's jobs and their main-thread completions until nothing is left to run.
void settleJobs();
// Settles the jobs, then destroys the task, achievement, talent, tutorial and board modules.
void destroyProgressModules();

// A fresh save whose progress modules are dropped before it opens and before it closes, so no module keeps a
// connection from another test and no queued job outlives the save.
class ProgressSave {
  public:
    explicit ProgressSave(const std::vector<std::string> &fixtureSets = {},
                          TempSave::Fill fill = TempSave::Fill::Empty);
    ~ProgressSave();
    // A new start of the game on the same save.
    void restart();

  private:
    struct Dropped {
        Dropped() { destroyProgressModules(); }
    } dropped;

  public:
    TempSave save;
};

} // namespace testing_support
