// Reading the tutorial's finger and tips off the screen, and answering them with a finger.
#include "TutorialAsk.h"

#include <cstdio>

#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"

using platform::testing::Player;

namespace tutorial_ask {

namespace {
// The finger the eye follows: the one drawn last, on top. A finger under a popup that covers its screen is not
// one; under a popup that only dims its screen it is still seen, but the popup's own finger is drawn over it.
void topFinger(platform::Node *node, platform::Node *&found) {
    if (!node || !node->isVisible()) return;
    for (const platform::NodePtr &child : node->getChildren())
        if (child->getLocalZOrder() < 0) topFinger(child.get(), found);
    if (node->getName() == "guideFinger" && Player::isShown(node)) found = node;
    for (const platform::NodePtr &child : node->getChildren())
        if (child->getLocalZOrder() >= 0) topFinger(child.get(), found);
}

platform::Node *shownFinger(platform::Node *root) {
    platform::Node *found = nullptr;
    topFinger(root, found);
    return found;
}
} // namespace

Ask read() {
    Ask ask;
    platform::Director *director = platform::Director::getInstance();
    if (director->isInTransition()) return ask;
    // A tip that is ready shows its blinking continue line; a touch anywhere reads it.
    if (platform::Node *more = Player::find("guideContinue"); more && Player::isShown(more)) {
        const platform::Size w = director->getVisibleSize();
        ask.kind = Ask::TouchAnywhere;
        ask.at = {w.width / 2, w.height / 2};
        if (platform::Node *text = Player::find("guideTipText")) ask.label = Player::textOf(text);
        return ask;
    }
    platform::Node *hand = shownFinger(director->getRunningScene());
    if (!hand) return ask;
    platform::Node *tag = hand->getChildByName("guideTarget");
    if (!tag) return ask;
    const std::string label = Player::textOf(tag);
    const std::size_t space = label.find(' ');
    float x = 0, y = 0;
    if (space == std::string::npos || std::sscanf(label.c_str() + space + 1, "%f,%f", &x, &y) != 2) return ask;
    // A finger still flying in from off the window is not yet something to press.
    if (!Player::window().contains({x, y})) return ask;
    const std::string hold = " hold";
    const bool wantsHold =
        label.size() > hold.size() && label.compare(label.size() - hold.size(), hold.size(), hold) == 0;
    ask.kind = wantsHold ? Ask::Hold : Ask::Tap;
    ask.target = label.substr(0, space);
    ask.label = label;
    ask.at = {x, y};
    ask.finger = hand;
    return ask;
}

bool answer(const Ask &ask) {
    switch (ask.kind) {
    case Ask::None:
        return false;
    case Ask::Hold:
        Player::longPressAt(ask.at, 0.5f);
        return true;
    case Ask::Tap:
    case Ask::TouchAnywhere:
        Player::tapAt(ask.at);
        return true;
    }
    return false;
}

} // namespace tutorial_ask
