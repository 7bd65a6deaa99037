// Shipped-file lookup through the resource root and search paths, and the writable directory of the save.
#include "platform/base/Files.h"

#include "platform/base/Log.h"
#include "platform/value/Plist.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Turns shipped names into existing paths and works out the folders the program writes to. The
// settings and the cache of found names live in one State behind one mutex. fullPath maps layout
// names and hands over to resolve, and the readers and exists all go through it, so they agree on
// which file a name means. The mutex is not recursive, so helpers that lock it, such as
// appFolderName, must not be called while it is held. setAppFolder has to run before the first
// writableDir call, which stores the folder it derives.
struct State {
    std::mutex mutex;
    std::string root;
    std::vector<std::string> searchPaths;
    std::string writable;
    std::string appFolder = "game";
    // Names already found, with where: the boot asks for the same shipped files again and again, and each miss
    // in a search path costs a look at the disk. Cleared whenever the root or the search paths change.
    std::unordered_map<std::string, std::string> found;
};

State &state() {
    static State s;
    return s;
}

// An empty folder stays empty; adding a slash would turn "not set" into the file system's root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string &path) {
    // The error_code form makes an unreadable or missing path count as no file instead of
    // throwing. Folders do not count either.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An XDG base folder ($XDG_DATA_HOME and the like, when set to an absolute path) or its default under $HOME.
std::string xdgFolder(const char *variable, const char *underHome) {
    const char *xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return withSlash(xdg);
    const char *home = std::getenv("HOME");
    // Without a usable HOME the folder falls under /tmp, for example /tmp/.local/share/.
    return std::string(home && *home ? home : "/tmp") + underHome;
}

std::string appFolderName() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().appFolder;
}

std::string defaultWritableDir(const std::string &folder) {
    return xdgFolder("XDG_DATA_HOME", "/.local/share/") + folder + "/";
}

// Tries the remembered place, then the search paths in order, then the root. With root "/g/" and
// search path "img/", "a.png" is looked for as "/g/img/a.png" and then "/g/a.png". An absolute
// name skips all of this and is not remembered.
std::string resolve(const std::string &name) {
    if (name.empty()) return "";
    if (Files::isAbsolute(name)) return isRegularFile(name) ? name : "";
    State &s = state();
    std::string root;
    std::vector<std::string> paths;
    std::string known;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        auto it = s.found.find(name);
        if (it != s.found.end()) known = it->second;
        // Root and paths are copied so that the disk is searched without holding the lock.
        root = s.root;
        paths = s.searchPaths;
    }
    // One look confirms a remembered file is still there; a removed one is searched for afresh.
    if (!known.empty() && isRegularFile(known)) return known;
    std::string path;
    for (const std::string &dir : paths) {
        std::string base = Files::isAbsolute(dir) ? dir : root + dir;
        std::string candidate = Files::join(base, name);
        if (isRegularFile(candidate)) {
            path = std::move(candidate);
            break;
        }
    }
    if (path.empty()) {
        // With no root set, the name is taken relative to the working directory.
        std::string candidate = root.empty() ? name : root + name;
        if (!isRegularFile(candidate)) return "";
        path = std::move(candidate);
    }
    std::lock_guard<std::mutex> guard(s.mutex);
    // Only when the root and search paths are still the ones searched.
    if (s.root == root && s.searchPaths == paths) s.found[name] = path;
    return path;
}

} // namespace

void Files::setResourceRoot(const std::string &dir) {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().root = withSlash(dir);
    // Remembered paths were built from the old root and would otherwise still be returned while
    // their files exist.
    state().found.clear();
}

std::string Files::resourceRoot() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().root;
}

void Files::addSearchPath(const std::string &dir) {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().searchPaths.push_back(withSlash(dir));
    state().found.clear();
}

void Files::clearSearchPaths() {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().searchPaths.clear();
    state().found.clear();
}

std::vector<std::string> Files::searchPaths() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().searchPaths;
}

std::string Files::fullPath(const std::string &name) {
    static const std::string kLayoutExt = ".csb";
    // Strictly longer, so a name that is just ".csb" is left alone. "ui/menu.csb" becomes
    // "ui/menu.json", and there is no fall back to a real .csb file.
    if (name.size() > kLayoutExt.size() &&
        name.compare(name.size() - kLayoutExt.size(), kLayoutExt.size(), kLayoutExt) == 0) {
        return resolve(name.substr(0, name.size() - kLayoutExt.size()) + ".json");
    }
    return resolve(name);
}

bool Files::exists(const std::string &name) { return !fullPath(name).empty(); }

// An empty file gives the same "" as a missing one; exists tells them apart.
std::string Files::readText(const std::string &name) {
    std::string path = fullPath(name);
    if (path.empty()) return "";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<unsigned char> Files::readBytes(const std::string &name) {
    std::string text = readText(name);
    return std::vector<unsigned char>(text.begin(), text.end());
}

Variant Files::readPlist(const std::string &name) {
    std::string path = fullPath(name);
    if (path.empty()) {
        log(LogLevel::Warn, "property list %s: file not found", name.c_str());
        return Variant();
    }
    std::string error;
    // A parse error is only logged here; the value returned is whatever the parser gave.
    Variant value = Plist::parse(readText(name), &error);
    if (!error.empty()) log(LogLevel::Warn, "property list %s: %s", path.c_str(), error.c_str());
    return value;
}

std::string Files::writableDir() {
    std::string dir;
    {
        std::lock_guard<std::mutex> guard(state().mutex);
        // Derived once and kept, so a later setAppFolder does not move the save folder, though
        // stateDir does follow it.
        if (state().writable.empty()) state().writable = defaultWritableDir(state().appFolder);
        dir = state().writable;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

void Files::setWritableDir(const std::string &dir) {
    std::lock_guard<std::mutex> guard(state().mutex);
    // An empty folder brings the default back at the next writableDir call.
    state().writable = withSlash(dir);
}

void Files::setAppFolder(const std::string &name) {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().appFolder = name;
}

std::string Files::appFolder() { return appFolderName(); }

std::string Files::stateDir() {
    std::string dir = xdgFolder("XDG_STATE_HOME", "/.local/state/") + appFolderName() + "/";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that already exists is not an error, so repeated calls give the same path.
    return ec ? "" : dir;
}

std::string Files::executableDir() {
    std::error_code ec;
    // Linux keeps this link to the running program, so the result does not depend on the working
    // directory.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "" : withSlash(self.parent_path().string());
}

// The path is used as given, without root or search paths. An empty folder is removed as well as a
// file.
bool Files::remove(const std::string &path) {
    if (path.empty()) return false;
    std::error_code ec;
    // lexically_normal folds the doubled slash of "dir/" + "/save.db".
    return fs::remove(fs::path(path).lexically_normal(), ec);
}

bool Files::isAbsolute(const std::string &path) { return !path.empty() && path[0] == '/'; }

// "a/" and "//b" give "a/b". With an empty folder the name comes back unchanged, leading slashes
// included.
std::string Files::join(const std::string &dir, const std::string &name) {
    if (dir.empty()) return name;
    size_t start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    return withSlash(dir) + name.substr(start);
}

void Files::reset() {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().root.clear();
    state().searchPaths.clear();
    // Emptied so that the next writableDir call derives the default again.
    state().writable.clear();
    state().appFolder = "game";
    state().found.clear();
}

} // namespace platform
