// The restart after a reset of the save: the whole game is taken down, the save file goes, and the boot screen
// runs again as on a first start (the story included).
#pragma once

// Tears the game down and shows the boot screen again. Main thread, from the main-thread queue: never inside a
// touch handler of a screen it destroys. A second call while a restart is under way does nothing.
void recoveryRun();
// The part of recoveryRun that destroys the data modules, closes every connection and deletes save.db with its
// -wal, -shm and -journal companions. False when a file could not be removed.
bool destroyData();
