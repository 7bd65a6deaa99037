// The bot's plan: follow the tutorial's finger while there is one; otherwise close what asks to be closed,
// fight with the auto button, walk the map until food runs low and go home, and on the manor go round the
// errands (mint, gather, build, produce, sell, warehouse, heroes, the expedition) pressing what each screen
// offers. It only chooses finger moves; the driver performs them.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "ScreenScan.h"

struct Move {
    enum Kind { Wait, Tap, Hold, Swipe, Back } kind = Wait;
    platform::Vec2 at, to;
    std::string what; // for the last-moves list in a failure report
};

// What the bot read of the save for this decision.
struct Facts {
    long long foodInPack = 0;
    long long heroesInCarriage = 0;
    bool underWay = false;   // an expedition is on the map
    bool tutorialOn = false; // the tutorial is not finished yet
};

class Strategy {
  public:
    explicit Strategy(uint64_t seed) : rng_(seed) {}
    Move next(const ScreenScan &scan, const Facts &facts);
    // The tutorial's finger showed at the last decision.
    bool followingGuide() const { return guide_; }
    // Battles the bot saw end with the spoils screen (won) or back at the manor with none (lost).
    int battlesWon() const { return won_; }
    int battlesLost() const { return lost_; }

  private:
    Move choose(const ScreenScan &scan, const Facts &facts);
    Move swipeHome();
    Move guide();
    Move onMap(const ScreenScan &scan, const Facts &facts);
    Move onManor(const ScreenScan &scan);
    Move inScreen(const ScreenScan &scan);
    Move tap(const ScreenScan::Target &t) { return {Move::Tap, t.at, {}, t.name}; }
    int roll(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

    std::mt19937_64 rng_;
    bool guide_ = false;
    int errand_ = 0;   // which main-panel errand comes next
    int tapsLeft_ = 0; // presses left in the screen the errand opened
    int mintsLeft_ = 0;
    int mapSteps_ = 0; // taps on the map this expedition
    bool autoPressed_ = false;
    bool inBattle_ = false;
    bool sawSpoils_ = false;
    int ventureTaps_ = 0;
    unsigned long long lastShape_ = 0;
    int sameShape_ = 0;
    int won_ = 0, lost_ = 0;
    int sinceBack_ = 100;
    int waitedForFinger_ = 0; // decisions spent waiting for the tutorial's next finger
};
