// The save file itself, for the boot and the reset: opening it (a first start writes without waiting for the disk
// until the boot is done), hearing its errors by kind, and deleting it with its companions.
#pragma once

#include "platform/base/EventDispatcher.h"

#include <functional>
#include <string>

namespace data {

class SaveFile {
  public:
    // What kind of failure a save error was: the folder or file cannot be written, the disk (or the file's
    // size limit) is full, the file is damaged, or another.
    enum class Trouble { Other, ReadOnly, Full, Damaged };

    // save.db in the player's data folder.
    static std::string path();
    // Opens save.db before anything reads it; a save this start creates is in its first start until
    // finishFirstStart.
    static void open();
    // A save made by this start waits for the disk once, for all the boot wrote into it.
    static void finishFirstStart();
    // Table upgrades refused so far (a shipped data file that could not be read).
    static int upgradeFailures();
    // Hears every error of the save, by its kind (the handle removes the listener).
    static platform::ListenerHandle watchErrors(std::function<void(Trouble)> heard);
    // Destroys every data module, closes every connection and deletes save.db with its -wal, -shm and -journal
    // companions. False when a file could not be removed.
    static bool destroy();
};

} // namespace data
