// Scrolling views: the inner container, dragging, take-over of a row's drag, timed scrolls.
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

// Shows a window onto an inner Layout that is kept at least as large as the view and is moved
// beneath it. Callers' children go into that inner container, so moving it moves them all. Own
// touches and touches passed on by children both end in drag; drags, wheel steps, jumps and timed
// scrolls all limit their result with clamp. Positions are those of the container's lower left
// corner with y upwards, so y = 0 shows the bottom and view height minus inner height shows the
// top. A timed scroll is state that update advances while autoScrolling_ is set.
ScrollView::ScrollView() {
    setClippingEnabled(true);
    setTouchEnabled(true);
    initInner();
}

std::shared_ptr<ScrollView> ScrollView::create() { return std::make_shared<ScrollView>(); }

void ScrollView::initInner() {
    inner_ = Layout::create();
    // Node's version is named because this class's addChild forwards to inner_, which would make
    // the container its own child.
    Node::addChild(inner_);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // inner_ is null until initInner has run.
    if (!inner_) return;
    Size s = inner_->getContentSize();
    // The container only grows here; when the view shrinks it keeps its size, and the call below
    // brings the position back into range.
    s.width = std::max(s.width, getContentSize().width);
    s.height = std::max(s.height, getContentSize().height);
    inner_->Node::setContentSize(s);
    setInnerContainerPosition(inner_->getPosition());
}

void ScrollView::setInnerContainerSize(const Size &size) {
    Size view = getContentSize();
    // Measured before the resize, while the old height is still known. With a view 100 high and an
    // inner height of 300 at y = -150, this is -50; growing to 400 gives y = 100 - 400 + 50 =
    // -250, still 50 below the top.
    float fromTop = view.height - (inner_->getPositionY() + inner_->getContentSize().height);
    Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    inner_->setContentSize(s);
    // Keep the same distance from the top, so growing a list does not move what the player sees.
    setInnerContainerPosition({inner_->getPositionX(), view.height - s.height - fromTop});
}

const Size &ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

Vec2 ScrollView::clamp(Vec2 p) const {
    Size view = getContentSize();
    Size in = inner_->getContentSize();
    // A view 100 high over 300 of content allows y from -200 (top) to 0 (bottom). The min with 0
    // keeps the lower bound from passing the upper one when the content is smaller than the view.
    float minX = std::min(0.f, view.width - in.width), minY = std::min(0.f, view.height - in.height);
    if (direction_ == ScrollDirection::Vertical) p.x = 0;
    // A horizontal view has no vertical travel and stays at the top of its content.
    if (direction_ == ScrollDirection::Horizontal) p.y = view.height - in.height;
    p.x = std::clamp(p.x, minX, 0.f);
    p.y = std::clamp(p.y, minY, 0.f);
    return p;
}

