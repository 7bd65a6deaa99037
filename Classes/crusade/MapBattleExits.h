// The ways out the map gives the battle it starts: back onto the map, home after a defeat, and the
// expedition's screens that follow a victory (the spoils, the field-cleared popup, the next round's question).
#pragma once

#include "Classes/shell/Navigator.h"

namespace map_battle {

BattleExits exits();

} // namespace map_battle
