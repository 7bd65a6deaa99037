// The bot's choices, one finger move at a time, from what the screen shows and a few numbers of the save.
#include "Strategy.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "TutorialAsk.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"

using platform::testing::Player;

namespace {

// Never pressed: the save's reset lives behind the settings, the ranking needs the network, and the premium
// purchase is not part of playing.
const std::set<std::string> kNever = {"settingsBtnArea", "rankBtnArea", "rmbBuy",     "rmbBuyArea",
                                      "quitBtnArea",     "InfoBtnArea", "infoBtnArea"};
// What closes a screen and goes back to the one before.
const std::set<std::string> kGoBack = {"gobackBtnArea", "gobackArea", "gobackBtnAra", "gobacktBtnArea",
                                       "backBtnArea",   "backArea",   "closeBtnArea", "shutdownArea"};
// What moves the game on in a screen: gather, staff a worker, build, make, buy or sell a row, recruit.
const std::set<std::string> kForward = {"collectionBtnArea", "increaseBtnArea", "nameBackArea", "namebackArea",
                                        "recruitBtnArea"};
// Pressed only when nothing else is offered: taking workers off and the description popups.
const std::set<std::string> kLast = {"decreaseBtnArea", "nameBtnArea"};
// Popups that ask for an answer, in the order the bot gives it: take the spoils, then close, then say yes.
const char *const kAnswers[] = {"confirm",      "getallArea",  "shutdownArea", "revivalBtnArea",
                                "csureBtnArea", "sureBtnArea", "enterBtnArea", "closeBtnArea"};
// The manor's errands, each a button of the main panel ("" is the swipe to the expedition panel).
const char *const kErrands[] = {"alchemyBtnArea",   "collectionTextArea", "buildBtnArea",
                                "produceBtnArea",   "alchemyBtnArea",     "storeBtnArea",
                                "warehouseBtnArea", "heroBtnArea",        ""};

// Decisions (a quarter second each) to wait for the tutorial's next finger: a minute.
constexpr int kFingerPatience = 240;

} // namespace

Move Strategy::next(const ScreenScan &scan, const Facts &facts) {
    Move m = choose(scan, facts);
    // Two backs in a row quit the game from the main panel: at most one every three seconds.
    if (m.kind == Move::Back) {
        if (sinceBack_ < 12)
            m = {};
        else
            sinceBack_ = 0;
    }
    ++sinceBack_;
    return m;
}

Move Strategy::choose(const ScreenScan &scan, const Facts &facts) {
    if (scan.fading) return {};
    sameShape_ = scan.shape == lastShape_ ? sameShape_ + 1 : 0;
    lastShape_ = scan.shape;

    // Battle bookkeeping: a battle ends on the spoils screen (won) or, without it, back home (lost).
    if (scan.battle) {
        if (!inBattle_) {
            inBattle_ = true;
            autoPressed_ = false;
            sawSpoils_ = false;
        }
    } else if (inBattle_) {
        if (scan.find("getallArea") || scan.find("shutdownArea")) sawSpoils_ = true;
        if (scan.map || scan.manorMain) {
            ++(sawSpoils_ || scan.map ? won_ : lost_);
            inBattle_ = false;
        }
    }

    Move g = guide();
    if (g.kind != Move::Wait || guide_) {
        waitedForFinger_ = 0;
        return g;
    }
    // While the tutorial runs, a player waits for its finger rather than pressing on ahead (a press of its
    // own would count as the step's); only when no finger comes for a while does the bot go on by itself.
    if (facts.tutorialOn && !scan.battle && ++waitedForFinger_ < kFingerPatience) return {};

    if (scan.battle) {
        if (!autoPressed_)
            if (const auto *a = scan.find("autoBtn")) {
                autoPressed_ = true;
                return tap(*a);
            }
        return {};
    }
    for (const char *answer : kAnswers)
        if (const auto *t = scan.find(answer)) {
            // An answer that changes nothing twice in a row: the popup wants something else, go back.
            // (Never on the main panel, where two backs quit the game.)
            if (sameShape_ > 2 && !scan.manorMain) return {Move::Back, {}, {}, "back (popup did not close)"};
            return tap(*t);
        }
    if (scan.map) return onMap(scan, facts);
    mapSteps_ = 0;
    if (scan.manorMain) return onManor(scan);
    return inScreen(scan);
}

