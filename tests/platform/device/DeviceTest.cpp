// The desktop device bridge: calls are logged and counted, and report that nothing was done.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/device/Device.h"

using namespace platform;

// Checks the device bridge through its two outlets, the log sink and the per-name call counter.
// Both ways of asking for a vibration add to the same count, giving 2. Counter, sink and level are
// shared by the process, so the tests put sink and level back.
TEST(Device, VibrateIsLoggedAndCounted) {
    Device::reset();
    std::vector<std::string> lines;
    const LogLevel before = logLevel();
    setLogLevel(LogLevel::Debug);
    setLogSink([&](LogLevel, const std::string &line) { lines.push_back(line); });
    EXPECT_FALSE(Device::vibrate());
    EXPECT_FALSE(Device::callStatic("org/game/AppActivity", "vibrate", "()V"));
    // The sink holds a reference to the local lines, so it must go before they do.
    setLogSink(nullptr);
    setLogLevel(before);
    EXPECT_EQ(2, Device::callCount("vibrate"));
    EXPECT_EQ(0, Device::callCount("share"));
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("vibrate"));
    Device::reset();
    EXPECT_EQ(0, Device::callCount("vibrate"));
}

TEST(Device, AVibrationStaysOutOfTheInfoLog) {
    std::vector<std::string> lines;
    const LogLevel before = logLevel();
    setLogLevel(LogLevel::Info);
    setLogSink([&](LogLevel, const std::string &line) { lines.push_back(line); });
    Device::vibrate();
    setLogSink(nullptr);
    setLogLevel(before);
    EXPECT_TRUE(lines.empty());
}
