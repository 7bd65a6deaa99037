// Touch handling, layout rules and cloning shared by every widget.
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ClippingNode.h"
#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

// Follows a press from touch down to release, places children by their layout rules and copies
// node trees. The dispatcher reaches touchBegan, touchMoved, touchEnded and touchCancelled through
// a listener registered only while the widget runs and takes touches. Unless a list has taken
// over, they update the pressed look, then call handleOwnTouch, the callback and propagate, in
// that order. A ScrollView can claim the drag through cancelTouchByAncestor; from then on the
// widget only forwards events to it. Layout flows from parent to child, starting in
// setContentSize.
Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

Widget::~Widget() {
    // The listener's lambdas hold a raw `this`, so it must not stay registered after the widget is
    // gone.
    if (listener_ && listener_->isRegistered()) Director::getInstance()->getEventDispatcher().removeListener(listener_);
}

void Widget::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    updateListener();
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->swallow = on;
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    setBright(on);
}

void Widget::onEnter() {
    Node::onEnter();
    // updateListener asks isRunning(), so it comes after the base class has entered.
    updateListener();
}

void Widget::onExit() {
    if (listener_ && listener_->isRegistered()) Director::getInstance()->getEventDispatcher().removeListener(listener_);
    // Drops a press still under way, so the widget does not come back looking pressed. With
    // inTouch_ false, a late move or end returns at once.
    if (inTouch_) {
        inTouch_ = false;
        highlighted_ = false;
        onPressStateChanged(false);
    }
    Node::onExit();
}

// A listener exists only while the widget is on stage and takes touches, so off-stage rows cost nothing.
void Widget::updateListener() {
    TouchDispatcher &input = Director::getInstance()->getEventDispatcher();
    bool want = touchEnabled_ && isRunning();
    if (!want) {
        if (listener_ && listener_->isRegistered()) input.removeListener(listener_);
        return;
    }
    // Built once and kept, so entering the stage again only registers it anew.
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->onTouchBegan = [this](const Touch &t) { return touchBegan(t.location); };
        listener_->onTouchMoved = [this](const Touch &t) { touchMoved(t.location); };
        listener_->onTouchEnded = [this](const Touch &t) { touchEnded(t.location); };
        listener_->onTouchCancelled = [this](const Touch &t) { touchCancelled(t.location); };
    }
    // setSwallowTouches may have run before there was a listener, so the flag is copied here.
    listener_->swallow = swallow_;
    if (!listener_->isRegistered()) input.addListener(listener_, this);
}

// A hidden ancestor hides the widget too. The point must also lie inside each clipping ancestor,
// so a row scrolled out of its list's frame takes no touch there.
bool Widget::hitTestWorld(Vec2 world) const {
    for (const Node *n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!hitTest(world)) return false;
    for (const Node *n = getParent(); n; n = n->getParent()) {
        if (auto *w = dynamic_cast<const Widget *>(n)) {
            if (w->clipsChildren() && !w->hitTest(world)) return false;
        } else if (auto *c = dynamic_cast<const ClippingNode *>(n)) {
            if (!c->showsWorldPoint(world)) return false;
        }
    }
    return true;
}

bool Widget::touchBegan(Vec2 world) {
    if (!enabled_ || !touchEnabled_ || !hitTestWorld(world)) return false;
    // Callbacks may remove this widget from its parent; `keep` holds it alive until the method
    // returns. The other touch methods do the same.
    NodePtr keep = self();
    inTouch_ = true;
    // Forgets a takeover left from the previous press, which would otherwise silence this one.
    takenOver_ = false;
    takenBy_.reset();
    touchBegan_ = touchMoved_ = touchEnded_ = world;
    highlighted_ = true;
    onPressStateChanged(true);
    handleOwnTouch(TouchPhase::Began, world);
    dispatchTouch(TouchPhase::Began);
    propagate(TouchPhase::Began, world);
    return true;
}

