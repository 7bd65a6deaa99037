// Plays the game's economy for a number of in-game days over the real data modules: a simple player who settles
// the workers' gain, gathers, mints, builds, assigns workers, makes goods, sells, trains heroes and sends the
// party to the hardest stage it can take, with the clock and the random seed injected. Prints one line a day
// (gold, stock, heroes, stages) and a closing reading: the day each stage was first cleared, how fast the manor
// came back after a lost party, and whether any income grows without bound.
#pragma once

#include "BattleEstimate.h"

#include "platform/value/Variant.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class DBSqlite;

namespace sim {

struct Options {
    int days = 30;
    uint64_t seed = 1;
    std::string resources; // the folder that holds sql/ (the shipped Resources by default)
    int loseParty = 0;     // when not 0, the party is lost on purpose at noon of that day
    bool sessions = false; // print each visit of the player as well
};

class EconomySimulator {
  public:
    explicit EconomySimulator(Options options);
    ~EconomySimulator();
    EconomySimulator(const EconomySimulator &) = delete;
    EconomySimulator &operator=(const EconomySimulator &) = delete;

    // 0 when the run went through; 1 when the save could not be made.
    int run(std::ostream &out);
    // The battle table: for each stage, the weakest party of one hero kind (three, four or six of it) that beats
    // the stage's roaming monsters and its gate keeper nineteen times in twenty, without talents or rations.
    int battles(std::ostream &out);

  private:
    struct Hero {
        int rid = 0;
        std::string name;
        int level = 0;
        Fighter fighter;
        double score = 0;
    };
    struct Day {
        long long minted = 0, gathered = 0, sold = 0, looted = 0, made = 0;
        int trips = 0, wins = 0, wipes = 0, fights = 0;
        std::vector<int> firstClears;
        std::map<int, long long> soldBy; // item -> gold its sales brought
    };

    bool openSave();
    void closeSave();
    void settleJobs();
    void setClock(int64_t epoch);

    void visit(bool expeditionDue, std::ostream &out);
    void touchButtons();
    void collect();
    void answerSudden();
    void buildAll();
    void assignWorkers();
    void makeGoods();
    void sellSurplus();
    void buyGoods();
    int shotsWanted();
    // The most of an item that the next building, housing level or tool asks for.
    int savingFor(int iid);
    void careForFallen();
    void trainHeroes();
    void expedition(std::ostream &out);
    void loseTheParty(std::ostream &out);

    std::vector<Hero> heroesOwned();
    std::vector<Hero> party();
    Hero heroOf(int rid);
    BattleEstimate estimateFor(const std::vector<Hero> &members, int rations);
    Foe foeOf(const platform::Variant &monster) const;
    Buffs buffs();
    double partyScore();
    std::vector<platform::Variant> gateKeeperRounds(int fid);
    int gateKeeperOf(int sid);
    int hiveOf(int sid);
    int distanceTo(int sid, int fid);
    bool fightOnce(BattleEstimate &team, const platform::Variant &monster, int &food);

    int stock(int iid);
    int price(int iid);
    std::string itemName(int iid);
    void printDay(int day, std::ostream &out);
    std::string topSeller();
    void printReading(std::ostream &out);

    Options options;
    std::string saveDir;
    DBSqlite *db = nullptr;
    int64_t start = 0;
    int64_t now = 0;
    int day = 0;
    Day today;
    std::vector<Day> days;
    std::map<int, int> firstCleared;                   // stage -> day
    std::map<int, long long> dayStock;                 // item -> stock at the start of the day
    std::vector<std::map<int, long long>> dailyGrowth; // per day: item -> stock change
    int64_t wipedAt = 0;
    double strengthBeforeWipe = 0;
    std::vector<std::pair<int64_t, int64_t>> recoveries; // (lost at, strength back at)
};

} // namespace sim
