// The player's progress through the tutorial: which guide group is current, how many of its steps are done,
// and which step the tutorial layers show next ("updateGuid").
#pragma once

#include "Classes/core/Event.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

struct ExpeditionLessons;

template <typename T> class ModuleInstance;

class Guid : public custom::Event {
  public:
    static const std::string TABLE_GUID;                              // "user_guid"
    static const custom::EventName<platform::VariantMap> UPDATE_GUID; // "updateGuid": {guidId, step}
    static const custom::EventName<> DELETE_GUID;                     // "deleteGuid"
    static const std::string TABLE_GIFT; // "user_guid_gift": the lesson gifts already handed over

    static Guid *getInstance();
    static void destroyInstance();

    static int getCurrentGuidId();
    static bool isGuidFinish();

    int getStepByGuidId(int gid);
    void setStepByGuidId(int gid, int step);
    int getMaxStepByGuidId(int gid);
    // True for every group once the whole tutorial is finished.
    bool getGuideTaskFinishState(int gid);
    // What the expedition's rules are told of the tutorial.
    ExpeditionLessons expeditionLessons();
    // Chooses the current group (0 keeps it) and announces its next step; false when nothing is shown.
    bool showGuid(int gid);
    // The player did `action` (a button or action id): advance the current group, or repeat its step.
    void updateGuidInfo(int action);

    void showBattleSelectGuid();
    void showBattleChoiceGuid();
    void showHomeGuid();
    void battleSelectSure();
    void battleChoiceSure();
    void FinishBattleGuide();
    void clearAllGuid();

    // The manor layer code of the current step, -1 when finished or none.
    int getGuideLayer();
    bool isNeedClearData();
    bool isCanFastOperateWorkers();
    bool isCanShowMapGuid();
    bool isCanMoveOtherDirection();
    bool isCanShowShelterGuid();
    bool isCanShowHomeGuid();

    // Hands over a lesson's gift (item `iid` × n) the first time step `step` of group `gid` is shown, and
    // never again for this save, however often the step is shown or the game restarted: the record and the
    // gift are written together. False when it was given before or could not be written.
    bool giveLessonGift(int gid, int step, int iid, int n);
    bool isLessonGiftGiven(int gid, int step);

    // A lesson waits for something the player cannot pay yet, while the finger leads elsewhere to earn it: the
    // presses on the way are not the lesson's steps. Lifting the hold shows the lesson's step again.
    void setOnHold(bool hold);
    bool isOnHold() const { return onHold; }

    // The go-home hint was touched: it stays away until the program restarts.
    void setHomeHintDismissed(bool dismissed) { homeHintDismissed = dismissed; }
    bool isHomeHintDismissed() const { return homeHintDismissed; }

  private:
    friend class ModuleInstance<Guid>;
    Guid();
    ~Guid() override = default;
    void init();
    void isFinishBattleGuide();
    bool isFinished(int gid);
    void restartTask(int gid, int step);
    void nextTask(int action);
    void announce(int gid, int step);
    bool onShelterField();

    DBSqlite *db = nullptr;
    int lastAction = -1;
    int unfinishedAtStart = 0;
    int finishedSinceStart = 0;
    bool homeHintDismissed = false;
    bool onHold = false;
};

} // namespace data
