// Heroes: the hero catalogue, what training each costs, the skill effects and the heroes each wild tavern
// offers, and the player's heroes, counted per kind as alive and fallen. Trains (recruits or promotes),
// records deaths, buries and revives.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Role : public custom::Event, public custom::Memories {
  public:
    static const custom::EventName<platform::VariantMap> ROLE_TRAIN;
    static const custom::EventName<platform::Variant> BURY;

    // Paid, by hero level, to revive one fallen hero.
    static constexpr int REVIVE_ITEM = 110112;
    // Given for each burial.
    static constexpr int BURY_REWARD = 110121;

    static Role *getInstance();
    static void destoyInstance();

    // The `role` row with `revive`, `train` and `effect` filled in (memoised per hero).
    platform::Variant getRoleByRID(int rid);
    platform::Variant getTrainByRID(int rid);
    platform::Variant getSkillEffectByEID(int eid);
    platform::Variant getReviveItemByLevel(int level);
    platform::Variant getUserRoleByRID(int rid);
    int getUserRoleAmountByRID(int rid);
    int getUserRoleDeadByRID(int rid);
    platform::Variant getUserRoles();
    platform::Variant getDeadRoles();
    platform::Variant getRoleByOriginRID(int rid);
    platform::Variant getTavern(int fid);

    // `code` 0 trained, 1 a requirement is missing (marked `lack` in `data`), 2 the save refused the change.
    platform::Variant train(int rid);
    void addRole(int rid);
    void dead(int rid);
    // 1 done, 0 nothing buried.
    int bury(int rid);
    // Non-zero done, 0 nothing revived (no fallen hero, or the player cannot pay).
    int revive(int rid);

    static int revivePrice(int level);

  private:
    friend class ModuleInstance<Role>;
    Role();
    ~Role() override;
    void init();
    // Adds one living hero of `rid`; false when the write failed. `isNew` tells whether the row was new.
    bool addOne(int rid, bool *isNew);
    platform::VariantList fullRows(const platform::VariantList &rids);

    DBSqlite *db = nullptr;
    int uid = 1;
};

} // namespace data
