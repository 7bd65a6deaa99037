// The scene graph node: tree upkeep, placement maths, lifecycle, and its share of the scheduler.
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/Action.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Director.h"

namespace platform {

namespace {
// Maintains a tree of nodes in drawing order and derives placement, opacity and pausing from it.
// Parents own children through shared pointers, while the link upwards is a raw pointer that is
// cleared on removal and destruction. Entering and leaving the stage travels down the tree, and
// each node then tells the shared scheduler whether its actions and timers may run. Drawing also
// goes down, multiplying each node's transform onto its parent's, whereas world placement and
// opacity are worked out by walking up the parents on each call.
Scheduler &scheduler() { return Director::getInstance()->getScheduler(); }
} // namespace

Node::Node() = default;

Node::~Node() {
    // A child may outlive its parent through another shared pointer, so its raw link upwards must
    // not be left dangling.
    for (auto &child : children_)
        child->parent_ = nullptr;
    Director *director = Director::getInstance();
    if (hasListeners_) director->getEventDispatcher().removeListenersForNode(this);
    // The scheduler knows this node by raw pointer, and the update callback captures it too, so
    // its entries must go before the memory does.
    director->getScheduler().unscheduleAllForTarget(this);
}

// --- tree ---

void Node::addChild(const NodePtr &child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(const NodePtr &child, int localZOrder, int tag) {
    // Set before the child is inserted, so its onEnter() can already read the tag.
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(const NodePtr &child, int localZOrder, const std::string &name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(const NodePtr &child, int localZOrder) {
    if (!child || child.get() == this) return;
    if (child->parent_) {
        log(LogLevel::Warn, "scene: node \"%s\" already has a parent; not added again", child->name_.c_str());
        return;
    }
    insertChild(child, localZOrder);
    // The child is already linked in, so its onEnter() can reach the parent. Under a parent that
    // is off stage it waits for that parent's own onEnter().
    if (running_) {
        child->onEnter();
        if (!Director::getInstance()->isInTransition()) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(const NodePtr &child, int z) {
    child->parent_ = this;
    child->localZOrder_ = z;
    child->arrival_ = nextArrival_++;
    // upper_bound lands after equal values: adding z 0 to siblings with z 0, 0, 1 inserts at index
    // 2, before the 1.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int zz, const NodePtr &n) { return zz < n->localZOrder_; });
    children_.insert(pos, child);
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    if (!parent_) return;
    auto &siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const NodePtr &n) { return n.get() == this; });
    if (it == siblings.end()) return;
    // Erasing the entry could drop the last owner and destroy this node in the middle of the call.
    NodePtr keep = *it;
    siblings.erase(it);
    // A fresh arrival number makes the moved node the newest among siblings of its new z, so it is
    // drawn after them.
    arrival_ = parent_->nextArrival_++;
    // Keeps the first-added-first-drawn order among equal z.
    auto pos = std::upper_bound(siblings.begin(), siblings.end(), keep.get(), [](const Node *a, const NodePtr &b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_ : a->arrival_ < b->arrival_;
    });
    siblings.insert(pos, keep);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node *child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [child](const NodePtr &n) { return n.get() == child; });
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Holds the child alive through its exit hooks and the erase. The parent link is cleared last,
    // so onExit() and cleanup() can still reach the parent.
    NodePtr keep = children_[index];
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    // onExit may have changed the children; find the node again.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
}

void Node::removeAllChildren(bool cleanup) {
    // Works on a copy because exit hooks may change the list; the parent check passes over
    // children that have already been removed or moved.
    std::vector<NodePtr> old = children_;
    for (auto &child : old) {
        if (child->parent_ == this) removeChild(child.get(), cleanup);
    }
}

// An unknown name yields null, which removeChild() ignores.
void Node::removeChildByName(const std::string &name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

Node *Node::getChildByName(const std::string &name) const {
    for (auto &child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

Node *Node::getChildByTag(int tag) const {
    for (auto &child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

Node *Node::findByName(const std::string &name) const {
    for (auto &child : children_) {
        if (child->name_ == name) return child.get();
        if (Node *found = child->findByName(name)) return found;
    }
    return nullptr;
}

// --- placement ---

std::uint8_t Node::getDisplayedOpacity() const {
    float o = opacity_ / 255.0f;
    for (const Node *p = parent_; p; p = p->parent_)
        o *= p->opacity_ / 255.0f;
    // Rounds once, after the whole product, so errors do not build up with depth: 128 under a
    // parent of 128 gives 64.
    return static_cast<std::uint8_t>(std::lround(o * 255.0f));
}

Transform Node::nodeToParentTransform() const {
    // translate(position) * rotate * scale * translate(-anchor in points)
    float ax = anchor_.x * contentSize_.width;
    float ay = anchor_.y * contentSize_.height;
    float c = 1, s = 0;
    if (rotation_ != 0) {
        double r = rotation_ * M_PI / 180.0;
        c = static_cast<float>(std::cos(r));
        s = static_cast<float>(std::sin(r));
    }
    Transform t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // Chooses the shift that lands the anchor on the position. With size 100x50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the anchor is (50, 25) and the shift is (100, 50), so
    // (50, 25) maps to (200, 100).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Transform Node::worldTransform() const {
    Transform t = nodeToParentTransform();
    // Each parent's map is multiplied on the left, so it applies after the maps of the nodes below
    // it.
    for (const Node *p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return worldTransform().apply(local); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldTransform().inverse().apply(world); }

// The position is already in the parent's space, so this node's own transform must not be applied
// to it.
Vec2 Node::getWorldPosition() const { return parent_ ? parent_->convertToWorldSpace(position_) : position_; }

Rect Node::boundingBox() const {
    return nodeToParentTransform().mapRect(Rect{0, 0, contentSize_.width, contentSize_.height});
}

bool Node::hitTest(Vec2 world) const {
    Transform t = worldTransform();
    // A zero scale here or in a parent leaves no area to hit. Without this test inverse() would
    // return the identity and the world point would be compared as if it were local.
    if (t.a * t.d - t.b * t.c == 0) return false;
    return Rect{0, 0, contentSize_.width, contentSize_.height}.contains(t.inverse().apply(world));
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their hooks enters at once through
    // addChild(); the running check below then keeps it from entering twice.
    running_ = true;
    std::vector<NodePtr> kids = children_;
    for (auto &child : kids)
        if (child->parent_ == this && !child->running_) child->onEnter();
    syncPaused();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<NodePtr> kids = children_;
    for (auto &child : kids)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Children leave first, while this node still counts as running; the copy lets their hooks
    // change the list.
    std::vector<NodePtr> kids = children_;
    for (auto &child : kids)
        if (child->parent_ == this && child->running_) child->onExit();
    running_ = false;
    syncPaused();
}

void Node::cleanup() {
    // Leaving the stage only pauses these entries; this drops them, so a node that returns later
    // starts with none.
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto &child : children_)
        child->cleanup();
}

void Node::syncPaused() {
    // Being on stage and being paused are separate conditions. Calling resume() off stage only
    // clears the flag, and a paused node that leaves and returns stays frozen.
    if (!running_ || paused_)
        scheduler().pauseTarget(this);
    else
        scheduler().resumeTarget(this);
}

void Node::pause() {
    paused_ = true;
    syncPaused();
}

void Node::resume() {
    paused_ = false;
    syncPaused();
}

// --- actions ---

ActionPtr Node::runAction(const ActionPtr &action) {
    // Uses the same condition as syncPaused(), so an action given to a node before it is added
    // waits for onEnter().
    if (action) scheduler().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAction(const ActionPtr &action) {
    // The target check keeps a caller from stopping, through this node, an action that runs on
    // another.
    if (action && action->getTarget() == this) scheduler().removeAction(action.get());
}

void Node::stopActionByTag(int tag) { scheduler().removeActionByTag(tag, this); }

void Node::stopAllActions() { scheduler().removeAllActionsFromTarget(this); }

ActionPtr Node::getActionByTag(int tag) const { return scheduler().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return scheduler().numberOfRunningActions(this); }

// --- timers ---

void Node::schedule(TimerCallback fn, float interval, unsigned repeat, float delay, const std::string &key) {
    scheduler().schedule(std::move(fn), this, interval, repeat, delay, !running_ || paused_, key);
}

void Node::schedule(TimerCallback fn, float interval, const std::string &key) {
    schedule(std::move(fn), interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(TimerCallback fn, const std::string &key) { schedule(std::move(fn), 0, REPEAT_FOREVER, 0, key); }

void Node::scheduleOnce(TimerCallback fn, float delay, const std::string &key) {
    // A repeat of 0 means a single call, since the count is repeat + 1.
    schedule(std::move(fn), 0, 0, delay, key);
}

void Node::unschedule(const std::string &key) { scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string &key) const { return scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleTimersAndUpdate(this); }

void Node::scheduleUpdate() {
    // Calls the virtual update(), so a subclass only overrides that; the destructor's unscheduling
    // keeps the captured pointer from being used afterwards.
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, !running_ || paused_);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

// --- drawing ---

void Node::draw(Canvas &, const Transform &) {}

void Node::visit(Canvas &canvas) { visit(canvas, Transform{}); }

void Node::visit(Canvas &canvas, const Transform &parentWorld) {
    if (!visible_) return;
    Transform world = parentWorld * nodeToParentTransform();
    visitBody(canvas, world);
}

void Node::visitBody(Canvas &canvas, const Transform &world) {
    visitChildren(canvas, world, true);
    draw(canvas, world);
    visitChildren(canvas, world, false);
}

void Node::visitChildren(Canvas &canvas, const Transform &world, bool behind) {
    // Goes by index and reads the size on each turn, so a child added while drawing leaves no
    // stale iterator behind.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node *child = children_[i].get();
        // With `behind` true a child of z -1 is drawn and one of z 0 is left for the second pass,
        // over the node's own drawing.
        if ((child->localZOrder_ < 0) != behind) continue;
        child->visit(canvas, world);
    }
}

void Node::collectStencil(std::vector<std::vector<Vec2>> &out, const Transform &parentWorld) const {
    if (!visible_) return;
    Transform world = parentWorld * nodeToParentTransform();
    // A plain node adds no outline of its own, only its place: children receive `world` as their
    // parent's map and apply their own transforms to it.
    for (auto &child : children_)
        child->collectStencil(out, world);
}

} // namespace platform
