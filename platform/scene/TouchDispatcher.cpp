// Touch and back-key routing. Each dispatch works on a copy of the listener list, so callbacks may add or remove
// listeners (themselves included); a removed listener is skipped from then on.
#include "platform/scene/TouchDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/scene/Node.h"

namespace platform {

namespace {
// Routes each touch from its down phase to its end, and passes on the back key. A touch's down
// phase builds a fresh, ordered list of listeners and asks them who claims it; the result is
// stored in `touches` under the finger's id, and later phases go to that stored set without asking
// again. Move, end and cancel share one routine, `phase`, and differ in the callbacks they pass
// and in whether the record is erased. The `registered_` flag on each listener ties it together:
// removal clears it, so lists already copied for a running dispatch can skip that listener.
template <typename L> struct Entry {
    std::shared_ptr<L> listener;
    int priority = 0;
    Node *node = nullptr;
    std::uint64_t order = 0;
};

// Nodes of the running scene that can be seen, in drawing order (back to front).
void collectVisible(Node *node, std::vector<Node *> &out) {
    // Returning before the children are walked hides the whole subtree, so a listener on a visible
    // child of a hidden parent is not reached.
    if (!node->isVisible()) return;
    const auto &children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by z: the loop stops at the first z >= 0 and the second
    // loop carries on from the same index. With z of -1, 0 and 2 the order is child -1, the node
    // itself, child 0, child 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectVisible(children[i].get(), out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        collectVisible(children[i].get(), out);
}
} // namespace

struct TouchDispatcher::Impl {
    std::vector<Entry<TouchListener>> singles;
    std::vector<Entry<MultiTouchListener>> multis;
    std::vector<Entry<KeyListener>> keys;
    std::uint64_t nextOrder = 0;

    // What was settled when the finger went down. The shared pointers keep the listeners alive
    // until the touch ends, even if they are unregistered meanwhile.
    struct Active {
        Touch touch;
        std::vector<std::shared_ptr<TouchListener>> claimers;
        std::vector<std::shared_ptr<MultiTouchListener>> multis;
        // True when a claimer swallowed the touch or when it began during a hold; either way the
        // all-at-once listeners get none of its phases.
        bool swallowed = false;
    };
    // Ordered by finger id, so a move hands the touches over in ascending id.
    std::map<int, Active> touches;
    std::vector<const void *> holders;

    // A listener is registered once; a node-bound one marks its node, which drops it when the node goes.
    template <typename L> void add(std::vector<Entry<L>> &list, const std::shared_ptr<L> &l, int priority, Node *node) {
        // The flag lives on the listener, not in a list, so a listener already registered cannot
        // be added again under another priority or node until it is removed.
        if (!l || l->registered_) return;
        l->registered_ = true;
        if (node) node->hasListeners_ = true;
        list.push_back({l, priority, node, nextOrder++});
    }

    template <typename L> static void erase(std::vector<Entry<L>> &list, const std::shared_ptr<L> &l) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->listener == l) {
                // Must come before the erase, which destroys the entry that `it` points to.
                // Clearing the flag also lets the listener be added again later.
                it->listener->registered_ = false;
                list.erase(it);
                return;
            }
        }
    }

    // Fixed < 0, then front-most nodes, then fixed >= 0; node-bound listeners only when their node can be seen.
    template <typename L> std::vector<std::shared_ptr<L>> ordered(const std::vector<Entry<L>> &list, Node *root) {
        std::vector<const Entry<L> *> fixed;
        // Grouped by node so that the walk over the drawn nodes can look each one up; listeners on
        // the same node keep their registration order.
        std::unordered_map<const Node *, std::vector<const Entry<L> *>> bound;
        for (auto &e : list) {
            if (e.node)
                bound[e.node].push_back(&e);
            else
                fixed.push_back(&e);
        }
        // Stable, so equal priorities stay in registration order. Priorities 5, -1, 0, -3 become
        // -3, -1, 0, 5; the bound listeners then go between -1 and 0.
        std::stable_sort(fixed.begin(), fixed.end(), [](auto *a, auto *b) { return a->priority < b->priority; });
        std::vector<std::shared_ptr<L>> out;
        auto f = fixed.begin();
        for (; f != fixed.end() && (*f)->priority < 0; ++f)
            out.push_back((*f)->listener);
        // Without a root or any bound listener the scene walk is skipped. Bound nodes are matched
        // by address against the drawn ones, so a node outside the scene simply finds no match.
        if (root && !bound.empty()) {
            const std::vector<Node *> drawn = TouchDispatcher::visibleInDrawingOrder(root);
            // Drawing order is back to front, so walking it in reverse asks the front-most node
            // first.
            for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
                auto b = bound.find(*it);
                if (b == bound.end()) continue;
                for (auto *e : b->second)
                    out.push_back(e->listener);
            }
        }
        // `f` still stands at the first priority >= 0, where the earlier loop stopped.
        for (; f != fixed.end(); ++f)
            out.push_back((*f)->listener);
        return out;
    }

    // One phase of a touch already down. All-at-once listeners hear, on a move, every unswallowed touch that is
    // down for them (so two fingers make a pinch); on an end or cancel, the touch that changed.
    void phase(int id, Vec2 p, void (*single)(TouchListener &, const Touch &),
               void (*multi)(MultiTouchListener &, const std::vector<Touch> &), bool ends) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        // Shift the old location before overwriting it, or getDelta() would be zero. A touch down
        // at (10, 10) and moved to (14, 10) gives a delta of (4, 0).
        it->second.touch.previousLocation = it->second.touch.location;
        it->second.touch.location = p;
        // A copy, because callbacks may change `touches` and its claimer lists while the loops
        // below run.
        Active active = it->second;
        // Erased before any callback runs, so activeTouches() no longer counts this finger by the
        // time its end or cancel is heard.
        if (ends) touches.erase(it);
        for (auto &l : active.claimers)
            if (l->registered_ && l->enabled) single(*l, active.touch);
        if (active.swallowed) return;
        for (auto &m : active.multis) {
            if (!m->registered_ || !m->enabled) continue;
            std::vector<Touch> list;
            if (ends) {
                list.push_back(active.touch);
            } else {
                // Reads the live map rather than the copy, so the other fingers appear at their
                // latest locations.
                for (auto &entry : touches) {
                    const Active &other = entry.second;
                    bool seen = std::find(other.multis.begin(), other.multis.end(), m) != other.multis.end();
                    if (!other.swallowed && seen) list.push_back(other.touch);
                }
            }
            multi(*m, list);
        }
    }
};

