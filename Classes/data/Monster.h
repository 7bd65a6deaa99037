// The monsters of the expedition: a monster's row by id, a random monster of a stage, the generated monster of
// each round of the endless tower, and the roll of what a slain monster drops.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Monster : public custom::Event, public custom::Memories {
  public:
    static const std::string TABLE_MONSTER;       // "monster"
    static const std::string TABLE_MONSTER_DROP;  // "monster_drop"
    static const std::string TABLE_STAGE_MONSTER; // "stage_monster"
    // The tower's monsters never attack slower than this, however high the round.
    static constexpr float TOWER_MIN_SPEED = 0.4f;

    static Monster *getInstance();
    static void destroyInstance();

    // The monster row with its `drop` roll, memoised per id (the same roll until the memo expires).
    platform::Variant getMonsterByMID(int mid);
    // A random monster that roams the stage; a map holding only `drop` when the stage has none.
    platform::Variant getMonsterBySID(int sid);
    // The monster of a tower round, with figures grown from the round; the same pick for the same round twice.
    platform::Variant getTowerMonster(int round);
    // A fresh roll of a monster's drops: at most one weighted group 1 item, then each group 0 item that hit.
    platform::Variant getMonsterDropItems(int mid);

  private:
    friend class ModuleInstance<Monster>;
    Monster();
    ~Monster() override;
    void init();

    DBSqlite *db = nullptr;
    int towerRound = -1;
    platform::VariantMap towerMonster;
};

} // namespace data
