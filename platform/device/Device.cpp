// The desktop stand-in for the phone bridge: every call is logged and counted, none does anything.
#include "platform/device/Device.h"

#include <map>
#include <mutex>

#include "platform/base/Log.h"

namespace platform {

namespace {
// Logs each device call and counts it by method name, always answering false. Both the mutex and
// the map are built on first use.
std::mutex &countsMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, int> &counts() {
    static std::map<std::string, int> c;
    return c;
}
void count(const std::string &method) {
    std::lock_guard<std::mutex> lock(countsMutex());
    ++counts()[method];
}
} // namespace

bool Device::vibrate() {
    // Every button press vibrates: at the info level this would fill a long run's log with one word.
    log(LogLevel::Debug, "vibrate");
    count("vibrate");
    return false;
}

// Only the method name is counted, so calls to the same method of different classes share one
// number.
bool Device::callStatic(const std::string &className, const std::string &method, const std::string &signature) {
    log(LogLevel::Info, "device: %s.%s%s (no such bridge here)", className.c_str(), method.c_str(), signature.c_str());
    count(method);
    return false;
}

int Device::callCount(const std::string &method) {
    std::lock_guard<std::mutex> lock(countsMutex());
    // Looked up with find, so asking about a method does not add an entry for it.
    auto it = counts().find(method);
    return it == counts().end() ? 0 : it->second;
}

void Device::reset() {
    std::lock_guard<std::mutex> lock(countsMutex());
    counts().clear();
}

} // namespace platform
