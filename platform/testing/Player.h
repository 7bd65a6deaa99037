// Drives the running game as a player would, for screen tests and the headless runner: steps frames with a
// fixed dt, finds widgets by name, taps, drags and long-presses them through the real touch routing,
// presses the back key, and lists what is on screen.
#pragma once

#include <string>

#include "platform/scene/Geometry.h"

namespace platform {
class Node;
}

namespace platform::testing {

class Player {
  public:
    // 1/64 s: exactly representable, so 0.5 s, 1 s and 2 s fall on whole frames.
    static constexpr float kFrame = 1.0f / 64;

    static void stepFrames(int frames, float dt = kFrame);
    // Whole frames of `dt` until `seconds` have passed (rounded to the nearest frame).
    static void stepSeconds(float seconds, float dt = kFrame);

    // The first visible node of that name in the running scene (depth-first), or null.
    static Node *find(const std::string &name);
    // Any node of that name, shown or not.
    static Node *findAny(const std::string &name);
    static bool isVisible(const Node *node);
    // The centre of a node's content in design coordinates.
    static Vec2 centreOf(const Node *node);

    // Touch down and up at the centre of the named visible node; false (nothing sent) when there is none.
    static bool tap(const std::string &name);
    static void tapAt(Vec2 point);
    // Down at the node's centre (or a point), `steps` moves of (dx, dy)/steps with a frame between each, up.
    static bool drag(const std::string &name, float dx, float dy, int steps = 8);
    static void dragAt(Vec2 from, float dx, float dy, int steps = 8);
    // Down, held for `seconds` of frames, then up.
    static bool longPress(const std::string &name, float seconds);
    static void longPressAt(Vec2 point, float seconds);
    static void pressBack();

    // The text a text widget (label, bitmap-font label, text field, button title) shows; "" otherwise.
    static std::string textOf(const Node *node);
    static std::string textOf(const std::string &name);
    // Visible named nodes of the running scene, one a line, indented two spaces per named ancestor, with
    // their kind and, for texts, what they show: `Panel [layout]`, `  title [text] "庄园"`.
    static std::string dump();
    static std::string dump(const Node *root);

    // Touch id used for the next gesture (each gesture uses a new one, like a finger lifted in between).
    static int nextTouchId();
};

} // namespace platform::testing
