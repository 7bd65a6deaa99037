// The device id file is written once, 0600, with O_EXCL, so two starts racing for it agree on one id.
#include "Classes/net/ServiceSettings.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"

#include <rapidjson/document.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace web {

namespace {

// Resolves the ranking service's address and keeps one device id per save folder. The address is
// worked out anew on each call, from the override first and then from the settings files. The
// device id is read or created once and then served from memory, together with the path it came
// from. One mutex guards all of this shared state.
std::mutex gMutex;
std::string gOverride;
bool gOverridden = false;
std::string gDeviceFile;
std::string gDeviceId;

// An empty address stays empty, so it still reads as "none set"; "a/b" becomes "a/b/".
std::string withSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

// Exactly 32 lowercase digits; an uppercase one makes the id malformed.
bool wellFormed(const std::string &id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A missing file leaves the line empty, which fails the same check as damaged contents.
std::string readId(const std::string &file) {
    std::ifstream in(file);
    std::string id;
    std::getline(in, id);
    return wellFormed(id) ? id : std::string();
}

// Four draws give eight digits each, lowest four bits first: 0x1234abcd becomes "dcba4321".
std::string newId() {
    std::random_device source;
    static const char hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        unsigned v = source();
        for (int k = 0; k < 8; ++k, v >>= 4)
            id += hex[v & 15];
    }
    return id;
}

// The address a settings file names; false when the file is missing or names none.
bool addressIn(const std::string &file, std::string &url) {
    const std::string text = platform::Files::readText(file);
    if (text.empty()) return false;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        platform::log(platform::LogLevel::Warn, "%s: not a JSON object", file.c_str());
        return false;
    }
    auto it = doc.FindMember("serviceBaseUrl");
    if (it == doc.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0) return false;
    // Written only on success, so a file that names no address leaves the caller's string as it
    // was for the next file.
    url = withSlash(it->value.GetString());
    return true;
}

} // namespace

std::string ServiceSettings::serviceBaseUrl() {
    {
        // The lock covers just the override; the files are read after it is released.
        std::lock_guard lock(gMutex);
        if (gOverridden) return gOverride;
    }
    std::string url;
    if (addressIn(settingsFile(), url) || addressIn("ranking.json", url)) return url;
    return "";
}

std::string ServiceSettings::settingsFile() {
    return platform::Files::join(platform::Files::writableDir(), "ranking.json");
}

void ServiceSettings::setServiceBaseUrl(const std::string &url) {
    std::lock_guard lock(gMutex);
    gOverride = withSlash(url);
    gOverridden = !url.empty();
}

std::string ServiceSettings::deviceIdFile() {
    return platform::Files::join(platform::Files::writableDir(), "device.id");
}

std::string ServiceSettings::deviceId(Trouble *trouble) {
    if (trouble) *trouble = Trouble::NONE;
    const std::string file = deviceIdFile();
    std::lock_guard lock(gMutex);
    // The path is compared as well, so a changed writable folder is not given the previous
    // folder's id.
    if (file == gDeviceFile && !gDeviceId.empty()) return gDeviceId;
    std::string id = readId(file);
    if (id.empty()) {
        const std::string made = newId();
        const std::string temp = file + ".tmp";
        // Truncating clears whatever an interrupted start left in the temporary file.
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The newline counts, so 33 bytes must go out; a short write is a failure.
        bool written = fd >= 0 && write(fd, (made + "\n").data(), made.size() + 1) == ssize_t(made.size() + 1);
        if (fd >= 0) {
            // Flushed before the link, so the final name is not given to contents still waiting to
            // reach the disk.
            fsync(fd);
            close(fd);
        }
        // link() fails when another start made the file first; then its id is the one.
        if (written && link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST) written = false;
        // Drops only the temporary name; a linked file lives on under its final one.
        unlink(temp.c_str());
        // Read back instead of using the new id, because another start's file may have won.
        id = readId(file);
        // With a damaged file in place, the link fails with EEXIST, which counts as written, and
        // the empty read-back leads here.
        if (!written || id.empty()) {
            // A file that is there but gives no id was not left so by this game: it is kept for the player to see.
            struct stat there {};
            const bool malformed = stat(file.c_str(), &there) == 0;
            if (malformed)
                platform::log(platform::LogLevel::Warn, "ranking: %s holds no device id (32 hex digits); not replaced",
                              file.c_str());
            else
                platform::log(platform::LogLevel::Warn, "ranking: cannot keep the device id in %s", file.c_str());
            if (trouble) *trouble = malformed ? Trouble::MALFORMED : Trouble::UNWRITABLE;
            return "";
        }
    }
    // Reached only with a valid id, so a failed call caches nothing and the next one tries again.
    gDeviceFile = file;
    gDeviceId = id;
    return id;
}

// Clears memory only: the id file stays, and the next request reads it again.
void ServiceSettings::reset() {
    std::lock_guard lock(gMutex);
    gOverride.clear();
    gOverridden = false;
    gDeviceFile.clear();
    gDeviceId.clear();
}

} // namespace web
