// Changes a stopped game's save.db as the game itself would have over time (tasks done, goods in stock), so an
// end-to-end test can start where a player would be, and reads the save back as the player left it.
#pragma once

#include <string>

namespace testing_support {

// Runs the statements on the save file (the game must not hold it open); false when one failed.
bool onTheSave(const std::string &file, const std::string &sql);
// The first column of the first row, as a number (0 when there is none).
long long fromTheSave(const std::string &file, const std::string &sql);
// The unlocking tasks of the first hours (up to the recruit button) and the tutorial done, so every manor
// button shows and answers.
std::string manorButtonsUnlocked();

} // namespace testing_support
