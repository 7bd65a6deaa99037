// The monster of a battle: one fighter with the values of its monster row, attacking the hero team.
#pragma once

#include "Classes/battle/CombatBase.h"

#include <functional>
#include <memory>

class Monster : public CombatBase {
  public:
    static std::shared_ptr<Monster> create(const st_BaseData &values);
    bool init(const st_BaseData &values);

    void setMissFunc(std::function<void()> f) { missFunc = std::move(f); }
    // The hit roll against the hero team; a monster that has died (its attack still in flight) does nothing.
    void attack() override;

  private:
    using CombatBase::init;
    std::function<void()> missFunc;
};