std::vector<Node *> TouchDispatcher::visibleInDrawingOrder(Node *root) {
    std::vector<Node *> out;
    if (root) collectVisible(root, out);
    return out;
}

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}
TouchDispatcher::~TouchDispatcher() { removeAll(); }

// Fixed-priority listeners are stored with a null node, which is how `ordered` and `backKey` tell
// them from bound ones.
void TouchDispatcher::addListener(const std::shared_ptr<TouchListener> &l, int fixedPriority) {
    impl_->add(impl_->singles, l, fixedPriority, nullptr);
}

// A null node registers nothing. The priority of 0 plays no part in touch order, which follows the
// drawing; it matters only for the back key.
void TouchDispatcher::addListener(const std::shared_ptr<TouchListener> &l, Node *node) {
    if (node) impl_->add(impl_->singles, l, 0, node);
}

void TouchDispatcher::addListener(const std::shared_ptr<MultiTouchListener> &l, int fixedPriority) {
    impl_->add(impl_->multis, l, fixedPriority, nullptr);
}

void TouchDispatcher::addListener(const std::shared_ptr<MultiTouchListener> &l, Node *node) {
    if (node) impl_->add(impl_->multis, l, 0, node);
}

void TouchDispatcher::addListener(const std::shared_ptr<KeyListener> &l, int fixedPriority) {
    impl_->add(impl_->keys, l, fixedPriority, nullptr);
}

void TouchDispatcher::addListener(const std::shared_ptr<KeyListener> &l, Node *node) {
    if (node) impl_->add(impl_->keys, l, 0, node);
}

void TouchDispatcher::removeListener(const std::shared_ptr<TouchListener> &l) { Impl::erase(impl_->singles, l); }
void TouchDispatcher::removeListener(const std::shared_ptr<MultiTouchListener> &l) { Impl::erase(impl_->multis, l); }
void TouchDispatcher::removeListener(const std::shared_ptr<KeyListener> &l) { Impl::erase(impl_->keys, l); }

