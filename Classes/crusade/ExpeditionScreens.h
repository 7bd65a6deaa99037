// What the expedition folder registers: its panel in the manor, the map's field screens and its routes.
#pragma once

void registerExpeditionScreens(); // Classes/crusade/ExpeditionScreens.cpp
// The screens of the expedition's fields and pack, in Classes/crusade/ExpeditionFieldScreens.cpp.
void registerExpeditionFieldScreens();
// The navigator's way onto the expedition map, in Classes/crusade/ExpeditionRoutes.cpp.
void registerExpeditionRoutes();
