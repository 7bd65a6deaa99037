// The floating numbers of a battle: damage to the monster and the heroes' misses drift down from under the
// monster, damage to the team, the monster's misses and heals drift up over the team's bar. Each stream
// waits until the last label has moved clear before starting the next, and speeds up while labels queue.
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

class BattleTextManager : public platform::Node {
  public:
    // Template keys.
    enum Model { TEAM_DAMAGE = 1, MONSTER_MISSED = 2, TEAM_HEALED = 3, MONSTER_DAMAGE = 4, HERO_MISSED = 5 };
    static constexpr float BASE_SPEED = 2.0f;

    static std::shared_ptr<BattleTextManager> create();
    bool init();

    // The label templates by key (not owned; each label is a clone).
    void setTargetAndModel(platform::ui::Widget *teamDamage, platform::ui::Widget *monsterMissed,
                           platform::ui::Widget *teamHealed, platform::ui::Widget *monsterDamage,
                           platform::ui::Widget *heroMissed);
    // The heal particles of the monster and of the team, with the places they show at.
    void setParticles(platform::Node *monsterHeal, platform::Node *teamHeal);

    // Damage texts take the damage negated ("-12").
    void addMonsterHurt(float value);
    void addMonsterMiss();
    void addPlayerHurt(float value);
    void addPlayerMiss();
    void addPlayerHeal(float value);

    void onEnter() override;
    void update(float dt) override;

    float monsterStart() const { return monsterStream.start; }
    float teamStart() const { return teamStream.start; }
    std::size_t queuedMonster() const { return monsterStream.queued.size(); }
    std::size_t activeMonster() const { return monsterStream.active.size(); }
    std::size_t queuedTeam() const { return teamStream.queued.size(); }
    std::size_t activeTeam() const { return teamStream.active.size(); }

  private:
    struct Stream {
        float start = 0;
        float speed = BASE_SPEED;
        int direction = 1; // +1 up, -1 down
        std::deque<platform::NodePtr> queued;
        std::vector<platform::NodePtr> active;
    };
    void add(Stream &stream, int model, const std::string &text);
    void step(Stream &stream);

    std::map<int, platform::ui::Widget *> models;
    Stream monsterStream;
    Stream teamStream;
    platform::Node *monsterHeal = nullptr;
    platform::Node *teamHeal = nullptr;
    platform::Vec2 monsterHealHome;
    platform::Vec2 teamHealHome;
};
