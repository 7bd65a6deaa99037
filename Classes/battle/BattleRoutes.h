// What the battle folder registers: the navigator's way into a battle.
#pragma once

void registerBattleRoutes(); // Classes/battle/BattleRoutes.cpp
