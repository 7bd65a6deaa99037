// Player-like input and screen listing on top of the Director.
#include "platform/testing/Player.h"

#include <cmath>
#include <sstream>

#include "platform/scene/Director.h"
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

Node *running() { return Director::getInstance()->getRunningScene(); }

Node *findIn(Node *n, const std::string &name, bool visibleOnly) {
    if (!n || (visibleOnly && !n->isVisible())) return nullptr;
    if (n->getName() == name) return n;
    for (const NodePtr &c : n->getChildren())
        if (Node *f = findIn(c.get(), name, visibleOnly)) return f;
    return nullptr;
}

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

void dumpInto(const Node *n, int depth, std::ostringstream &out) {
    if (!n->isVisible()) return;
    int childDepth = depth;
    if (!n->getName().empty()) {
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << n->getName() << " [" << kindOf(n) << "]";
        std::string text = Player::textOf(n);
        if (!text.empty()) {
            std::string oneLine;
            for (char c : text)
                oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
            out << " \"" << oneLine << "\"";
        }
        if (auto *bar = dynamic_cast<const ui::LoadingBar *>(n)) out << " " << bar->getPercent() << "%";
        if (auto *cb = dynamic_cast<const ui::CheckBox *>(n)) out << (cb->isSelected() ? " on" : " off");
        out << "\n";
        childDepth = depth + 1;
    }
    for (const NodePtr &c : n->getChildren())
        dumpInto(c.get(), childDepth, out);
}

} // namespace

int Player::nextTouchId() {
    static int id = 0;
    return ++id;
}

void Player::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Director::getInstance()->step(dt);
}

void Player::stepSeconds(float seconds, float dt) {
    if (dt <= 0) return;
    stepFrames(static_cast<int>(std::lround(seconds / dt)), dt);
}

Node *Player::find(const std::string &name) { return findIn(running(), name, true); }

Node *Player::findAny(const std::string &name) { return findIn(running(), name, false); }

bool Player::isVisible(const Node *node) {
    for (const Node *n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

Vec2 Player::centreOf(const Node *node) {
    const Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

void Player::tapAt(Vec2 point) {
    int id = nextTouchId();
    Director *d = Director::getInstance();
    d->dispatchTouchBegan(id, point);
    d->dispatchTouchEnded(id, point);
}

bool Player::tap(const std::string &name) {
    Node *n = find(name);
    if (!n) return false;
    tapAt(centreOf(n));
    return true;
}

void Player::dragAt(Vec2 from, float dx, float dy, int steps) {
    if (steps < 1) steps = 1;
    int id = nextTouchId();
    Director *d = Director::getInstance();
    d->dispatchTouchBegan(id, from);
    Vec2 at = from;
    for (int i = 1; i <= steps; ++i) {
        stepFrames(1);
        at = from + Vec2(dx, dy) * (static_cast<float>(i) / static_cast<float>(steps));
        d->dispatchTouchMoved(id, at);
    }
    d->dispatchTouchEnded(id, at);
}

bool Player::drag(const std::string &name, float dx, float dy, int steps) {
    Node *n = find(name);
    if (!n) return false;
    dragAt(centreOf(n), dx, dy, steps);
    return true;
}

void Player::longPressAt(Vec2 point, float seconds) {
    int id = nextTouchId();
    Director *d = Director::getInstance();
    d->dispatchTouchBegan(id, point);
    stepSeconds(seconds);
    d->dispatchTouchEnded(id, point);
}

bool Player::longPress(const std::string &name, float seconds) {
    Node *n = find(name);
    if (!n) return false;
    longPressAt(centreOf(n), seconds);
    return true;
}

void Player::pressBack() { Director::getInstance()->dispatchBackKey(); }

std::string Player::textOf(const Node *node) {
    if (auto *f = dynamic_cast<const ui::TextField *>(node)) return f->getString();
    if (auto *t = dynamic_cast<const ui::TextBase *>(node)) return t->getString();
    if (auto *b = dynamic_cast<const ui::Button *>(node)) return b->getTitleText();
    return "";
}

std::string Player::textOf(const std::string &name) { return textOf(findAny(name)); }

std::string Player::dump(const Node *root) {
    std::ostringstream out;
    if (root) dumpInto(root, 0, out);
    return out.str();
}

std::string Player::dump() { return dump(running()); }

} // namespace platform::testing
