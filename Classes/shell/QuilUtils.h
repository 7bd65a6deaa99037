// Small helpers every screen uses: finding a widget by name anywhere in a tree, colours from "#rrggbb" text
// and from an item's quality level, angles, line breaks in texts, the check of a service reply, and the buzz.
#pragma once

#include "platform/scene/Geometry.h"
#include "platform/scene/Node.h"

#include <string>

class QuilUtils {
  public:
    // The node itself if it has the name, else the first match among its children, depth-first; null if none.
    static platform::Node *seekChildByName(platform::Node *node, const std::string &name);
    // The same, as the widget type T; null when the node found is of another type.
    template <typename T> static T *seekChildByNameWithRetType(platform::Node *node, const std::string &name) {
        return dynamic_cast<T *>(seekChildByName(node, name));
    }
    // "%g": 2.5 gives "2.5", 3.0 gives "3".
    static std::string autoKeepToString(float v);
    // "#rrggbb" to its colour; a malformed text gives white.
    static platform::Color3B hexToColor3B(const std::string &s);
    static platform::Color3B hexToColor3BByLevel(int level);
    static float getAngleTwoPoint(platform::Vec2 a, platform::Vec2 b);
    // A line break `n` bytes before the end, moved back to the start of a character so no UTF-8 sequence splits.
    static std::string insertEnterInChineseStr(const std::string &s, int n);
    // True when the reply's "code" is the integer `expected` or that number written as text.
    static bool reqResultCompare(const std::string &json, int expected);
    // A hero's effect as every screen words it: "效果: NAME", or "效果: 无" for a hero without one.
    static std::string effectLine(const std::string &effectName);
};

// Asks the phone to buzz once; nothing happens where there is no way to.
void phoneVibrate();
