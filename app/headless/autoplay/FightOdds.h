// How a fight would go, from the figures the save holds: the team's shared life against what the monster
// takes off it while the team's hits wear the monster down. The bot asks it before it walks into a field.
#pragma once

#include "FightForecast.h"

#include <vector>

class SaveCheck;

namespace fight_odds {

struct Side {
    double life = 0;
    double perSecond = 0; // damage a second: power × hit chance / the cool-down
};

// The team in the carriage of the expedition under way.
Side team(SaveCheck &save);
// The same team hero by hero, with its skills, the talents held and the rations in the pack.
Team carriage(SaveCheck &save);
// The talents' values the player holds.
Buffs buffs(SaveCheck &save);
Foe foe(SaveCheck &save, long long mid);
Side monster(SaveCheck &save, long long mid);
// The share of its life the team would lose beating the monster (above 1: the team falls first).
double lifeLost(const Side &team, const Side &monster);
// The monster of the next round of the field the party stands on: 0 when it has none, -1 when it cannot be
// told (the tower's monsters are made as it climbs).
long long nextFieldMonster(SaveCheck &save);
// Whether the team under way would beat the monster with a third of its life to spare (a ration or two
// covers bad luck with the hits).
bool wouldWin(SaveCheck &save, long long mid);
// Whether the team under way would beat every monster a walk on stage `sid` may meet.
bool wouldWinStage(SaveCheck &save, long long sid);
// Whether the team should take on the field it stands on: one whose next round it would win, the stage's
// exit when it would beat the next stage's monsters, any other field without monsters.
bool worthEntering(SaveCheck &save);

} // namespace fight_odds
