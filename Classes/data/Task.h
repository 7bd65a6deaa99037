// Tasks and sudden events. Every part of the game reports its deeds here through a check (a building raised,
// a monster killed, a button pressed); a task whose cause matches and whose conditions hold is recorded for the
// player, its results are granted once, and "taskComplete" goes out. Sudden events (offers and mishaps on the
// manor) use the same records. Completed tasks also unlock the manor's buttons.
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

class Task : public custom::Event, public custom::Memories {
  public:
    static const std::string TABLE_TASK;           // "task"
    static const std::string TABLE_TASK_TYPE;      // "task_type"
    static const std::string TABLE_TASK_BUTTON;    // "task_button"
    static const std::string TABLE_TASK_CAUSE;     // "task_cause"
    static const std::string TABLE_TASK_CONDITION; // "task_condition"
    static const std::string TABLE_TASK_RESULT;    // "task_result"
    static const std::string TABLE_TASK_SUDDEN;    // "task_sudden"
    static const std::string TABLE_USER_TASK;      // "user_task"
    static const std::string TABLE_USER_BUTTON;    // "user_button"

    // Each event's payload points at the task map (a VariantMap), valid during the dispatch only.
    static const custom::EventName<platform::VariantMap> TASK_COMPLETE;  // "taskComplete"
    static const custom::EventName<platform::VariantMap> SUDDEN_OCCUR;   // "suddenOccur"
    static const custom::EventName<platform::VariantMap> SUDDEN_CONFIRM; // "suddenConfirm"
    static const custom::EventName<platform::VariantMap> SUDDEN_CANCEL;  // "suddenCancel"

    // The result types of task_result rows: what a completed task grants. Screens that react to a completed
    // task switch on these.
    static constexpr int RES_ITEM = 410101;        // items into the warehouse
    static constexpr int RES_PRODUCT_ADD = 410102; // a product the production screen can make
    static constexpr int RES_PRODUCT_DEL = 410104; // a product taken off that screen
    static constexpr int RES_BUILD = 410202;       // a building that can be raised
    static constexpr int RES_WORKER = 410203;      // a worker that can be hired
    static constexpr int RES_ROLE = 410301;        // a hero
    static constexpr int RES_SHOP = 410402;        // goods the shop sells
    static constexpr int RES_STAGE = 430202;       // a stage to set out for
    static constexpr int RES_TALENT = 510101;      // a talent
    static constexpr int RES_ACHIEVEMENT = 510201; // an achievement
    static constexpr int RES_BUTTON = 310101;      // a main panel button (see ButtonIds.h)

    // A sudden event never comes within this many seconds of the last answered one.
    static constexpr int SUDDEN_PAUSE = 100;

    static Task *getInstance();
    static void destroyInstance();

    // The task row with `cause`, `condition`, `result` (lists) and `sudden` (with its `item`); memoised.
    platform::Variant getTaskByTID(int tid);
    platform::VariantList getCause(int tid);
    platform::VariantList getCondition(int tid);
    platform::VariantList getResult(int tid);
    platform::Variant getSudden(int tid);
    bool isUserTaskExist(int tid);

    bool checkCondition(int tid);
    // Records the task for the player if it may complete now; a task that completes once is recorded once even
    // when two checks race for it. True when this call recorded it.
    bool achieve(int tid);
    // Grants the task's results, all or none.
    bool runResult(int tid);

    // Checks that complete their tasks at once; true when at least one task completed.
    bool baseCheck();
    bool buildCheck(int bid);
    bool scanCheck(int n);
    bool talentCheck(int id);
    bool acheivementCheck(int id);
    bool fieldCheck(int fid, int type);
    bool fieldEnterCheck(int fid);
    bool fieldClearCheck(int fid);
    bool fieldQuitCheck(int fid);
    bool fieldFailedCheck(int fid);
    bool wormholeCheck();

    // Checks that run on the background worker; their results and events follow on the main thread.
    void gamblingCheck();
    void buttonCheck(int btid);
    void stageClearCheck(int sid);
    void itemCheck(int iid);
    void roleCheck(int rid);
    void buriedCheck(int rid);
    void stageEnterCheck(int sid);
    void towerCheck(int round);
    void eatCheck();
    void killEnemyCheck(int mid);
    // The achievements and talents whose condition is on counter `cid` (any counter for 0) and that it has now
    // reached, all of them.
    void counterCheck(int cid);

    // The buttons that completed tasks unlocked (also kept in the module).
    std::vector<int> getButtons();
    bool BtnIsTouched(int btid);
    void setBtnShowNew(int btid);

    // Raises a sudden event: its tid, or 0 when none may come now.
    int suddenCheck();
    bool suddenAchieve(int tid);
    // False, with nothing changed, when the player lacks the named item amount or already answered it.
    bool suddenConfirm(int tid);
    void suddenCancel(int tid);

  private:
    friend class ModuleInstance<Task>;
    Task();
    ~Task() override = default;
    void init();

    // Background-safe pieces: they read through the connection only, never the memo caches.
    bool conditionsHold(int tid, bool multiple);
    bool isMultiple(int tid);
    bool achieveUncached(int tid);
    bool record(int tid, bool multiple);
    std::vector<int> tidsOf(int type, const std::string &match, const std::vector<platform::Variant> &params);
    bool immediate(int type, const std::string &match, const std::vector<platform::Variant> &params, bool lowestOnly);
    void background(std::function<std::vector<int>()> job);
    void backgroundMatch(int type, const std::string &match, std::vector<platform::Variant> params);
    bool canComplete(int tid);
    std::vector<int> completable(const std::vector<int> &tids);
    int completed(const std::vector<int> &tids);
    int lastAnsweredType(long now, bool &tooSoon);

    DBSqlite *db = nullptr;
    int uid = 1;
    std::vector<int> buttons;
};

} // namespace data
