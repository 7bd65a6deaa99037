// The expedition: the party's record, its walk over a stage map cell by cell (food, fog, encounters, fields),
// the battle bookkeeping, the wipe-out and the return home; and what it carries: the pack of items, the carriage
// of heroes and the spoils waiting to be picked up.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "platform/value/Variant.h"

#include <functional>
#include <string>
#include <vector>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

// What the tutorial says of the expedition, handed in by whoever moves the party or reports its defeat: the rules
// ask the tutorial nothing (data::Guid::expeditionLessons() tells it). The default: no tutorial.
struct ExpeditionLessons {
    bool running = false;          // under way: only its monster meets the party, and a wipe-out spares the heroes
    bool walksDone = true;         // the walking lessons are over: monsters may meet the party
    bool battleLessonsDone = true; // the battle lessons have had their battle
};

// A cell position on the stage map, as the map screen receives it.
struct CrusadePoint {
    float x = 0.0f;
    float y = 0.0f;
};

class Crusade : public custom::Event, public custom::Memories {
  public:
    static const custom::EventName<platform::Variant> ENCOUNTER;       // "userEncounter"
    static const custom::EventName<> NOTHING_HAPPEN;                   // "nothing_happen"
    static const custom::EventName<platform::Variant> FIELD_ENTER;     // "fieldEnter"
    static const custom::EventName<> FIELD_CLEAR;                      // "fieldClear"
    static const custom::EventName<platform::VariantList> FOG_CLEAR;   // "fogClear"
    static const custom::EventName<platform::VariantMap> ACE;          // "crusadeTeamAce"
    static const custom::EventName<> SHELTER_DROP;                     // "shelterPickUp"
    static const custom::EventName<platform::Variant> PACKAGE_CHANGE;  // "crusadePackageChange"
    static const custom::EventName<platform::Variant> CARRIAGE_CHANGE; // "crusadeCarriageChange"

    // The module's own note to itself: a task check to run once the change that asked for it is kept (a check
    // records its task in a change of its own, and must neither spoil nor outlive the step's change).
    static const custom::EventName<platform::VariantMap> TASK_CHECK; // "crusadeTaskCheck"

    static const std::string TABLE_USER_CRUSADE;          // "user_crusade"
    static const std::string TABLE_USER_CRUSADE_DROP;     // "user_crusade_drop"
    static const std::string TABLE_USER_CRUSADE_PACKAGE;  // "user_crusade_package"
    static const std::string TABLE_USER_CRUSADE_CARRIAGE; // "user_crusade_carriage"

    static constexpr int FOOD_IID = 110104;
    static constexpr int GOLD_IID = 100101;
    static constexpr int CAUSE_STARVED = 110101;
    static constexpr int CAUSE_DEFEATED = 110201;
    static constexpr int TAI_FID = 110701;
    static constexpr int HOME_PORTAL_TYPE = 100101;
    static constexpr int BEACON_IID = 110206;
    static constexpr int MANOR_SHOP_FID = 100101;

    static Crusade *getInstance();
    static void destroyInstance();

    // Where the "远征带回" line goes; the shell hands it to the message board. Empty: the line is only logged.
    static void setBoardPoster(std::function<void(const std::string &)> poster);

    // Record and queries.
    platform::Variant getUserCrusade();
    platform::Variant getUserCrusadeWithoutInit();
    platform::VariantMap getStage();
    platform::VariantList getStageMap();
    platform::Variant getCoord(int x, int y);
    void coordExpire(int x, int y);
    platform::Variant fieldView();
    bool isInTAI();

    // Expedition course.
    int depart();
    int depart(int sid);
    // Takes the party through the gate it stands on to stage `sid`. A gate never entered asks for its keys: all
    // are checked, then paid in the same change as the move. 1 done; 0 a key is missing; -1 the save refused the
    // change or no expedition is under way. Only a 1 changes anything.
    int passGate(int sid);
    void townPortal();
    // What the go-home button charges: a beacon at home is used; without one a beacon is bought from the
    // manor's shop and used at once; a purse that cannot pay it takes the party home all the same, so nobody is
    // stranded on a stage.
    enum class HomeFare { Beacon, Bought, Free };
    HomeFare homeFare();
    // The manor shop's price of a beacon (its catalogue price when the shop lists none).
    int beaconPrice();
    // Pays the fare and brings the party home in one change. True when it is home; false when the save refused
    // the change (nothing paid, the party still out).
    bool goHomeByBeacon();
    void ace(const ExpeditionLessons &lessons);
    void ace(int cause, const ExpeditionLessons &lessons);

    // Movement.
    CrusadePoint moveNorth(const ExpeditionLessons &lessons);
    CrusadePoint moveSouth(const ExpeditionLessons &lessons);
    CrusadePoint moveEast(const ExpeditionLessons &lessons);
    CrusadePoint moveWest(const ExpeditionLessons &lessons);
    // A target off the stage's map is refused: nothing is written and the party stays where it was.
    CrusadePoint move(int x, int y, bool quiet, const ExpeditionLessons &lessons);
    CrusadePoint moveOrigin(const ExpeditionLessons &lessons);
    // Reads the record, the stage and its map again after a change the save refused.
    void reloadFromSave();
    void consume(const ExpeditionLessons &lessons);
    void consumeByEnhanceLife();

