// Test helpers for the modules that keep the player's progress (tasks, counters, talents, tutorial, board):
// running the background worker to the end, and dropping the modules between starts of the game.
#pragma once

namespace testing_support {

// Runs the background worker's jobs and their main-thread completions until nothing is left to run.
void settleJobs();
// Settles the jobs, then destroys the task, achievement, talent, tutorial and board modules.
void destroyProgressModules();

} // namespace testing_support
