// What the manor folder registers: its panels, its popups and its routes in the navigator.
#pragma once

void registerManorScreens();      // Classes/manor/ManorScreens.cpp
void registerManorExtraScreens(); // Classes/manor/ManorExtraScreens.cpp
void registerRankingScreens();    // Classes/manor/RankingScreens.cpp
// The navigator's routes into the manor, in Classes/manor/ManorRoutes.cpp.
void registerManorRoutes();