    // Fields, by cell row, by cell id or by coordinates on the current stage.
    bool fieldEnter(const platform::Variant &cell);
    bool fieldEnter(int id);
    bool fieldEnter(int x, int y);
    void fieldClear(const platform::Variant &cell);
    void fieldClear(int id);
    void fieldClear(int x, int y);
    void fieldFailed(const platform::Variant &cell);
    void fieldFailed(int id);
    void fieldFailed(int x, int y);
    bool fieldSiege(const platform::Variant &cell);
    bool fieldSiege(int id);
    bool fieldSiege(int x, int y);
    void scan(int x, int y);

    // Battle outcome.
    // `fieldCellId`: the cell of a field whose round this fight was (0 for a fight met on the way).
    void killMonster(int mid, int fieldCellId = 0);
    void pushTower(int fieldCellId = 0);

    // Pack.
    int getPackageTotal();
    int getPackageSpace();
    int getPackageSpace(int iid);
    int getPackageCurrent();
    int getPackageCurrent(int iid);
    platform::Variant getPackage();
    platform::Variant getPackage(bool all);
    int packageIn(int iid, int n);
    int packageInByPickup(int iid, int n);
    int packageOut(int iid, int n);
    void packageDelivery();
    void packageTake();
    platform::Variant packageLose();

    // Carriage.
    int getCarriageTotal();
    int getCarriageCurrent();
    int getCarriageCurrent(int rid);
    platform::Variant getCarriage();
    platform::Variant getCarriage(bool rows);
    // Under way the party is fixed: carriageIn refuses with 1 (as for too few heroes), carriageOut with 1 unless
    // it only lets go of heroes no longer alive.
    int carriageIn(int rid, int n);
    int carriageOut(int rid, int n);

    // Spoils: a second spoil of the same item adds to the first.
    void drop(int iid, int amount);
    platform::Variant getDrops();
    void dropsClear();
    // Moves n units of a spoil into the pack in one transaction: 0 done, 2 does not fit, 3 too few spoils,
    // -1 a write failed (nothing changed).
    int dropToPackage(int iid, int n);
    // Moves n units from the pack back to the spoils in one transaction: 0 done, 3 the pack holds fewer, -1 failed.
    int packageToDrop(int iid, int n);

    // Switches of the developer console.
    bool encounterSwitch = true;
    bool moveConsumeSwitch = true;
    bool battleConsumeSwitch = true;

    // Mirrors of the module state, for the screens and tests.
    int getSid() const { return sid; }
    int getX() const { return x; }
    int getY() const { return y; }
    float getFood() const { return food; }
    float getStepsSinceEncounter() const { return stepsSinceEncounter; }

    const std::vector<int> &getSupplyItems() const { return supplyItems; }

  private:
    friend class ModuleInstance<Crusade>;
    Crusade();
    ~Crusade() override;
    void init();

    bool isSupply(int iid) const;
    bool isDeparted();
    int itemSpace(int iid);
    // An item of space 0 exactly: it goes home at a wipe-out and, as a key, may be paid from the manor stock.
    // Space -1 (a currency or a tool) takes no room either, but has neither privilege.
    bool goesHomeAlways(int iid);
    bool inMap(int cx, int cy) const;
    platform::Variant *cachedCell(int cx, int cy);
    void playStep(int cx, int cy, bool needsTutorial, bool eats, const ExpeditionLessons &lessons);
    void rollEncounter(bool needsTutorial, const ExpeditionLessons &lessons);
    void notifyPackage(int iid, int change);
    void notifyCarriage(int rid, int change);
    float buffValue(int buffId, float otherwise);
    platform::Variant cellByID(int id);
    platform::Variant cellByCoord(int cx, int cy);
    bool hasKeys(const platform::Variant &keys);
    bool payKeys(const platform::Variant &keys);
    void postBoard(const std::string &text);
    void afterChange(const std::string &check, int id);
    // Unloads the pack into the manor stock and returns the board line's list of what came home.
    std::string takePackageHome();
    // Adds `change` units to the player's pack row of `iid` (a negative change takes them out).
    // Both refuse a change that would take the row past INT_MAX: a unit moved between pack and spoils is never lost.
    bool writePackage(int iid, long long change);
    bool writeDrop(int iid, long long change);
    // `capped`: a gain that would pass INT_MAX stops there instead of being refused.
    bool addAmount(const std::string &table, int iid, long long change, bool capped);
    // The player's pack rows in the order they were loaded.
    platform::VariantList packRows();

    DBSqlite *db = nullptr;
    int uid = 1;
    std::string uidText = "1";
    int sid = 0;
    int x = 0;
    int y = 0;
    float food = 0.0f;
    float foodPerMove = 1.0f;
    float stepsSinceEncounter = 0.0f;
    // Set when the party is wiped out, so the step that caused it plays nothing further.
    bool wipedOut = false;
    platform::VariantMap stage;
    platform::VariantList cells;
    std::vector<int> supplyItems;
};

} // namespace data