// Compares addresses without using the node. Touches in progress keep their pointers to the
// dropped listeners, but the cleared flag makes `phase` pass them over.
void TouchDispatcher::removeListenersForNode(const Node *node) {
    auto drop = [node](auto &list) {
        for (auto it = list.begin(); it != list.end();) {
            if (it->node == node) {
                it->listener->registered_ = false;
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(impl_->singles);
    drop(impl_->multis);
    drop(impl_->keys);
}

void TouchDispatcher::removeAll() {
    // Listeners may outlive the dispatcher, so their flags are cleared to let them be registered
    // again.
    for (auto &e : impl_->singles)
        e.listener->registered_ = false;
    for (auto &e : impl_->multis)
        e.listener->registered_ = false;
    for (auto &e : impl_->keys)
        e.listener->registered_ = false;
    impl_->singles.clear();
    impl_->multis.clear();
    impl_->keys.clear();
    // Touches in progress are dropped without a cancel callback; later phases for those ids find
    // no record and are ignored.
    impl_->touches.clear();
    impl_->holders.clear();
    root_ = nullptr;
}

void TouchDispatcher::touchBegan(int id, Vec2 p) {
    // A second "down" for a finger already down means its end was lost: cancel the old one first.
    if (impl_->touches.count(id)) touchCancelled(id, p);
    Impl::Active active;
    active.touch = Touch{id, p, p, p};
    // The held touch is still recorded, with no claimers and marked swallowed. Its later phases
    // therefore reach nobody, even if the hold is released while the finger is down.
    if (holdsTouches()) {
        active.swallowed = true;
        impl_->touches[id] = active;
        return;
    }
    for (auto &l : impl_->ordered(impl_->singles, root_)) {
        // Checked at each turn because an earlier callback may have removed or disabled this
        // listener. One without onTouchBegan cannot claim, so it gets no later phases.
        if (!l->registered_ || !l->enabled || !l->onTouchBegan) continue;
        if (!l->onTouchBegan(active.touch)) continue;
        active.claimers.push_back(l);
        // Claimers that do not swallow let the search go on, so one touch can have several
        // claimers, each hearing its later phases.
        if (l->swallow) {
            active.swallowed = true;
            break;
        }
    }
    if (!active.swallowed) {
        for (auto &m : impl_->ordered(impl_->multis, root_))
            if (m->registered_ && m->enabled) active.multis.push_back(m);
    }
    // Stored only after the claims are settled, but before the all-at-once callbacks, which can
    // then already find the touch.
    impl_->touches[id] = active;
    if (active.swallowed) return;
    std::vector<Touch> list{active.touch};
    for (auto &m : active.multis)
        if (m->registered_ && m->onTouchesBegan) m->onTouchesBegan(list);
}

void TouchDispatcher::touchMoved(int id, Vec2 p) {
    impl_->phase(
        id, p,
        [](TouchListener &l, const Touch &t) {
            if (l.onTouchMoved) l.onTouchMoved(t);
        },
        [](MultiTouchListener &m, const std::vector<Touch> &t) {
            if (m.onTouchesMoved) m.onTouchesMoved(t);
        },
        false);
}

void TouchDispatcher::touchEnded(int id, Vec2 p) {
    impl_->phase(
        id, p,
        [](TouchListener &l, const Touch &t) {
            if (l.onTouchEnded) l.onTouchEnded(t);
        },
        [](MultiTouchListener &m, const std::vector<Touch> &t) {
            if (m.onTouchesEnded) m.onTouchesEnded(t);
        },
        true);
}

void TouchDispatcher::touchCancelled(int id, Vec2 p) {
    impl_->phase(
        id, p,
        [](TouchListener &l, const Touch &t) {
            if (l.onTouchCancelled) l.onTouchCancelled(t);
        },
        [](MultiTouchListener &m, const std::vector<Touch> &t) {
            if (m.onTouchesCancelled) m.onTouchesCancelled(t);
        },
        true);
}

void TouchDispatcher::cancelClaim(const std::shared_ptr<TouchListener> &l, int touchId) {
    auto it = impl_->touches.find(touchId);
    if (it == impl_->touches.end()) return;
    auto &claimers = it->second.claimers;
    auto c = std::find(claimers.begin(), claimers.end(), l);
    if (c == claimers.end()) return;
    // Taken out before the callback, so a repeated cancelClaim from inside it finds nothing.
    // `swallowed` is left as it was: giving up a claim does not open the touch to other listeners.
    claimers.erase(c);
    // Copied because the callback may end the touch and so destroy the record.
    Touch touch = it->second.touch;
    if (l->registered_ && l->onTouchCancelled) l->onTouchCancelled(touch);
}

// Order is by priority alone, bound listeners counting as 0, with ties in registration order.
// Unlike touches, a hidden node's listener still hears the key as long as the node is running.
void TouchDispatcher::backKey() {
    // Every listener hears the key; node-bound ones only while their node is on stage.
    std::vector<const Entry<KeyListener> *> sorted;
    for (auto &e : impl_->keys)
        sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto *a, auto *b) { return a->priority < b->priority; });
    // Shared pointers are collected before any callback runs, since a callback that changes `keys`
    // could invalidate the entry pointers in `sorted`.
    std::vector<std::shared_ptr<KeyListener>> targets;
    for (auto *e : sorted)
        if (!e->node || e->node->isRunning()) targets.push_back(e->listener);
    for (auto &l : targets)
        if (l->registered_ && l->enabled && l->onBackReleased) l->onBackReleased();
}

std::size_t TouchDispatcher::activeTouches() const { return impl_->touches.size(); }

void TouchDispatcher::holdTouches(const void *owner) {
    auto &h = impl_->holders;
    // Owners are kept as distinct addresses, not as a count, so one release undoes any number of
    // holds by the same owner. A null owner is ignored.
    if (owner && std::find(h.begin(), h.end(), owner) == h.end()) h.push_back(owner);
}

void TouchDispatcher::releaseTouches(const void *owner) {
    auto &h = impl_->holders;
    h.erase(std::remove(h.begin(), h.end(), owner), h.end());
}

bool TouchDispatcher::holdsTouches() const { return !impl_->holders.empty(); }

} // namespace platform