void Widget::touchMoved(Vec2 world) {
    if (!inTouch_) return;
    NodePtr keep = self();
    touchMoved_ = world;
    if (takenOver_) {
        propagate(TouchPhase::Moved, world);
        return;
    }
    bool inside = hitTestWorld(world);
    // Tells of a change only when the finger crosses the edge; sliding back in lights the widget
    // up again.
    if (inside != highlighted_) {
        highlighted_ = inside;
        onPressStateChanged(inside);
    }
    handleOwnTouch(TouchPhase::Moved, world);
    dispatchTouch(TouchPhase::Moved);
    propagate(TouchPhase::Moved, world);
}

void Widget::touchEnded(Vec2 world) {
    if (!inTouch_) return;
    NodePtr keep = self();
    // Cleared before any callback runs, so a callback that takes the widget off stage or lets a
    // list claim the touch finds no press to end again.
    inTouch_ = false;
    touchEnded_ = world;
    if (takenOver_) {
        propagate(TouchPhase::Ended, world);
        return;
    }
    bool inside = hitTestWorld(world);
    if (highlighted_) {
        highlighted_ = false;
        onPressStateChanged(false);
    }
    // Lifting the finger outside counts as Cancelled for the widget, but the list above still gets
    // Ended, since for it the finger did lift.
    handleOwnTouch(inside ? TouchPhase::Ended : TouchPhase::Cancelled, world);
    dispatchTouch(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
    propagate(TouchPhase::Ended, world);
}

void Widget::touchCancelled(Vec2 world) {
    if (!inTouch_) return;
    NodePtr keep = self();
    inTouch_ = false;
    touchEnded_ = world;
    // A takeover has already sent Cancelled, so it is not sent a second time; only the list still
    // hears of it.
    bool wasTaken = takenOver_;
    if (highlighted_) {
        highlighted_ = false;
        onPressStateChanged(false);
    }
    if (!wasTaken) {
        handleOwnTouch(TouchPhase::Cancelled, world);
        dispatchTouch(TouchPhase::Cancelled);
    }
    propagate(TouchPhase::Cancelled, world);
}

// inTouch_ stays true, so later moves still arrive here and are passed to the list. A second claim
// on the same press is ignored.
void Widget::cancelTouchByAncestor(ScrollView *by) {
    if (!inTouch_ || takenOver_) return;
    NodePtr keep = self();
    takenOver_ = true;
    takenBy_ = std::dynamic_pointer_cast<Widget>(by->self());
    if (highlighted_) {
        highlighted_ = false;
        onPressStateChanged(false);
    }
    handleOwnTouch(TouchPhase::Cancelled, touchMoved_);
    dispatchTouch(TouchPhase::Cancelled);
}

void Widget::dispatchTouch(TouchPhase phase) {
    if (touchCallback_) {
        TouchCallback cb = touchCallback_; // the callback may replace itself
        cb(this, phase);
    }
}

ScrollView *Widget::scrollingAncestor() const {
    for (Node *n = getParent(); n; n = n->getParent())
        if (auto *sv = dynamic_cast<ScrollView *>(n)) return sv;
    return nullptr;
}

// Once a list has taken the drag over it keeps getting it, even if the row stops passing touches on.
void Widget::propagate(TouchPhase phase, Vec2 world) {
    if (takenOver_) {
        // takenBy_ does not keep the list alive; if it has gone, the event is dropped.
        if (auto by = takenBy_.lock()) static_cast<Widget *>(by.get())->interceptTouch(phase, this, world);
        return;
    }
    if (!propagate_) return;
    if (ScrollView *sv = scrollingAncestor()) static_cast<Widget *>(sv)->interceptTouch(phase, this, world);
}

void Widget::interceptTouch(TouchPhase, Widget *, Vec2) {}

// --- layout ---

void Widget::setContentSize(const Size &s) {
    Node::setContentSize(s);
    onSizeChanged();
    doLayout();
}

void Widget::doLayout() {
    const Size parent = getContentSize();
    for (const NodePtr &child : getChildren()) {
        auto *w = dynamic_cast<Widget *>(child.get());
        // Children that are not widgets are skipped along with all below them.
        if (!w) continue;
        const LayoutRules &r = w->rules_;
        if (!r.empty()) {
            Size size = w->getContentSize();
            if (r.percentWidth) size.width = parent.width * *r.percentWidth;
            if (r.percentHeight) size.height = parent.height * *r.percentHeight;
            // Two opposite edges override a percentage: in a parent 400 wide, left 20 and right 30
            // give 350. Edges that leave no room give 0, not a negative size.
            if (r.left && r.right) size.width = std::max(0.f, parent.width - *r.left - *r.right);
            if (r.top && r.bottom) size.height = std::max(0.f, parent.height - *r.top - *r.bottom);
            if (!(size == w->getContentSize())) {
                // Calls the Node version because Widget::setContentSize would lay out the child's
                // subtree, which the doLayout call below does anyway.
                w->Node::setContentSize(size);
                w->onSizeChanged();
            }
            Vec2 pos = w->getPosition();
            Vec2 a = w->getAnchorPoint();
            float sw = size.width * std::abs(w->getScaleX());
            float sh = size.height * std::abs(w->getScaleY());
            if (r.percentX) pos.x = parent.width * *r.percentX;
            if (r.percentY) pos.y = parent.height * *r.percentY;
            // An edge beats percentX, and left beats right. Parent 400, right 10, width 100, scale
            // 1 and anchor 0.5 give x = 400 - 10 - 50 = 340.
            if (r.left)
                pos.x = *r.left + a.x * sw;
            else if (r.right)
                pos.x = parent.width - *r.right - (1 - a.x) * sw;
            if (r.bottom)
                pos.y = *r.bottom + a.y * sh;
            else if (r.top)
                pos.y = parent.height - *r.top - (1 - a.y) * sh;
            w->setPosition(pos);
        }
        // Runs even for a child without rules, since its own children may have some.
        w->doLayout();
    }
}

// --- cloning ---

void copyNodeProperties(const Node &from, Node &to) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setLocalZOrder(from.getLocalZOrder());
    to.setAnchorPoint(from.getAnchorPoint());
    // The qualified call skips Widget's override, so copying the size sets off no layout.
    to.Node::setContentSize(from.getContentSize());
    to.setPosition(from.getPosition());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setRotation(from.getRotation());
    to.setVisible(from.isVisible());
    to.setOpacity(from.getOpacity());
    to.setColor(from.getColor());
    to.setUserData(from.getUserData());
}

