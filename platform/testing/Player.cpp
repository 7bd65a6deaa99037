// Player-like input and screen listing on top of the Director.
#include "platform/testing/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/scene/ClippingNode.h"
#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ProgressTimer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TMXTiledMap.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "platform/ui/TextField.h"

namespace platform::testing {

namespace {

// Finds nodes by name in the running scene, judges whether a touch would reach them, and sends
// touches to the Director. A named gesture waits out a popup's touch hold, picks the first
// reachable node and touches the centre of its on-screen part, the same point the reachability
// check tested. Frames that pass during a gesture go through one shared frame driver, or straight
// to the Director when none is set. The listings share the geometry but ask what can be seen, so
// solid panels matter there, and touch-swallowing widgets matter for taps. Returned node pointers
// do not keep their nodes alive.
Node *running() { return Director::getInstance()->getRunningScene(); }

// The frame length in seconds and the function that runs a number of frames. The two belong
// together: gestures turn seconds into frames with the first and hand that count to the second.
struct FrameDriver {
    float frame = Player::kFrame;
    std::function<void(int)> step;
};

// One driver for the whole process, so a driver set for one scenario stays in force until
// setFrameDriver() replaces or resets it.
FrameDriver &driver() {
    static FrameDriver d;
    return d;
}

// Lets time pass inside a gesture. A count of zero or less returns before the driver is called, so
// a custom step function gets positive counts only.
void driveFrames(int frames) {
    if (frames <= 0) return;
    if (driver().step)
        driver().step(frames);
    else
        Player::stepFrames(frames);
}

// Rounds to the nearest frame: at 0.05 s a frame, 2 s is 40 frames, but 0.02 s is 0. Callers that
// need at least one frame clamp the result themselves.
int framesFor(float seconds) { return static_cast<int>(std::lround(seconds / driver().frame)); }

// Depth first, a parent before its children, so the first match in tree order wins. With
// visibleOnly a hidden node ends the search of its whole subtree, even if its children are flagged
// visible.
Node *findIn(Node *n, const std::string &name, bool visibleOnly) {
    if (!n || (visibleOnly && !n->isVisible())) return nullptr;
    if (n->getName() == name) return n;
    for (const NodePtr &c : n->getChildren())
        if (Node *f = findIn(c.get(), name, visibleOnly)) return f;
    return nullptr;
}

// Unlike findIn() this goes on below a match, so nested nodes that share a name are all collected,
// in tree order.
void findAllIn(Node *n, const std::string &name, std::vector<Node *> &out) {
    if (!n || !n->isVisible()) return;
    if (n->getName() == name) out.push_back(n);
    for (const NodePtr &c : n->getChildren())
        findAllIn(c.get(), name, out);
}

// A node does not count as its own ancestor, and a null node has none.
bool isAncestor(const Node *ancestor, const Node *node) {
    for (const Node *n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// For messages: an unnamed node is described by its nearest named ancestor.
std::string nameOf(const Node *n) {
    if (!n->getName().empty()) return n->getName();
    for (const Node *p = n->getParent(); p; p = p->getParent())
        if (!p->getName().empty()) return "an unnamed node in " + p->getName();
    return "an unnamed node";
}

std::string point(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

// Where a node is on screen: its content rectangle cut to the window and to every clipping widget above it.
struct Place {
    bool on = false;
    Rect rect;
    // Set when a clipping widget removed the last of the rectangle. Null while `on` is false means
    // the node already missed the window.
    const Node *clippedBy = nullptr;
};

// Shrinks `r` to its part inside `by`; false when nothing is left. A rectangle without area is
// treated as a point and kept whole if its origin lies inside, so empty containers can still have
// a place. Cutting a 100x50 box at (-30, 0) to an 800x600 window at (0, 0) leaves 70x50 at (0, 0).
bool cut(Rect &r, const Rect &by) {
    const bool point = r.size.width <= 0 || r.size.height <= 0;
    if (point) return by.contains(r.origin);
    if (!r.intersects(by)) return false;
    Rect i = r.intersection(by);
    // Rectangles that merely share an edge have no visible part in common.
    if (i.size.width <= 0 || i.size.height <= 0) return false;
    r = i;
    return true;
}

// Works in world coordinates and cuts the same rectangle again at each clipping parent, so the
// result is what all of them leave over. Stencils are not rectangles and are tested separately by
// stencilMiss().
Place placeOf(const Node *node) {
    Place place;
    const Size s = node->getContentSize();
    Rect r = node->worldTransform().mapRect(Rect{0, 0, s.width, s.height});
    // Returning with clippedBy still null is how reasonFor() tells "outside the window" from
    // "scrolled out of view".
    if (!cut(r, Player::window())) return place;
    for (const Node *n = node->getParent(); n; n = n->getParent()) {
        auto *w = dynamic_cast<const ui::Widget *>(n);
        if (!w || !w->clipsChildren()) continue;
        const Size ps = n->getContentSize();
        if (!cut(r, n->worldTransform().mapRect(Rect{0, 0, ps.width, ps.height}))) {
            place.clippedBy = n;
            return place;
        }
    }
    place.on = true;
    place.rect = r;
    return place;
}

Vec2 centre(const Rect &r) { return {r.midX(), r.midY()}; }

// A widget would take this touch and keep it from whatever lies behind.
bool swallowsAt(const Node *n, Vec2 p) {
    // Every condition must hold; a node that is not a widget never counts as a cover here.
    auto *w = dynamic_cast<const ui::Widget *>(n);
    return w && w->isRunning() && w->isTouchEnabled() && w->isEnabled() && w->isSwallowTouches() && w->hitTestWorld(p);
}

// The front-most widget drawn in front of `target` (not one of its parents or children) that would swallow a
// touch at every one of `points`; null when none does.
const Node *coverOf(const Node *target, const std::vector<Vec2> &points, const std::vector<Node *> &order) {
    // `order` runs from back to front. A target that is not in it gets no cover, since nothing can
    // be said to lie in front of it.
    auto self = std::find(order.begin(), order.end(), target);
    if (self == order.end()) return nullptr;
    // Walks from the front back to the target. One iterator is reversed and the other is not, so
    // they are compared by the address of their elements.
    for (auto it = order.rbegin(); it != order.rend() && &*it != &*self; ++it) {
        const Node *n = *it;
        // Without this, a touchable child drawn over its parent would be reported as covering it.
        if (isAncestor(n, target) || isAncestor(target, n)) continue;
        bool all = true;
        for (Vec2 p : points)
            all = all && swallowsAt(n, p);
        if (all) return n;
    }
    return nullptr;
}

// Inside a clipping node's stencil and inside a widget's own hit area when it is one.
const Node *stencilMiss(const Node *node, Vec2 p) {
    // Starts at the parent and returns the nearest clipping node whose stencil leaves the point
    // out.
    for (const Node *n = node->getParent(); n; n = n->getParent())
        if (auto *c = dynamic_cast<const ClippingNode *>(n))
            if (!c->showsWorldPoint(p)) return n;
    return nullptr;
}

// An empty string means a touch would get through; otherwise the first failing check gives the
// reason. The order matters: the geometry is worth asking about only for a visible node on stage,
// and the point tested for stencils and covers exists only once the node has a place on screen.
// The node must not be null.
std::string reasonFor(const Node *node, const std::vector<Node *> &order) {
    if (!node->isRunning()) return nameOf(node) + " is not on stage";
    if (!Player::isVisible(node)) return nameOf(node) + " is hidden (it or a parent is not visible)";
    const Place place = placeOf(node);
    const Rect win = Player::window();
    if (!place.on) {
        if (place.clippedBy)
            return nameOf(node) + " is clipped away by " + nameOf(place.clippedBy) + " (scrolled out of view)";
        return nameOf(node) + " is outside the visible window (its centre is at " + point(Player::centreOf(node)) +
               ", the window " + point({0, 0}) + " to " + point({win.maxX(), win.maxY()}) + ")";
    }
    // This must stay the point tapPoint() returns, or a tap could land somewhere that was not
    // checked.
    const Vec2 p = centre(place.rect);
    if (const Node *c = stencilMiss(node, p)) return nameOf(node) + " is clipped away by " + nameOf(c);
    if (const Node *cover = coverOf(node, {p}, order))
        return nameOf(node) + " is covered by " + nameOf(cover) + " at " + point(p);
    // These two states concern the whole scene rather than this node, so they come last and a
    // lasting obstacle is named first.
    if (Director::getInstance()->isInTransition()) return "a scene fade is under way; touches wait for its end";
    if (Director::getInstance()->getEventDispatcher().holdsTouches())
        return "a popup that has just opened holds touches back for its first moment";
    return "";
}

// A snapshot of the scene as it stands; functions that check several nodes take it once and pass
// it on.
std::vector<Node *> currentOrder() { return TouchDispatcher::visibleInDrawingOrder(running()); }

// The first matching cast wins, so a class has to be tested before any class it derives from, or
// it would be listed under the base's name.
const char *kindOf(const Node *n) {
    using namespace platform::ui;
    if (dynamic_cast<const TextField *>(n)) return "textfield";
    if (dynamic_cast<const TextBMFont *>(n)) return "bmfont";
    if (dynamic_cast<const Text *>(n)) return "text";
    if (dynamic_cast<const Button *>(n)) return "button";
    if (dynamic_cast<const ListView *>(n)) return "listview";
    if (dynamic_cast<const ScrollView *>(n)) return "scrollview";
    if (dynamic_cast<const Layout *>(n)) return "layout";
    if (dynamic_cast<const ImageView *>(n)) return "image";
    if (dynamic_cast<const LoadingBar *>(n)) return "loadingbar";
    if (dynamic_cast<const Slider *>(n)) return "slider";
    if (dynamic_cast<const CheckBox *>(n)) return "checkbox";
    if (dynamic_cast<const ProgressTimer *>(n)) return "progress";
    if (dynamic_cast<const ParticleSystem *>(n)) return "particle";
    if (dynamic_cast<const Sprite *>(n)) return "sprite";
    if (dynamic_cast<const TMXTiledMap *>(n)) return "tilemap";
    if (dynamic_cast<const TMXLayer *>(n)) return "tilelayer";
    return "node";
}

// A panel drawn solid over all of these points: a background colour at full opacity, nothing faded.
bool hidesAt(const Node *n, const std::vector<Vec2> &points) {
    // Errs towards "does not hide": a background at opacity 254, or a panel that misses one of the
    // points, leaves the target shown.
    auto *panel = dynamic_cast<const ui::Layout *>(n);
    if (!panel || !panel->getBackGroundColor() || panel->getBackGroundColorOpacity() < 255 ||
        panel->getDisplayedOpacity() < 255)
        return false;
    for (Vec2 p : points)
        if (!panel->hitTestWorld(p)) return false;
    return true;
}

// The front-most solid panel drawn in front of `target` (not one of its parents or children) over all of
// `points`; null when none is. What a semi-transparent mask dims still shows, so only solid panels hide.
const Node *solidCoverOf(const Node *target, const std::vector<Vec2> &points, const std::vector<Node *> &order) {
    // The same front-to-back walk as coverOf(), but it asks what is painted over the target
    // instead of what would take its touch.
    auto self = std::find(order.begin(), order.end(), target);
    if (self == order.end()) return nullptr;
    for (auto it = order.rbegin(); it != order.rend() && &*it != &*self; ++it) {
        const Node *n = *it;
        if (isAncestor(n, target) || isAncestor(target, n)) continue;
        if (hidesAt(n, points)) return n;
    }
    return nullptr;
}

// On screen and not hidden behind a solid panel in front of it over its whole on-screen part.
bool shownOnScreen(const Node *n, const std::vector<Node *> &order) {
    // Tests the centre and four corners of the on-screen part. One panel must cover all five
    // points to hide the node; two panels that each cover half of it do not.
    const Place place = placeOf(n);
    if (!place.on) return false;
    const Rect &r = place.rect;
    std::vector<Vec2> points{centre(r)};
    if (r.size.width > 0 && r.size.height > 0) {
        // Corners move inwards by one unit, or a quarter of the side when that is less, so they
        // stay strictly inside thin nodes. For 100x2 at (0, 0) the insets are 1 and 0.5, giving
        // corners from (1, 0.5) to (99, 1.5).
        const float ix = std::min(1.0f, r.size.width / 4), iy = std::min(1.0f, r.size.height / 4);
        points.push_back({r.minX() + ix, r.minY() + iy});
        points.push_back({r.maxX() - ix, r.minY() + iy});
        points.push_back({r.minX() + ix, r.maxY() - iy});
        points.push_back({r.maxX() - ix, r.maxY() - iy});
    }
    return solidCoverOf(n, points, order) == nullptr;
}

std::string boxOf(const Node *n) {
    const Rect r = Player::drawnBox(n);
    char buf[96];
    std::snprintf(buf, sizeof buf, " @%.0f,%.0f %.0fx%.0f", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return buf;
}

// Yields exactly one line, such as `  title [text] "Hello"` at depth 1.
std::string lineOf(const Node *n, int depth, bool boxes) {
    std::ostringstream out;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << n->getName() << " [" << kindOf(n) << "]";
    std::string text = Player::textOf(n);
    if (!text.empty()) {
        std::string oneLine;
        // Line breaks are written as a backslash and an n, because dumpInto() splits listings at
        // line ends and strips two characters from each line.
        for (char c : text)
            oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
        out << " \"" << oneLine << "\"";
    }
    if (auto *bar = dynamic_cast<const ui::LoadingBar *>(n)) out << " " << bar->getPercent() << "%";
    if (auto *cb = dynamic_cast<const ui::CheckBox *>(n)) out << (cb->isSelected() ? " on" : " off");
    if (boxes) out << boxOf(n);
    out << "\n";
    return out.str();
}

// The listing of a subtree; a named node is listed when it is shown on screen, or when it has no size of its
// own (a container) and something below it is listed.
std::string dumpInto(const Node *n, int depth, const std::vector<Node *> &order, bool boxes) {
    if (!n->isVisible()) return "";
    const bool named = !n->getName().empty();
    // An unnamed node takes up no level, so its children are indented as if they belonged to its
    // parent.
    const int childDepth = named ? depth + 1 : depth;
    std::string below;
    for (const NodePtr &c : n->getChildren())
        below += dumpInto(c.get(), childDepth, order, boxes);
    if (!named) return below;
    const Size s = n->getContentSize();
    const bool container = s.width <= 0 || s.height <= 0;
    if (shownOnScreen(n, order) || (container && !below.empty())) return lineOf(n, depth, boxes) + below;
    // Not listed itself: what is below moves up a level.
    std::string lifted;
    // Everything in `below` was indented for at least one level more than this node, so dropping
    // two characters removes just indentation: a child at depth 2 goes from four spaces to two.
    std::istringstream lines(below);
    for (std::string line; std::getline(lines, line);)
        lifted += (line.size() >= 2 ? line.substr(2) : line) + "\n";
    return lifted;
}

} // namespace

// Ids start at 1 and go up with each touch, so the two fingers of a pinch are told apart.
int Player::nextTouchId() {
    static int id = 0;
    return ++id;
}

// Steps the Director directly, past any custom frame driver; driveFrames() ends up here when none
// is set.
void Player::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Director::getInstance()->step(dt);
}

// Time is rounded to whole steps: 1 s at 0.3 s a step runs 3 steps, 0.9 s in all. The guard keeps
// a zero step out of the division.
void Player::stepSeconds(float seconds, float dt) {
    if (dt <= 0) return;
    stepFrames(static_cast<int>(std::lround(seconds / dt)), dt);
}

void Player::setFrameDriver(float frameSeconds, std::function<void(int frames)> step) {
    // A missing function or a frame length that is not positive restores both defaults, so length
    // and function never come from different settings.
    if (!step || frameSeconds <= 0) {
        driver() = FrameDriver{};
        return;
    }
    driver().frame = frameSeconds;
    driver().step = std::move(step);
}

// Visible here means the visibility flags alone; the node may still be off screen, clipped or
// covered.
Node *Player::find(const std::string &name) { return findIn(running(), name, true); }

Node *Player::findAny(const std::string &name) { return findIn(running(), name, false); }

// Tries the visible nodes of that name in tree order, so a button under a popup does not hide a
// reachable one of the same name. `why` is written only on failure and carries the first
// candidate's reason.
Node *Player::findReachable(const std::string &name, std::string *why) {
    std::vector<Node *> candidates;
    findAllIn(running(), name, candidates);
    if (candidates.empty()) {
        if (why) *why = "no visible node of that name on the screen";
        return nullptr;
    }
    const std::vector<Node *> order = currentOrder();
    std::string first;
    for (Node *n : candidates) {
        std::string reason = reasonFor(n, order);
        if (reason.empty()) return n;
        if (first.empty()) first = reason;
    }
    if (why) *why = candidates.size() > 1 ? first + " (and no other node of that name can be reached)" : first;
    return nullptr;
}

namespace {
// The predicate is not asked about hidden nodes or anything below them. A match does not end the
// descent.
void collectWanted(Node *node, const std::function<bool(const Node *)> &wanted, std::vector<Node *> &out) {
    if (!node || !node->isVisible()) return;
    if (wanted(node)) out.push_back(node);
    for (const NodePtr &child : node->getChildren())
        collectWanted(child.get(), wanted, out);
}
} // namespace

// Does not wait for a touch hold or scene fade to end; while either lasts, no node qualifies and
// the list is empty. The tap points hold for the current layout, so ask again after frames have
// run.
std::vector<Player::Reachable> Player::reachableNodes(const std::function<bool(const Node *)> &wanted) {
    std::vector<Node *> candidates;
    collectWanted(running(), wanted, candidates);
    std::vector<Reachable> out;
    if (candidates.empty()) return out;
    const std::vector<Node *> order = currentOrder();
    for (Node *n : candidates)
        if (reasonFor(n, order).empty()) out.push_back({n, tapPoint(n)});
    return out;
}

// Checks the flags up the whole parent chain; a null node is not visible.
bool Player::isVisible(const Node *node) {
    for (const Node *n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// The middle of the full content box, whether or not that point is on screen: for a 100x40 node,
// local (50, 20).
Vec2 Player::centreOf(const Node *node) {
    const Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

Rect Player::window() {
    const Size s = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    return Rect{o.x, o.y, s.width, s.height};
}

Rect Player::onScreenRect(const Node *node) {
    const Place place = placeOf(node);
    // A node without area can be on screen and also give an empty size, so the size alone does not
    // prove that a node is off screen.
    return place.on ? place.rect : Rect{};
}

std::string Player::whyUnreachable(const Node *node) {
    if (!node) return "no such node";
    return reasonFor(node, currentOrder());
}

// The flags need their own check, because shownOnScreen() looks at positions and covers only.
bool Player::isShown(const Node *node) { return node && isVisible(node) && shownOnScreen(node, currentOrder()); }

// Aims at the part that can be seen. A button from x = 700 to 900 in a window 800 wide is tapped
// at x = 750, while its own centre lies on the window's edge at 800.
Vec2 Player::tapPoint(const Node *node) {
    const Place place = placeOf(node);
    return place.on ? centre(place.rect) : centreOf(node);
}

// Press and release go out with no frame between them, and nothing checks what lies at the point.
void Player::tapAt(Vec2 point) {
    int id = nextTouchId();
    Director *d = Director::getInstance();
    d->dispatchTouchBegan(id, point);
    d->dispatchTouchEnded(id, point);
}

// A hold that never ends is left to the reachability check to report.
void Player::settle() {
    // Runs frame by frame and stops as soon as the hold ends, or after about 2 seconds: 40 frames
    // at 0.05 s each.
    const TouchDispatcher &input = Director::getInstance()->getEventDispatcher();
    for (int i = 0; input.holdsTouches() && i < framesFor(2.0f); ++i)
        driveFrames(1);
}

// True means the touch was sent, not that the game reacted to it. No frame runs between the check
// and the touch, so the node cannot move away in between.
bool Player::tap(const std::string &name, std::string *why) {
    settle();
    Node *n = findReachable(name, why);
    if (!n) return false;
    tapAt(tapPoint(n));
    return true;
}

void Player::dragAt(Vec2 from, float dx, float dy, int steps) {
    if (steps < 1) steps = 1;
    int id = nextTouchId();
    Director *d = Director::getInstance();
    d->dispatchTouchBegan(id, from);
    Vec2 at = from;
    for (int i = 1; i <= steps; ++i) {
        // A frame passes before each move, so the scene sees the drag spread over time.
        driveFrames(1);
        // Measured from the start instead of added up, so rounding does not build up: 100 units in
        // 4 steps gives 25, 50, 75 and 100.
        at = from + Vec2(dx, dy) * (static_cast<float>(i) / static_cast<float>(steps));
        d->dispatchTouchMoved(id, at);
    }
    d->dispatchTouchEnded(id, at);
}

void Player::dragBetween(Vec2 from, Vec2 to, float seconds) {
    // At least one step, so even a drag of zero seconds reaches its end point.
    dragAt(from, to.x - from.x, to.y - from.y, std::max(1, framesFor(seconds)));
}

bool Player::drag(const std::string &name, float dx, float dy, int steps) {
    settle();
    Node *n = findReachable(name);
    if (!n) return false;
    dragAt(tapPoint(n), dx, dy, steps);
    return true;
}

void Player::longPressAt(Vec2 point, float seconds) {
    int id = nextTouchId();
    Director *d = Director::getInstance();
    d->dispatchTouchBegan(id, point);
    // A time that rounds to zero frames makes this the same as a tap.
    driveFrames(framesFor(seconds));
    d->dispatchTouchEnded(id, point);
}

bool Player::longPress(const std::string &name, float seconds, std::string *why) {
    settle();
    Node *n = findReachable(name, why);
    if (!n) return false;
    longPressAt(tapPoint(n), seconds);
    return true;
}

// Two fingers start `radius` left and right of the centre and move evenly until they are `radius`
// times `scale` away. With radius 100, scale 0.5 and 4 steps the distances are 87.5, 75, 62.5 and
// 50; a scale above 1 spreads them.
void Player::pinchAt(Vec2 centre, float scale, float seconds, float radius) {
    const int a = nextTouchId(), b = nextTouchId();
    Director *d = Director::getInstance();
    const Vec2 left = centre - Vec2(radius, 0), right = centre + Vec2(radius, 0);
    d->dispatchTouchBegan(a, left);
    d->dispatchTouchBegan(b, right);
    const int steps = std::max(1, framesFor(seconds));
    Vec2 atA = left, atB = right;
    for (int i = 1; i <= steps; ++i) {
        driveFrames(1);
        const float r = radius * (1 + (scale - 1) * static_cast<float>(i) / static_cast<float>(steps));
        atA = centre - Vec2(r, 0);
        atB = centre + Vec2(r, 0);
        d->dispatchTouchMoved(a, atA);
        d->dispatchTouchMoved(b, atB);
    }
    d->dispatchTouchEnded(a, atA);
    d->dispatchTouchEnded(b, atB);
}

void Player::pressBack() { Director::getInstance()->dispatchBackKey(); }

// A null node matches none of the casts and gives an empty string, which the overload by name
// relies on when nothing is found.
std::string Player::textOf(const Node *node) {
    if (auto *f = dynamic_cast<const ui::TextField *>(node)) return f->getString();
    if (auto *t = dynamic_cast<const ui::TextBase *>(node)) return t->getString();
    if (auto *b = dynamic_cast<const ui::Button *>(node)) return b->getTitleText();
    return "";
}

// Searches hidden nodes too, so an empty result can mean no such node or a node without text.
std::string Player::textOf(const std::string &name) { return textOf(findAny(name)); }

std::string Player::dump(const Node *root) {
    if (!root) return "";
    // The covers are looked for in the running scene, which the root is normally part of.
    return dumpInto(root, 0, currentOrder(), false);
}

std::string Player::dump() { return dump(running()); }

std::string Player::dumpBoxes() {
    Node *root = running();
    // dumpInto() reads its node at once, so a missing scene has to be caught here.
    return root ? dumpInto(root, 0, currentOrder(), true) : "";
}

// For text and titled buttons this is the box of the drawn words, not the content size; without
// words it falls back to the content box. It is not cut to the window, unlike onScreenRect().
Rect Player::drawnBox(const Node *node) {
    const Size s = node->getContentSize();
    Rect local{0, 0, s.width, s.height};
    if (auto *t = dynamic_cast<const ui::TextBase *>(node); t && !t->getString().empty()) local = t->drawnRect();
    if (auto *b = dynamic_cast<const ui::Button *>(node); b && !b->getTitleText().empty()) local = b->titleRect();
    return node->worldTransform().mapRect(local);
}

} // namespace platform::testing
