// What the bot sees of the screen: the named nodes a finger can reach right now, found the way a player's
// eye would find them (visible, on screen, not covered), and the few facts it decides by.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Geometry.h"

namespace platform {
class Node;
}

struct ScreenScan {
    struct Target {
        std::string name;
        platform::Vec2 at;
    };
    // Every reachable node whose name marks it as something to press ("...Area", "...Btn", "autoBtn").
    std::vector<Target> buttons;
    bool fading = false;
    bool manorMain = false; // the manor's main panel is what shows
    bool map = false;       // the expedition map with its party
    bool battle = false;
    platform::Vec2 party; // the party's centre on the map
    float cell = 116;     // one map cell on screen
    // A hash of the names shown, so the bot can tell a screen that changed from one that did not.
    unsigned long long shape = 0;

    static ScreenScan take();
    const Target *find(const std::string &name) const;
};
