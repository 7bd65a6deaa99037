// The tutorial walk: reads the finger's target label and the tips from the screen and taps as a player would.
#include "tests/e2e/TutorialWalk.h"

#include "tests/e2e/GameSession.h"

#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"

#include <cstdio>
#include <sstream>

using platform::testing::Player;

namespace testing_support {

namespace {

// The point written on the finger's label: "<name> <x>,<y>".
bool fingerPoint(platform::Vec2 &at, std::string &label) {
    platform::Node *hand = Player::find("guideFinger");
    if (!hand) return false;
    platform::Node *tag = hand->getChildByName("guideTarget");
    if (!tag) return false;
    label = Player::textOf(tag);
    const auto space = label.find(' ');
    float x = 0, y = 0;
    if (space == std::string::npos || std::sscanf(label.c_str() + space + 1, "%f,%f", &x, &y) != 2) return false;
    at = {x, y};
    return true;
}

} // namespace

bool tutorialFinished() { return data::Guid::isGuidFinish(); }

bool followOnce(WalkLog &log) {
    if (platform::Director::getInstance()->isInTransition()) return false;
    // A tip that is ready shows its blinking continue line; a touch anywhere reads it.
    if (platform::Node *more = Player::find("guideContinue"); more && Player::isShown(more)) {
        const platform::Size w = platform::Director::getInstance()->getVisibleSize();
        if (log.beforeTap) log.beforeTap("tip");
        Player::tapAt({w.width / 2, w.height / 2});
        log.taps.push_back("tip " + Player::textOf(Player::find("guideTipText")) + " @" +
                           std::to_string(data::Guid::getCurrentGuidId()));
        return true;
    }
    platform::Vec2 at;
    std::string label;
    if (!fingerPoint(at, label)) return false;
    if (log.beforeTap) log.beforeTap(label);
    const std::string hold = " hold";
    if (label.size() > hold.size() && label.compare(label.size() - hold.size(), hold.size(), hold) == 0)
        Player::longPressAt(at, 0.5f);
    else
        Player::tapAt(at);
    log.taps.push_back(label + " @" + std::to_string(data::Guid::getCurrentGuidId()));
    return true;
}

bool followUntil(GameSession &game, const std::function<bool()> &until, WalkLog &log, float capSeconds) {
    float waited = 0;
    int idle = 0;
    while (!until()) {
        // The wall clock runs with the frames, a second at a time.
        if (followOnce(log)) {
            idle = 0;
            Player::stepSeconds(1.0f);
            game.advanceClock(1);
            waited += 1;
        } else {
            ++idle;
            Player::stepSeconds(1.0f);
            game.advanceClock(1);
            waited += 1;
        }
        if (waited > capSeconds) {
            std::ostringstream out;
            out << "after " << waited << " s: group " << data::Guid::getCurrentGuidId() << " step "
                << data::Guid::getInstance()->getStepByGuidId(data::Guid::getCurrentGuidId()) << " (gold "
                << data::Item::getInstance()->getUserItemAmountByIID(100101) << ", wood "
                << data::Item::getInstance()->getUserItemAmountByIID(110101) << ")\nlast taps:";
            for (std::size_t i = log.taps.size() > 8 ? log.taps.size() - 8 : 0; i < log.taps.size(); ++i)
                out << "\n  " << log.taps[i];
            out << "\n" << Player::dump();
            log.stuck = out.str();
            return false;
        }
    }
    return true;
}

} // namespace testing_support