Move Strategy::guide() {
    const tutorial_ask::Ask ask = tutorial_ask::read();
    guide_ = ask.kind != tutorial_ask::Ask::None;
    switch (ask.kind) {
    case tutorial_ask::Ask::None:
        return {}; // no finger, or one still on its way: wait for it to settle
    case tutorial_ask::Ask::Hold:
        return {Move::Hold, ask.at, {}, "guide: " + ask.label};
    case tutorial_ask::Ask::TouchAnywhere:
        return {Move::Tap, ask.at, {}, "guide: tip " + ask.label};
    case tutorial_ask::Ask::Tap:
        break;
    }
    return {Move::Tap, ask.at, {}, "guide: " + ask.label};
}

Move Strategy::onMap(const ScreenScan &scan, const Facts &facts) {
    // Home when the food is nearly gone or the walk has been long enough to bring spoils back.
    if (facts.underWay && (facts.foodInPack <= 2 || mapSteps_ >= 80))
        if (const auto *home = scan.find("gohomeBtnArea")) return tap(*home);
    ++mapSteps_;
    static const float kAngles[] = {0, 90, 180, -90};
    const float r = kAngles[roll(4)] * 3.14159265f / 180.0f;
    const platform::Vec2 at(scan.party.x + scan.cell * std::cos(r), scan.party.y + scan.cell * std::sin(r));
    if (!Player::window().contains(at)) return {};
    return {Move::Tap, at, {}, "walk"};
}

Move Strategy::onManor(const ScreenScan &scan) {
    tapsLeft_ = 0;
    ventureTaps_ = 0;
    if (mintsLeft_ > 0)
        if (const auto *m = scan.find("alchemyBtnArea")) {
            --mintsLeft_;
            return tap(*m);
        }
    // The next errand whose button shows (the panel unlocks them as the game goes on).
    for (std::size_t tries = 0; tries < std::size(kErrands); ++tries) {
        const std::string errand = kErrands[errand_];
        errand_ = (errand_ + 1) % static_cast<int>(std::size(kErrands));
        tapsLeft_ = 10;
        if (errand.empty()) {
            if (scan.find("ventureTextArea")) return tap(*scan.find("ventureTextArea"));
            continue;
        }
        if (const auto *b = scan.find(errand)) {
            if (errand == "alchemyBtnArea") mintsLeft_ = 6;
            return tap(*b);
        }
    }
    return {};
}

Move Strategy::swipeHome() { return {Move::Swipe, {700, 700}, {200, 700}, "swipe to the manor"}; }

Move Strategy::inScreen(const ScreenScan &scan) {
    // The expedition panel: load food and heroes, then depart.
    if (const auto *depart = scan.find("crusadeBtnArea")) {
        std::vector<const ScreenScan::Target *> more;
        for (const auto &t : scan.buttons)
            if (t.name == "increaseBtnArea") more.push_back(&t);
        ++ventureTaps_;
        if (ventureTaps_ < 24 && !more.empty()) return tap(*more[static_cast<std::size_t>(ventureTaps_) % more.size()]);
        // Not enough to depart with yet: back to the manor's errands.
        if (ventureTaps_ > 26) {
            ventureTaps_ = 0;
            if (const auto *back = scan.find("gobacktBtnArea")) return tap(*back);
            return swipeHome();
        }
        return tap(*depart);
    }
    std::vector<const ScreenScan::Target *> forward, other, back;
    for (const auto &t : scan.buttons) {
        if (kNever.count(t.name) || kLast.count(t.name)) continue;
        (kGoBack.count(t.name) ? back : kForward.count(t.name) ? forward : other).push_back(&t);
    }
    const auto &choices = forward.empty() ? other : forward;
    if (tapsLeft_ > 0 && !choices.empty() && sameShape_ < 8) {
        --tapsLeft_;
        return tap(*choices[static_cast<std::size_t>(roll(static_cast<int>(choices.size())))]);
    }
    tapsLeft_ = 0;
    if (!back.empty()) return tap(*back.front());
    return {Move::Back, {}, {}, "back"};
}
