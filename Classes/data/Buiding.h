// The manor's real-time economy: the building catalogue and construction costs, the worker kinds and what each
// makes or uses up, the player's buildings and worker assignments, and the two clocks of the manor (the gain
// settled from real time, and manual gathering).
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "Classes/data/Outcome.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Building : public custom::Event, public custom::Memories {
  public:
    static const custom::EventName<platform::VariantMap> BUILD;
    static const custom::EventName<> WORKER_CHANGE;
    static const custom::EventName<platform::VariantList> EVENT_GATHER;
    static const custom::EventName<platform::VariantMap> GAIN;

    // The workers' housing occupies one row whose id moves along this range with its level.
    static constexpr int SUPPORT_FIRST = 110101;
    static constexpr int SUPPORT_LAST = 110138;
    static constexpr int SUPPORT_MAX = 38;
    static constexpr int WORKERS_PER_LEVEL = 5;
    // While the player has this building, the gain interval is halved.
    static constexpr int FAST_GAIN_BUILDING = 111501;

    static Building *getInstance();
    static void destroyInstance();

    static bool isSupport(int bid) { return bid >= SUPPORT_FIRST && bid <= SUPPORT_LAST; }

    platform::VariantMap getBuildingByBID(int bid);
    platform::VariantList getBuildByBID(int bid);
    platform::VariantList getWorkersByBID(int bid);
    platform::VariantList getWorkerGainByWID(int wid);
    int getUserBuildAmountByBID(int bid);
    int getUserWorkerAmountByWID(int wid);
    platform::VariantMap getUserBuildByBID(int bid);
    platform::VariantList getUserBuildList();
    int getWorkTotal();
    int getWorkFree();
    int getGainInterval();
    platform::VariantMap getUserGain();
    platform::VariantList getUserGainList();

    void addUserBuild(int bid);
    void addUserWorker(int wid);
    // Raises the building one level, paying its materials: done (1), or refused with the missing materials in
    // the shortfall, an unknown building or one that cannot be raised, or a failed write. Announced as BUILD.
    Outcome build(int bid);
    // False when the player's row could not be raised.
    bool userBuildPlus(int bid);
    // 1 on success; 0 and nothing changes for n <= 0 or too few free (or assigned) workers.
    int workerPlus(int wid, int n);
    int workerReduce(int wid, int n);
    // Settles the whole cycles since the last settlement, up to the offline cap, in one change.
    platform::VariantMap gain();
    platform::VariantList gather();

  private:
    friend class ModuleInstance<Building>;
    Building();
    ~Building() override;
    void init();
    platform::VariantList itemRowsWithAmount(const platform::VariantList &rows);
    void tutorialAfterBuild(int bid);

    DBSqlite *db = nullptr;
    int uid = 1;
};

} // namespace data
