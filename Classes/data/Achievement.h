// Counters (running tallies of the player's deeds: kills, fields taken, rations eaten, ...) and the
// achievements the player holds, with each achievement's progress on its counter.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Achievement : public custom::Event, public custom::Memories {
  public:
    static const std::string TABLE_ACHIEVEMENT;      // "achievement"
    static const std::string TABLE_USER_ACHIEVEMENT; // "user_achievement"
    static const std::string TABLE_COUNTER;          // "counter"
    static const std::string TABLE_USER_COUNTER;     // "user_counter"
    static const custom::EventName<int> TASK_CHECK;  // "counterTaskCheck": the counter's id (heard by the tasks)

    static Achievement *getInstance();
    static void destroyInstance();

    // Queues the increment on the background worker that also runs the task checks, and returns at once;
    // a check queued afterwards sees the new amount. n <= 0 counts nothing.
    void count(int cid, int n);
    // 0 for a counter never counted.
    int getCounterAmountByCid(int cid);
    // The catalogue row (an empty map for an unknown id), memoised.
    platform::Variant getAchievementByAID(int aid);
    // The player's user_achievement row, or an empty map when the player does not hold it.
    platform::Variant getUserAchievementByAID(int aid);
    // False, and nothing written, when the player already holds it.
    bool addAchievement(int aid);
    // Every achievement in aid order with `complete` and, for counter achievements, `isCounter`, `counter`, `total`.
    platform::Variant getUserAchievements();

  private:
    friend class ModuleInstance<Achievement>;
    Achievement();
    ~Achievement() override = default;
    void init();

    DBSqlite *db = nullptr;
    int uid = 1;
};

} // namespace data
