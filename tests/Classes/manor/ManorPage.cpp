// Set-up of the manor page tests.
#include "tests/Classes/manor/ManorPage.h"

#include "Classes/data/Guid.h"
#include "ScreenRegistry.h"
#include "platform/testing/Player.h"

#include <algorithm>
#include <functional>

using platform::testing::Player;

namespace testing_support {

// The screens are registered and the tutorial cleared before any manor exists; the manor itself is
// built at the first call of manor() or open().
ManorPage::ManorPage() {
    registerScreens();
    data::Guid::getInstance()->clearAllGuid();
}

Manor *ManorPage::manor() {
    if (!built) {
        built = Manor::getInstance(GoManorType::kEnterFromElsewhere);
        shell.scene()->addChild(built->self());
        Player::stepSeconds(1);
    }
    return built;
}

Manor *ManorPage::open(int layer) {
    manor()->showLayer(layer);
    Player::stepSeconds(0.5f);
    return built;
}

std::vector<std::string> ManorPage::tipsSeenWithin(float seconds) {
    std::vector<std::string> seen;
    std::function<void(platform::Node *)> collect = [&](platform::Node *node) {
        // A hidden node ends the search of its whole branch, so a tip under a hidden parent does
        // not count as seen.
        if (!node || !node->isVisible()) return;
        if (node->getName() == "tipText") {
            const std::string text = Player::textOf(node);
            if (std::find(seen.begin(), seen.end(), text) == seen.end()) seen.push_back(text);
        }
        for (const platform::NodePtr &child : node->getChildren())
            collect(child.get());
    };
    // Rounded down to whole frames. Each frame is stepped before the scene is searched, and a text
    // that stays up for many frames is listed once.
    const int frames = static_cast<int>(seconds / Player::kFrame);
    for (int i = 0; i < frames; ++i) {
        Player::stepFrames(1);
        collect(shell.scene());
    }
    return seen;
}

} // namespace testing_support
