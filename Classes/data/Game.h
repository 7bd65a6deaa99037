// The player's second record: a gold counter, an `act` counter and the two assistant positions that can be
// unlocked. The boot creates it and its row; the coins the player really spends live in the items module.
#pragma once

#include "Classes/core/Event.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Game : public custom::Event {
  public:
    static const std::string TABLE_GAME;
    static const custom::EventName<int> GOLD_CHANGE;
    static const custom::EventName<int> ACT_CHANGE;

    static Game *getInstance();
    static void destroyInstance();

    int getUID() const { return uid; }
    // The player row joined with the user_game row.
    platform::VariantMap getDetail();

    int getGold();
    void setGold(int g);
    // False and nothing changes when the counter would go below zero; a total beyond INT_MAX is capped there.
    bool goldPlus(int n);
    bool goldReduce(unsigned n);

    int getAct();
    void setAct(int a);
    bool actPlus(int n);
    bool actReduce(unsigned n);

    void setDate();
    void setDate(long ignored);
    void setDate(const std::string &text);
    std::string getDate();

    // type 1 opens the left position, type 2 the right one; anything else does nothing.
    void openAssisPosition(int type);
    // 0 none open, 1 left, 2 right, 3 both.
    int getAssisOpen();

  private:
    friend class ModuleInstance<Game>;
    Game();
    ~Game() override;
    void init();
    // False, and the loaded total stays as it was, when the row cannot be written.
    bool setCounter(const char *column, const custom::EventName<int> &event, int &field, int value);
    // False and nothing changes when the counter would go below zero.
    bool changeCounter(const char *column, const custom::EventName<int> &event, int &field, long long change);

    DBSqlite *db = nullptr;
    int uid = 1;
    int gold = 0;
    int act = 0;
};

} // namespace data
