// The tutorial walk: reads the finger's target label and the tips from the screen and taps as a player would.
#include "tests/e2e/TutorialWalk.h"

#include "tests/e2e/GameSession.h"

#include "Overflows.h"
#include "TutorialAsk.h"

#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"

#include <cmath>
#include <cstdio>
#include <sstream>

using platform::testing::Player;

namespace testing_support {

// Plays the tutorial by reading what the screen asks for, answering it and repeating until the
// caller's condition holds. Each pass of followUntil makes at most one move through followOnce,
// then runs one second of frames and moves the wall clock by the same second. Both record into the
// caller's WalkLog, whose last taps go into the report when time runs out.
bool tutorialFinished() { return data::Guid::isGuidFinish(); }

namespace {

// What a player would find wrong with the finger: off the window, hidden under something, or pointing at what
// the tap cannot reach ("" when it is right).
std::string misplacement(const tutorial_ask::Ask &ask) {
    if (!ask.finger) return "";
    if (std::string why = Overflows::fingerMisfit(ask.finger); !why.empty()) return why;
    // A finger that points at a place beside its target (a touch there closes the warehouse) taps no widget.
    platform::Node *target = Player::find(ask.target);
    if (!target) return "its target " + ask.target + " is not on the screen";
    const platform::Vec2 centre = Player::tapPoint(target);
    if (std::abs(centre.x - ask.at.x) > 2 || std::abs(centre.y - ask.at.y) > 2) return "";
    // The point the hand bobs from on the middle of what it asks to press, not on its edge or beside it.
    const platform::Vec2 tip = ask.finger->getParent()->getWorldPosition();
    const platform::Rect box = Player::onScreenRect(target);
    if (std::abs(tip.x - box.midX()) > box.size.width / 4 + 1 || std::abs(tip.y - box.midY()) > box.size.height / 4 + 1)
        return "it points beside its target, at " + std::to_string(std::lround(tip.x)) + "," +
               std::to_string(std::lround(tip.y));
    std::string why;
    if (!Player::findReachable(ask.target, &why)) return "its target cannot be pressed: " + why;
    return "";
}

void noteMisplaced(WalkLog &log, const tutorial_ask::Ask &ask) {
    const std::string why = misplacement(ask);
    if (why.empty()) return;
    const std::string line = ask.target + ": " + why;
    for (const std::string &seen : log.misplaced)
        if (seen.rfind(ask.target + ": ", 0) == 0) return;
    log.misplaced.push_back(line);
}

} // namespace

bool followOnce(WalkLog &log) {
    const tutorial_ask::Ask ask = tutorial_ask::read();
    if (ask.kind == tutorial_ask::Ask::None) return false;
    const bool tip = ask.kind == tutorial_ask::Ask::TouchAnywhere;
    if (!tip) noteMisplaced(log, ask);
    if (log.beforeTap) log.beforeTap(tip ? "tip" : ask.label);
    tutorial_ask::answer(ask);
    log.taps.push_back((tip ? "tip " : "") + ask.label + " @" + std::to_string(data::Guid::getCurrentGuidId()));
    return true;
}

bool followUntil(GameSession &game, const std::function<bool()> &until, WalkLog &log, float capSeconds) {
    float waited = 0;
    int idle = 0;
    // The goal is checked before the first move, so one already met returns true with no tap and
    // no time spent.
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
        // Seconds after a tap count as well as idle ones. With a cap of 1800 the walk gives up on
        // pass 1801, before asking for the goal again.
        if (waited > capSeconds) {
            std::ostringstream out;
            out << "after " << waited << " s: group " << data::Guid::getCurrentGuidId() << " step "
                << data::Guid::getInstance()->getStepByGuidId(data::Guid::getCurrentGuidId()) << " (gold "
                << data::Item::getInstance()->getUserItemAmountByIID(100101) << ", wood "
                << data::Item::getInstance()->getUserItemAmountByIID(110101) << ", wheat "
                << data::Item::getInstance()->getUserItemAmountByIID(110102) << ", ore "
                << data::Item::getInstance()->getUserItemAmountByIID(110103) << ", rations "
                << data::Item::getInstance()->getUserItemAmountByIID(110104) << ", water "
                << data::Item::getInstance()->getUserItemAmountByIID(110105) << ", ingots "
                << data::Item::getInstance()->getUserItemAmountByIID(110106) << ")\nlast taps:";
            // The size is unsigned, so it is compared before subtracting: 11 taps start at index
            // 3, 5 taps at index 0.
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
