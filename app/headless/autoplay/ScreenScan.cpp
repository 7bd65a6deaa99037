// Reading the visible screen for the bot through the same rules as a test's finger.
#include "ScreenScan.h"

#include <algorithm>

#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"

using platform::testing::Player;

namespace {

std::function<std::string(const std::string &)> &reader() {
    static std::function<std::string(const std::string &)> shared;
    return shared;
}

bool pressable(const std::string &name) {
    auto ends = [&name](const std::string &tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends("Area") || ends("Ara") || name == "autoBtn" || name == "targetHeroBtn" || name == "quit" ||
           name == "btnback" || name == "nameBack"; // a row of the gate's stages, of the cemetery's fallen
}

void walk(platform::Node *node, ScreenScan &scan) {
    if (!node || !node->isVisible()) return;
    const std::string &name = node->getName();
    if (!name.empty()) {
        for (char c : name)
            scan.shape = scan.shape * 131 + static_cast<unsigned char>(c);
        if (name == "ManorMainLayer" && Player::isShown(node)) scan.manorMain = true;
        if ((name == "BattleLayer" || name == "autoBtn") && Player::isShown(node)) scan.battle = true;
        if (name == "player" && Player::isShown(node)) {
            scan.map = true;
            scan.party = Player::centreOf(node);
            const platform::Rect r = Player::onScreenRect(node);
            scan.cell = std::clamp(std::max(r.size.width, r.size.height), 60.0f, 200.0f);
        }
    }
    for (const platform::NodePtr &child : node->getChildren())
        walk(child.get(), scan);
}

} // namespace

ScreenScan ScreenScan::take() {
    ScreenScan scan;
    platform::Director *director = platform::Director::getInstance();
    // A popup just opened holds touches back as a fade does: the bot waits them both out.
    scan.fading = director->isInTransition() || director->getEventDispatcher().holdsTouches();
    walk(director->getRunningScene(), scan);
    // A hero's row is pressed on its name plate ("nameback" right under "listitem").
    auto isButton = [](const platform::Node *n) {
        return pressable(n->getName()) || (n->getName() == "btn" && n->getParent()) ||
               (n->getName() == "nameback" && n->getParent() && n->getParent()->getName() == "listitem");
    };
    // The warehouse's rows: each row's holder sits in the scroll view's inner container.
    auto isStockRow = [](const platform::Node *n) { return n->getName() == "item" && within(n, "scroll"); };
    // One look over the screen for both (which node a finger reaches is the dear part).
    for (const Player::Reachable &r :
         Player::reachableNodes([&](const platform::Node *n) { return isButton(n) || isStockRow(n); })) {
        const std::string &name = r.node->getName();
        if (isButton(r.node))
            // The sudden popup's answers are plain buttons inside "confirm" and "cancel": named after their parent.
            scan.buttons.push_back({name == "btn" ? r.node->getParent()->getName() : name, r.at, r.node});
        if (isStockRow(r.node)) scan.items.push_back({"item", r.at, r.node});
    }
    return scan;
}

std::vector<const ScreenScan::Target *> ScreenScan::all(const std::string &name) const {
    std::vector<const Target *> out;
    for (const Target &t : buttons)
        if (t.name == name) out.push_back(&t);
    return out;
}

namespace {

void rowTexts(const platform::Node *node, ScreenScan::Row &row) {
    if (!node->isVisible()) return;
    const std::string text = ScreenScan::read(Player::textOf(node));
    if (!text.empty()) {
        row.texts.push_back(text);
        // A long name wraps on its plate ("简易工具\n包"): the row is known by the name as one line.
        if (node->getName() == "name" && row.name.empty())
            for (char c : text)
                if (c != '\n') row.name += c;
    }
    if (!node->getName().empty()) row.shownChildren.push_back(node->getName());
    for (const platform::NodePtr &child : node->getChildren())
        rowTexts(child.get(), row);
}

} // namespace

bool ScreenScan::Row::has(const std::string &childName) const {
    return std::find(shownChildren.begin(), shownChildren.end(), childName) != shownChildren.end();
}

void ScreenScan::setReader(std::function<std::string(const std::string &)> read) { reader() = std::move(read); }

std::string ScreenScan::read(const std::string &shown) { return reader() ? reader()(shown) : shown; }

bool ScreenScan::within(const platform::Node *node, const std::string &name) {
    const platform::Node *up = node ? node->getParent() : nullptr;
    for (int level = 0; up && level < 3; ++level, up = up->getParent())
        if (up->getName() == name) return true;
    return false;
}

ScreenScan::Row ScreenScan::rowOf(const platform::Node *node) {
    Row row;
    if (!node) return row;
    // "item…", "listitem…", and the wide rows of the production list ("widthlistitem"), a few levels up; a row
    // outside a list of items (the gate's stages) is the node's own parent.
    const platform::Node *found = nullptr;
    int up = 0;
    for (const platform::Node *at = node; at && !found && up < 5; ++up, at = at->getParent())
        if (at->getName().rfind("item", 0) == 0 || at->getName().find("listitem") != std::string::npos) found = at;
    if (!found) found = node->getParent();
    if (found) rowTexts(found, row);
    return row;
}

const ScreenScan::Target *ScreenScan::find(const std::string &name) const {
    for (const Target &t : buttons)
        if (t.name == name) return &t;
    return nullptr;
}
