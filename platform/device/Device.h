// The bridge to the phone's own features. On the desktop and headless nothing happens but a log line, and
// the calls are counted so tests can see them.
#pragma once

#include <string>

namespace platform {

class Device {
  public:
    // Buzzes the phone once; false when the device has no way to do it.
    static bool vibrate();
    // Calls a static method of the host activity; false when absent (always on the desktop).
    static bool callStatic(const std::string &className, const std::string &method, const std::string &signature);
    // How many calls were made, by method name ("vibrate" counts both forms).
    static int callCount(const std::string &method);
    static void reset();
};

} // namespace platform
