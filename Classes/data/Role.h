// Heroes: the hero catalogue, what training each costs, the skill effects and the heroes each wild tavern
// offers, and the player's heroes, counted per kind as alive and fallen. Trains (recruits or promotes),
// records deaths, buries and revives.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "Classes/data/Outcome.h"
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

    // Recruits or promotes one hero: done (1), or refused with what is missing in the shortfall (the hero to
    // promote from, else the short items), or a failed write. Announced as ROLE_TRAIN.
    Outcome train(int rid);
    void addRole(int rid);
    void dead(int rid);
    // 1 done, 0 nothing buried.
    int bury(int rid);
    // Done (1), or refused: no fallen hero of the kind, too few revival shots, or a failed write.
    Outcome revive(int rid);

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