std::shared_ptr<Widget> Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copySpecialProperties(const Widget &) {}

void Widget::copyClonedChildren(const Widget &from) {
    for (const NodePtr &child : from.getChildren())
        addChild(cloneNode(*child), child->getLocalZOrder());
}

NodePtr Widget::clone() const {
    std::shared_ptr<Widget> w = createCloneInstance();
    copyNodeProperties(*this, *w);
    // The fields are set directly, as the clone is not on stage yet; onEnter registers its
    // listener later. touchCallback_ is not among the fields copied here.
    w->touchEnabled_ = touchEnabled_;
    w->swallow_ = swallow_;
    w->propagate_ = propagate_;
    w->enabled_ = enabled_;
    w->bright_ = bright_;
    w->rules_ = rules_;
    w->copySpecialProperties(*this);
    // Children come last, after the clone has its own size and properties.
    w->copyClonedChildren(*this);
    return w;
}

NodePtr cloneNode(const Node &node) {
    if (auto *w = dynamic_cast<const Widget *>(&node)) return w->clone();
    // A node that is not a Widget is copied as a plain Node with the common properties and its
    // children.
    NodePtr n = Node::create();
    copyNodeProperties(node, *n);
    for (const NodePtr &child : node.getChildren())
        n->addChild(cloneNode(*child), child->getLocalZOrder());
    return n;
}

// Searches depth first, starting with root itself, so among equal names the first in child order
// wins.
Node *seekByName(Node *root, const std::string &name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (const NodePtr &child : root->getChildren())
        if (Node *found = seekByName(child.get(), name)) return found;
    return nullptr;
}

} // namespace platform::ui
