// The talent buffs a battle reads, by id: read when used, so a talent learned mid-expedition counts at once.
#pragma once

namespace battle_buff {

constexpr int MONSTER_ACCURACY_DOWN = 110101;
constexpr int HERO_ACCURACY_UP = 110201;
constexpr int HEROES_START_READY = 120101;
constexpr int TEAM_LIFE_UP = 210101;
constexpr int HERO_DAMAGE_UP = 210201;
constexpr int DAMAGE_TAKEN_DOWN = 210301;

// The buff's value; 0 when the player does not have it.
float value(int buffId);
bool has(int buffId);

} // namespace battle_buff
