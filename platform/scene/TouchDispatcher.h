// Routes touches and the back key to listeners, the way a player's finger should reach the front-most thing:
//  1. single-touch listeners: fixed priority < 0 first (lowest first), then listeners bound to nodes
//     (front-most node first; only while the node is in the running scene with it and its ancestors visible),
//     then fixed priority >= 0. A listener claims a touch by returning true from onTouchBegan and then gets its
//     moved/ended/cancelled; a claiming listener with `swallow` stops the touch there.
//  2. all-at-once listeners get every touch that no single-touch listener swallowed; a move hands them all the
//     fingers that are down for them, so two fingers make a pinch.
// A listener that is not `enabled` hears nothing, whatever the phase.
// While anything holds touches back (a popup that has just opened), a new touch reaches no listener at all and
// none of its later phases do either; touches already down go on as before.
// Listeners may be added or removed from inside a callback. A node's listeners go away with the node.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Geometry.h"

namespace platform {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;         // design coordinates
    Vec2 startLocation;    // where the finger went down
    Vec2 previousLocation; // the location before the last move

    Vec2 getLocation() const { return location; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

class TouchListener {
  public:
    std::function<bool(const Touch &)> onTouchBegan;
    std::function<void(const Touch &)> onTouchMoved;
    std::function<void(const Touch &)> onTouchEnded;
    std::function<void(const Touch &)> onTouchCancelled;
    bool swallow = false;
    bool enabled = true;

    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }
    bool isRegistered() const { return registered_; }

  private:
    friend class TouchDispatcher;
    bool registered_ = false;
};

class MultiTouchListener {
  public:
    std::function<void(const std::vector<Touch> &)> onTouchesBegan;
    std::function<void(const std::vector<Touch> &)> onTouchesMoved;
    std::function<void(const std::vector<Touch> &)> onTouchesEnded;
    std::function<void(const std::vector<Touch> &)> onTouchesCancelled;
    bool enabled = true;

    static std::shared_ptr<MultiTouchListener> create() { return std::make_shared<MultiTouchListener>(); }
    bool isRegistered() const { return registered_; }

  private:
    friend class TouchDispatcher;
    bool registered_ = false;
};

// The back key (Escape on the desktop), delivered when released.
class KeyListener {
  public:
    std::function<void()> onBackReleased;
    bool enabled = true;

    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
    bool isRegistered() const { return registered_; }

  private:
    friend class TouchDispatcher;
    bool registered_ = false;
};

class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher &) = delete;
    TouchDispatcher &operator=(const TouchDispatcher &) = delete;

    // A listener is registered once; adding it again is ignored.
    void addListener(const std::shared_ptr<TouchListener> &l, int fixedPriority);
    void addListener(const std::shared_ptr<TouchListener> &l, Node *node);
    void addListener(const std::shared_ptr<MultiTouchListener> &l, int fixedPriority);
    void addListener(const std::shared_ptr<MultiTouchListener> &l, Node *node);
    void addListener(const std::shared_ptr<KeyListener> &l, int fixedPriority);
    void addListener(const std::shared_ptr<KeyListener> &l, Node *node);
    void removeListener(const std::shared_ptr<TouchListener> &l);
    void removeListener(const std::shared_ptr<MultiTouchListener> &l);
    void removeListener(const std::shared_ptr<KeyListener> &l);
    void removeListenersForNode(const Node *node);
    void removeAll();

    // The scene whose graph orders node-bound listeners (the Director sets it).
    void setRoot(Node *root) { root_ = root; }

    // Entry points for the backends (through the Director) and tests; points in design coordinates.
    void touchBegan(int id, Vec2 p);
    void touchMoved(int id, Vec2 p);
    void touchEnded(int id, Vec2 p);
    void touchCancelled(int id, Vec2 p);
    void backKey();
    // Touches currently down.
    std::size_t activeTouches() const;

    // Holds new touches back until every owner that asked has let go; asking twice counts once.
    void holdTouches(const void *owner);
    void releaseTouches(const void *owner);
    bool holdsTouches() const;

    // The visible nodes of a subtree in drawing order, back to front: the order in which node-bound listeners
    // are asked, front-most first (what a finger can reach is decided the same way by platform/testing).
    static std::vector<Node *> visibleInDrawingOrder(Node *root);

    // A listener that has claimed the touch gives it up: it gets onTouchCancelled and no more phases.
    void cancelClaim(const std::shared_ptr<TouchListener> &l, int touchId);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Node *root_ = nullptr;
};

} // namespace platform
