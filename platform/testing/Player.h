// Drives the running game as a player would, for screen tests and the headless runner: steps frames with a
// fixed dt, finds widgets by name, taps, drags, long-presses and pinches them through the real touch routing,
// presses the back key, and lists what is on screen.
//
// A finger only reaches what a player could touch: a node is reachable when it and its parents are visible,
// part of it lies inside the visible window (and inside every clipping parent), and no touch-taking widget
// drawn in front of it would swallow a touch there. Taps by name go to the centre of the node's on-screen part
// and refuse anything else with the reason. The screen listing shows only what an eye can see: on screen and
// not covered by a solid panel drawn in front of it (a dimming mask leaves what it dims in the listing).
#pragma once

#include <functional>
#include <string>
#include <vector>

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
    // How the gestures step time while a finger is down: by default stepFrames with kFrame; the headless
    // runner hands its own frames (1/60 s, real-time pacing, the background). Null `step` restores the default.
    static void setFrameDriver(float frameSeconds, std::function<void(int frames)> step);

    // The first visible node of that name in the running scene (depth-first), or null. Visible means shown
    // with all its parents, wherever it is placed; use findReachable for what a finger can touch.
    static Node *find(const std::string &name);
    // Any node of that name, shown or not.
    static Node *findAny(const std::string &name);
    // The first node of that name that a finger can reach, or null with the reason in `why` (of the first
    // visible node of that name, or that there is none).
    static Node *findReachable(const std::string &name, std::string *why = nullptr);
    static bool isVisible(const Node *node);
    // The centre of a node's content in design coordinates.
    static Vec2 centreOf(const Node *node);
    // The node's content rectangle in design coordinates cut to the visible window and its clipping parents
    // (zero size when nothing of it is on screen; a node without size is the point where it is placed).
    static Rect onScreenRect(const Node *node);
    // Every visible node that `wanted` picks and a finger can reach, in tree order, with where a tap lands;
    // the drawing order is worked out once, so a bot can look over a whole screen each decision.
    struct Reachable {
        Node *node;
        Vec2 at;
    };
    static std::vector<Reachable> reachableNodes(const std::function<bool(const Node *)> &wanted);
    // "" when a finger can reach the node (at the centre of its on-screen part), else why not.
    static std::string whyUnreachable(const Node *node);
    // What an eye sees of the node: it and its parents visible, part of it in the window (and inside its
    // clipping parents), not hidden behind a solid panel drawn in front of it. The screen listing's rule.
    static bool isShown(const Node *node);
    // Where a tap on the node lands: the centre of its on-screen part.
    static Vec2 tapPoint(const Node *node);
    // The window in design coordinates: (0, 0) bottom left, the design width wide.
    static Rect window();

    // Touch down and up on the named node where a finger can reach it; false (nothing sent) when none can,
    // with the reason in `why`. The gestures by name first let a popup that has just opened (and holds touches
    // back) settle, as a player who sees it come would; those at a point press at once.
    static bool tap(const std::string &name, std::string *why = nullptr);
    static void tapAt(Vec2 point);
    // Steps frames while a popup that has just opened holds touches back (at most 2 s).
    static void settle();
    // Down at the node's reachable centre (or a point), `steps` moves of (dx, dy)/steps with a frame between
    // each, up.
    static bool drag(const std::string &name, float dx, float dy, int steps = 8);
    static void dragAt(Vec2 from, float dx, float dy, int steps = 8);
    // Down at `from`, one move a frame along the straight line for `seconds` (one frame at least), up at `to`.
    static void dragBetween(Vec2 from, Vec2 to, float seconds);
    // Down, held for `seconds` of frames, then up.
    static bool longPress(const std::string &name, float seconds, std::string *why = nullptr);
    static void longPressAt(Vec2 point, float seconds);
    // Two fingers `radius` either side of `centre` (horizontally) move apart or together until their distance
    // is `scale` times what it was, one move of each a frame for `seconds`, then both lift. Multi-touch
    // listeners hear touchesBegan for each finger, touchesMoved with both, touchesEnded for each.
    static void pinchAt(Vec2 centre, float scale, float seconds = 0.5f, float radius = 150);
    static void pressBack();

    // The text a text widget (label, bitmap-font label, text field, button title) shows; "" otherwise.
    static std::string textOf(const Node *node);
    static std::string textOf(const std::string &name);
    // Named nodes of the running scene that are on screen and not hidden behind a solid panel, one a line, indented two
    // spaces per listed ancestor, with their kind and, for texts, what they show: `Panel [layout]`, `  title [text]
    // "庄园"`. A named container with no size of its own is listed when something below it is.
    static std::string dump();
    static std::string dump(const Node *root);
    // The same listing with each node's drawn box in design coordinates appended as ` @X,Y WxH` (a text's
    // box is that of its drawn glyphs, not its area).
    static std::string dumpBoxes();
    // Where a node draws in design coordinates: a text widget's glyphs (a button's title when it has one
    // bigger than the button), else its content rectangle. Not cut to the window.
    static Rect drawnBox(const Node *node);

    // Touch id used for the next gesture (each gesture uses a new one, like a finger lifted in between).
    static int nextTouchId();
};

} // namespace platform::testing
