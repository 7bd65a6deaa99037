// Where the game finds its shipped files (resource root + ordered search paths) and where it writes its save.
#pragma once

#include "platform/value/Variant.h"

#include <string>
#include <vector>

namespace platform {

class Files {
  public:
    // The folder that shipped names are relative to (ends with "/" once set).
    static void setResourceRoot(const std::string &dir);
    static std::string resourceRoot();
    // Folders relative to the root (or absolute), tried in the order added before the root itself.
    static void addSearchPath(const std::string &dir);
    static void clearSearchPaths();
    static std::vector<std::string> searchPaths();

    // The existing file's full path, or "" when none. A ".csb" name resolves to the ".json" of the same base name.
    // A name once found keeps its place until the root or the search paths change (or the file goes away): a
    // file added later in an earlier search path does not shadow it.
    static std::string fullPath(const std::string &name);
    static bool exists(const std::string &name);
    // Whole content; "" (or empty bytes) when the file is missing or unreadable.
    static std::string readText(const std::string &name);
    static std::vector<unsigned char> readBytes(const std::string &name);
    // A property list as a Variant; missing or malformed → empty Variant, with one log line naming the file.
    static Variant readPlist(const std::string &name);

    // The folder where save.db lives; always ends with "/" and exists once asked for.
    static std::string writableDir();
    static void setWritableDir(const std::string &dir);

    // The folder name the program uses inside the player's data and state folders (set once at start).
    static void setAppFolder(const std::string &name);
    static std::string appFolder();
    // Where logs and crash files go: $XDG_STATE_HOME/<app folder>/ (default ~/.local/state/...); ends with "/"
    // and exists once asked for, "" when it cannot be made.
    static std::string stateDir();
    // The folder of the running program, ending with "/"; "" when it cannot be told.
    static std::string executableDir();

    // Deletes a file given by path (a doubled slash is fine); false when nothing was removed.
    static bool remove(const std::string &path);
    static bool isAbsolute(const std::string &path);
    // Joins a folder and a name with exactly one "/" between them.
    static std::string join(const std::string &dir, const std::string &name);

    // Back to no root, no search paths and the default writable dir (tests).
    static void reset();
};

} // namespace platform
