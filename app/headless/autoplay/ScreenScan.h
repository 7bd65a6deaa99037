// What the bot sees of the screen: the named nodes a finger can reach right now, found the way a player's
// eye would find them (visible, on screen, not covered), and the few facts it decides by.
#pragma once

#include <functional>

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
        platform::Node *node = nullptr; // valid for this decision only
    };
    // The list row a pressable node sits in ("item...", "listitem..."): its "name" label and every text in it.
    struct Row {
        std::string name;
        std::vector<std::string> texts;
        bool has(const std::string &childName) const;
        std::vector<std::string> shownChildren; // names of the row's visible nodes
    };
    static Row rowOf(const platform::Node *node);
    // Whether one of the node's three nearest ancestors is named `name` (a row inside its list's holders).
    static bool within(const platform::Node *node, const std::string &name);
    // Every reachable node whose name marks it as something to press ("...Area", "...Btn", "autoBtn").
    std::vector<Target> buttons;
    // Every reachable list row named "item" (the warehouse's rows are pressed as a whole).
    std::vector<Target> items;
    bool fading = false;
    bool manorMain = false; // the manor's main panel is what shows
    bool map = false;       // the expedition map with its party
    bool battle = false;
    platform::Vec2 party; // the party's centre on the map
    float cell = 116;     // one map cell on screen
    // A hash of the names shown, so the bot can tell a screen that changed from one that did not.
    unsigned long long shape = 0;

    static ScreenScan take();
    // How the scan reads a shown text before the bot sees it (as it is, until one is set).
    static void setReader(std::function<std::string(const std::string &)> reader);
    static std::string read(const std::string &shown);
    const Target *find(const std::string &name) const;
    std::vector<const Target *> all(const std::string &name) const;
};