void ScrollView::setInnerContainerPosition(Vec2 p) { inner_->setPosition(clamp(p)); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// Positive notches move towards the top, or towards the left in a horizontal view. The result is
// false when the content could not move, as at the end of its range.
bool ScrollView::scrollByWheel(float notches) {
    const Vec2 from = inner_->getPosition();
    Vec2 to = from;
    if (direction_ == ScrollDirection::Horizontal)
        to.x += notches * kWheelStep;
    else
        to.y -= notches * kWheelStep;
    // A running timed scroll would otherwise overwrite this step at the next update.
    autoScrolling_ = false;
    setInnerContainerPosition(to);
    return inner_->getPosition().x != from.x || inner_->getPosition().y != from.y;
}

namespace {
// A node is tested before its children, so a view nested in another replaces the outer one. A
// hidden node rules out its whole subtree.
void findUnder(Node *node, Vec2 world, ScrollView *&found) {
    if (!node || !node->isVisible()) return;
    if (auto *view = dynamic_cast<ScrollView *>(node); view && view->hitTestWorld(world)) found = view;
    // Later children draw over earlier ones: the last hit is the one in front.
    for (const NodePtr &child : node->getChildren())
        findUnder(child.get(), world, found);
}
} // namespace

ScrollView *ScrollView::under(Node *root, Vec2 world) {
    ScrollView *found = nullptr;
    findUnder(root, world, found);
    return found;
}

// Like the other jumps, it ends a timed scroll first, or the next update would pull the content
// back onto the old path.
void ScrollView::jumpToTop() {
    autoScrolling_ = false;
    setInnerContainerPosition({inner_->getPositionX(), getContentSize().height - inner_->getContentSize().height});
}

void ScrollView::jumpToBottom() {
    autoScrolling_ = false;
    setInnerContainerPosition({inner_->getPositionX(), 0});
}

void ScrollView::jumpToLeft() {
    autoScrolling_ = false;
    setInnerContainerPosition({0, inner_->getPositionY()});
}

void ScrollView::jumpToRight() {
    autoScrolling_ = false;
    setInnerContainerPosition({getContentSize().width - inner_->getContentSize().width, inner_->getPositionY()});
}

void ScrollView::scrollTo(Vec2 p, float seconds, bool eased) {
    // Limited before the timing starts, so the scroll does not spend part of its time pushing
    // against an end.
    Vec2 target = clamp(p);
    // Moving at once also keeps a zero duration out of the division in update.
    if (seconds <= 0) {
        autoScrolling_ = false;
        inner_->setPosition(target);
        return;
    }
    autoScrolling_ = true;
    // Starts from the present place, so a call made during another scroll carries on from there
    // without a jump.
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoDuration_ = seconds;
    autoElapsed_ = 0;
    autoEased_ = eased;
    scheduleUpdate();
}

void ScrollView::scrollToTop(float seconds, bool eased) {
    scrollTo({inner_->getPositionX(), getContentSize().height - inner_->getContentSize().height}, seconds, eased);
}

void ScrollView::scrollToBottom(float seconds, bool eased) { scrollTo({inner_->getPositionX(), 0}, seconds, eased); }

void ScrollView::update(float dt) {
    Layout::update(dt);
    // Jumps, wheel steps and touches that begin here only clear the flag, so an update can still
    // arrive with nothing to do.
    if (!autoScrolling_) return;
    autoElapsed_ += dt;
    float t = std::min(1.f, autoElapsed_ / autoDuration_);
    // Eased scrolls start fast and slow down: halfway through the time, k is 1 - 0.5 * 0.5 = 0.75
    // of the way.
    float k = autoEased_ ? 1 - (1 - t) * (1 - t) : t;
    // Limited again at each step, because the view or its content may have changed size since
    // scrollTo.
    inner_->setPosition(clamp(autoFrom_ + (autoTo_ - autoFrom_) * k));
    if (t >= 1) {
        autoScrolling_ = false;
        unscheduleUpdate();
    }
}

void ScrollView::drag(TouchPhase phase, Widget *sender, Vec2 world) {
    Vec2 local = convertToNodeSpace(world);
    switch (phase) {
    case TouchPhase::Began:
        tracking_ = true;
        dragging_ = false;
        autoScrolling_ = false;
        dragStart_ = local;
        innerStart_ = inner_->getPosition();
        break;
    case TouchPhase::Moved: {
        if (!tracking_) {
            // The row only now passes its touch on: the drag counts from where the finger went down.
            tracking_ = true;
            dragStart_ = convertToNodeSpace(sender ? sender->getTouchBeganPosition() : world);
            innerStart_ = inner_->getPosition();
        }
        Vec2 d = local - dragStart_;
        // Only movement along the scroll direction counts, so a sideways swipe on a vertical list
        // leaves the touch with the row.
        float along = direction_ == ScrollDirection::Vertical     ? std::fabs(d.y)
                      : direction_ == ScrollDirection::Horizontal ? std::fabs(d.x)
                                                                  : d.length();
        if (!dragging_ && along > kScrollThreshold) {
            dragging_ = true;
            // From here the drag belongs to this view, so the row's own touch is cancelled. A
            // touch that started on the view itself has no row to cancel.
            if (sender && sender != this) sender->cancelTouchByAncestor(this);
        }
        // Counted from the start of the drag, not from the last move: pulling past an end builds
        // up nothing, and a finger back at its starting point puts the content back too.
        if (dragging_) inner_->setPosition(clamp(innerStart_ + d));
        break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        tracking_ = false;
        dragging_ = false;
        break;
    }
}

void ScrollView::interceptTouch(TouchPhase phase, Widget *sender, Vec2 world) { drag(phase, sender, world); }

void ScrollView::handleOwnTouch(TouchPhase phase, Vec2 world) { drag(phase, this, world); }

// The container is brought up to the view's size and back into range before its own layout runs,
// so the children are placed in the final size.
void ScrollView::doLayout() {
    Size s = inner_->getContentSize();
    Size view = getContentSize();
    if (s.width < view.width || s.height < view.height)
        inner_->Node::setContentSize({std::max(s.width, view.width), std::max(s.height, view.height)});
    setInnerContainerPosition(inner_->getPosition());
    inner_->doLayout();
}

// These calls go to inner_, so callers see only their own children and never the container
// between.
void ScrollView::addChild(const NodePtr &child) { inner_->addChild(child); }
void ScrollView::addChild(const NodePtr &child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(const NodePtr &child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(const NodePtr &child, int z, const std::string &name) { inner_->addChild(child, z, name); }

void ScrollView::removeAllChildren(bool cleanup) {
    inner_->removeAllChildren(cleanup);
    // Lets a subclass drop its own record of the children, as ListView does with its items. The
    // single removals below do not call it.
    onInnerCleared();
}

void ScrollView::removeChild(Node *child, bool cleanup) { inner_->removeChild(child, cleanup); }
void ScrollView::removeChildByName(const std::string &name, bool cleanup) { inner_->removeChildByName(name, cleanup); }
void ScrollView::removeChildByTag(int tag, bool cleanup) { inner_->removeChildByTag(tag, cleanup); }
const std::vector<NodePtr> &ScrollView::getChildren() const { return inner_->getChildren(); }
std::size_t ScrollView::getChildrenCount() const { return inner_->getChildrenCount(); }
Node *ScrollView::getChildByName(const std::string &name) const { return inner_->getChildByName(name); }
Node *ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }

void ScrollView::copySpecialProperties(const Widget &from) {
    Layout::copySpecialProperties(from);
    const auto &sv = static_cast<const ScrollView &>(from);
    direction_ = sv.direction_;
    // The clone already has its own container from its constructor, so only size and position are
    // taken over.
    inner_->Node::setContentSize(sv.inner_->getContentSize());
    inner_->setPosition(sv.inner_->getPosition());
}

// Copies the container's children, not the container, into the clone's own one, keeping their z
// order.
void ScrollView::copyClonedChildren(const Widget &from) {
    const auto &sv = static_cast<const ScrollView &>(from);
    for (const NodePtr &child : sv.inner_->getChildren())
        addChild(cloneNode(*child), child->getLocalZOrder());
}

} // namespace platform::ui
