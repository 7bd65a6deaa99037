// Talents the player has earned, and the buffs they add up to: the bonuses the expedition and the battle read
// at the moment of use (fog radius, ration use, accuracy, life, damage, damage taken, ready heroes).
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Talent : public custom::Event, public custom::Memories {
  public:
    static const std::string TABLE_TALENT;      // "talent"
    static const std::string TABLE_BUFF;        // "buff"
    static const std::string TABLE_TALENT_BUFF; // "talent_buff"
    static const std::string TABLE_USER_TALENT; // "user_talent"

    static Talent *getInstance();
    static void destroyInstace();

    // The talent row with `buff`: its talent_buff rows (an empty row and list for an unknown id).
    platform::Variant getTalentByID(int talentId);
    // Grants a talent; granting it again only refreshes its date, so its buffs never count twice.
    void addTalent(int talentId);
    // Buff id in decimal ("110401") -> the talent_buff row whose `value` is the sum over the talents held.
    platform::Variant getUserBuff();
    // The held talents in talent_id order, each the talent row with `complete`.
    platform::Variant getUserTalentList();

  private:
    friend class ModuleInstance<Talent>;
    Talent();
    ~Talent() override = default;
    void init();

    DBSqlite *db = nullptr;
    int uid = 1;
};

} // namespace data
