// The bot's plan: follow the tutorial's finger while there is one; otherwise close what asks to be closed,
// fight with the auto button, walk the map toward what is still fogged until food runs low and go home, and
// on the manor play for the next building: build it when the stock allows, else staff workers and gather
// for what it lacks, mint and buy the rest, make food and goods, sell what piles up, recruit heroes and send
// them out with food. It only chooses finger moves; the driver performs them. It reads the save to decide.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ScreenScan.h"

class SaveCheck;

struct Move {
    enum Kind { Wait, Tap, Hold, Swipe, Back } kind = Wait;
    platform::Vec2 at, to;
    std::string what; // for the last-moves list in a failure report
    float seconds = 0.5f; // how long a hold lasts
    // Frames of 1/15 s to let pass before the next decision: by default a quarter of a second, faster than a
    // player and slow enough for screens to react; longer where the game needs the time anyway.
    int frames = kDecisionFrames;
    static constexpr int kDecisionFrames = 4;
    Move after(int n) && {
        frames = n;
        return std::move(*this);
    }
};

// What the bot read of the save for this decision.
struct Facts {
    long long foodInPack = 0;
    long long heroesInCarriage = 0;
    bool underWay = false;   // an expedition is on the map
    bool tutorialOn = false; // the tutorial is not finished yet
};

// "木材x20" -> {"木材", 20}; false when the text is not a material with its amount.
bool materialOf(const std::string &text, std::string &name, long long &amount);

// Fallen heroes of this level and above are revived; below it a new recruit costs less than the doses.
constexpr int kReviveFromLevel = 2;

class Strategy {
  public:
    Strategy(uint64_t seed, SaveCheck *save) : rng_(seed), save_(save) {}
    Move next(const ScreenScan &scan, const Facts &facts);
    // The tutorial's finger showed at the last decision.
    bool followingGuide() const { return guide_; }
    // Battles the bot saw end with the spoils screen (won) or back at the manor with none (lost).
    int battlesWon() const { return won_; }
    // The last stage has no exit to open: it is cleared once its lord (who comes back) has been beaten.
    bool lordBeaten() const { return lordBeaten_; }
    int battlesLost() const { return lost_; }

  private:
    // The manor's screens, by the main-panel button that opened them.
    enum Screen { Main, Build, Collection, Mint, Shop, Produce, Warehouse, Hero, Venture, Other };

