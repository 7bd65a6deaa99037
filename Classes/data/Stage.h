// The expedition's worlds: the stages open to the player, the player's own generated map of each stage (cells
// with their background, fog and fields), and what each field is, guards, gives and asks for.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "platform/value/Variant.h"

#include <string>
#include <vector>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Stage : public custom::Event, public custom::Memories {
  public:
    static const custom::EventName<platform::Variant>
        FIELD_CHANGE; // "fieldChange": a cleared field turned into its next kind
    // The module's own note to itself: the task check of a cleared field, run once the clearing is kept.
    static const custom::EventName<int> TASK_CHECK; // "stageTaskCheck"

    // The sides a stage's map may have (the shipped stages run from 20 to 60 cells).
    static constexpr int MIN_MAP_SIDE = 1;
    static constexpr int MAX_MAP_SIDE = 128;
    static const std::string TABLE_STAGE;          // "stage"
    static const std::string TABLE_USER_STAGE;     // "user_stage"
    static const std::string TABLE_FIELD;          // "field"
    static const std::string TABLE_FIELD_KEY;      // "field_key"
    static const std::string TABLE_FIELD_MONSTER;  // "field_monster"
    static const std::string TABLE_FIELD_REWARD;   // "field_reward"
    static const std::string TABLE_STAGE_FIELD;    // "stage_field"
    static const std::string TABLE_USER_STAGE_MAP; // "user_stage_map"

    static constexpr int PORTAL_FID = 100101;
    static constexpr int TOWER_FID = 100401;
    static constexpr int COORD_FIXED = 0;
    static constexpr int COORD_RANDOM = 1;
    static constexpr int EMPTY_FID = 0;
    // Candidate cells tried for each copy of a randomly placed field.
    static constexpr int PLACE_TRIES = 99;

    static Stage *getInstance();
    static void destroyInstance();

    // Stages.
    platform::Variant getUserStages();
    void addUserStage(int sid);
    bool isUserStageFirstEnter(int sid);
    platform::Variant getStageBySID(int sid);
    platform::Variant getStageFields(int sid);

    // Maps: rows of cell rows, row y from 0, each ordered by x.
    platform::Variant getStageMap(int sid);
    // Generates the player's map of the stage in one transaction; false leaves the save as it was.
    bool addUserStageMap(int sid);
    void addMapCoord(int sid, int fid, unsigned x, unsigned y);
    // Deletes the stage's cells outside width × height (a stage made smaller in the catalogue).
    // Adds the cells within the sides that the save lacks, fogged and empty; the cells it has stay as they are.
    bool addMissingCells(int sid, int width, int height);
    platform::Variant getStageMapByCoord(int sid, int x, int y);
    platform::Variant getStageMapByID(int id);
    platform::Variant getPortal(int sid);
    bool scanMap(int sid, int x, int y);

    // Fields.
    platform::Variant getFieldByFID(int fid);
    platform::Variant getFieldMonsterByFID(int fid);
    platform::Variant getFieldReward(int fid);
    platform::Variant getFieldKeyByFID(int fid);
    platform::Variant getFieldMonster(int fid, int sequence);
    void fieldEnter(int id);
    void fieldEnter(int sid, int x, int y);
    // Credits a won round of a field's fight; true when it was the field's last.
    bool fieldSiege(int id);
    bool fieldSiege(int sid, int x, int y);
    // Every round of the field's fight is won (its clearing may still be to come).
    bool isFieldWon(int id);
    void fieldClear(int id);
    void fieldClear(int sid, int x, int y);
    void fieldFailed(int sid, int x, int y);
    void fieldRest(int sid);

  private:
    friend class ModuleInstance<Stage>;
    Stage();
    ~Stage() override;
    void init();
    // The cell with its `field` and `field_key` rows added.
    platform::Variant withField(platform::Variant cell);
    int cellID(int sid, int x, int y);

    DBSqlite *db = nullptr;
    int uid = 1;
    std::string uidText = "1";
    // The cells of the stage last read with getStageMap, by row y then column x.
    std::vector<std::vector<platform::Variant>> loadedCells;
    int loadedSid = 0;
};

} // namespace data