    Move choose(const ScreenScan &scan, const Facts &facts);
    Move guide();
    Move onMap(const ScreenScan &scan, const Facts &facts);
    Move onGate(const ScreenScan &scan);
    static std::vector<const ScreenScan::Target *> gateRows(const ScreenScan &scan);
    Move onCemetery(const ScreenScan &scan);
    // Where the walk heads: a cell of the stage, and whether it is a cell in the fog (reached once lifted).
    struct Goal {
        int x = 0, y = 0;
        long long sid = 0;
        bool fog = false;
    };
    std::optional<Goal> mapGoal(long long sid);
    Move onManor(const ScreenScan &scan);
    Move inScreen(const ScreenScan &scan);
    Move anyForward(const ScreenScan &scan);
    Move leave(const ScreenScan &scan);
    Move onBatch(const ScreenScan &scan);
    Move onBuild(const ScreenScan &scan);
    Move onCollection(const ScreenScan &scan);
    Move onShop(const ScreenScan &scan);
    Move onProduce(const ScreenScan &scan);
    Move onWarehouse(const ScreenScan &scan);
    Move onHero(const ScreenScan &scan);
    Move onVenture(const ScreenScan &scan);
    Move open(const ScreenScan::Target &t, Screen s);
    // A drag of the open screen's list from the row at `from`: to its top first, then on by a screen.
    Move scrollList(platform::Vec2 from, const std::string &list);
    // A drag further down a list of goods whose rows in view offered nothing, while there is more to see.
    std::optional<Move> lookFurther(const ScreenScan &scan, const std::string &list);
    // Mint up to `gold` (for `what`, in the trace), a few hundred presses at most before the next errand.
    Move mintFor(const ScreenScan::Target &mint, long long gold, const std::string &what);
    // Gold for `what`: the warehouse's buyers take the goods beyond the plan first, the mint makes the rest.
    Move goldFor(const ScreenScan::Target *mint, const ScreenScan::Target *warehouse, long long gold,
                 const std::string &what);
    Move tap(const ScreenScan::Target &t) { return {Move::Tap, t.at, {}, t.name}; }
    Move tap(const ScreenScan::Target &t, const std::string &why) { return {Move::Tap, t.at, {}, t.name + " " + why}; }
    int roll(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

    // The save's numbers the plan works from.
    void readSave();
    long long have(const std::string &item) const;
    long long planned(const std::string &item) const; // of it the plan counts on
    long long shortOf(const std::string &item) const; // of the next building's materials
    bool needMet() const;
    long long shopPrice(const std::string &item) const;
    long long keep(const std::string &item) const; // stock kept from the buyers: the plan's and a little
    long long surplusWorth() const;                // what the goods beyond that would sell for
    bool makes(const std::string &item) const; // a product of the production screen
    bool attainable(const std::string &item) const;
    std::set<std::string> wanted() const; // every item the plan counts on
    // The next hero to promote: the kind (by name, empty for none) and the gold it takes; the rest of what it
    // takes is in stock.
    struct Promotion {
        std::string from;
        long long gold = 0;
        bool ready = false;
    };
    Promotion nextPromotion();
    // Revival doses that bringing every fallen hero back takes, and the doses' name.
    long long revivalDoses();
    std::string reviveItem();
    bool since(long long mark, long long decisions) const { return tick_ - mark >= decisions; }

    std::mt19937_64 rng_;
    SaveCheck *save_;
    long long tick_ = 0; // decisions made
    Screen screen_ = Main;
    int tapsLeft_ = 0; // presses left in the screen the errand opened
    int unopened_ = 0; // screens pressed for in a row that did not open
    int mintsLeft_ = 0;

    // The plan: the building aimed at and what it takes (read on the build screen).
    std::string aim_;
    std::map<std::string, long long> need_;
    std::map<std::string, long long> stock_; // by item name
    std::map<std::string, long long> prices_; // the manor shop's
    std::map<std::string, long long> salePrices_; // what the warehouse's buyers pay
    std::set<std::string> products_;          // what the production screen makes
    std::set<std::string> gathered_;          // what the workers' rows bring in
    std::map<std::string, long long> sub_;    // materials of the goods the plan must make first
    std::map<std::string, long long> gear_;   // the expedition's next pack and carriage, one each
    long long carriage_ = 3;                  // heroes the carriage takes
    Promotion promotion_;
    std::string reviveItem_;
    int cemeteryTaps_ = 0; // presses of the cemetery's rows on this visit
    std::map<std::string, std::map<std::string, long long>> gains_; // each worker's goods a cycle, by name
    std::string taskBuilding_;
    long long heroes_ = 0;
    int freeWorkers_ = 0, capacity_ = 0, jobs_ = 0;
    long long goldWanted_ = 0;
    long long batchWant_ = 0; // how many the batch popup that the bot opened is for
    long long lastBuild_ = -100000, lastCollection_ = -100000, lastGather_ = -100000, lastShop_ = -100000,
              lastProduce_ = -100000, lastWarehouse_ = -100000, lastHero_ = -100000, lastVenture_ = -100000;
    bool movedWorker_ = false;
    int collectionVisits_ = 0;
    int dragsDone_ = 0; // drags of the workers' list on this visit
    long long lastFinger_ = 0; // the last decision the tutorial's finger showed
    bool tutorialOn_ = false;
    int trainTried_ = 0; // promotions asked for on this visit of the heroes
    bool trainAsked_ = false; // the open promotion list was answered

    // The map: the party's heading and where it was, to turn when a step does not move it.
    int mapSteps_ = 0;
    int heading_ = 0;
    std::string lastCell_; // "sid x y" of the party at the last step
    std::optional<Goal> goal_;
    int stillSteps_ = 0;
    int detour_ = 0; // steps left of a turn taken round an obstacle

    bool guide_ = false;
    bool autoPressed_ = false;
    bool inBattle_ = false;
    bool sawSpoils_ = false;
    bool tookSpoils_ = false;
    int spoilPresses_ = 0; // presses of "take all" on the spoils screen now showing
    long long lastBread_ = -100;
    int ventureTaps_ = 0, departs_ = 0;
    std::map<std::string, long long> loaded_; // on the preparation panel: each row's number at the last press
    std::set<std::string> full_;
    unsigned long long lastShape_ = 0;
    int sameShape_ = 0;
    int won_ = 0, lost_ = 0;
    bool lordFight_ = false, lordBeaten_ = false;
    int sinceBack_ = 100;
    int waitedForFinger_ = 0;
    long long guideStep_ = -1, guideStepAt_ = 0, ignoreGuideUntil_ = 0; // decisions spent waiting for the tutorial's next finger
};
