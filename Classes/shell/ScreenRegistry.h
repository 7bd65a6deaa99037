// Wires every screen of the game into the manor's panel registry, the sudden-event popup and the boot's branch
// to the expedition map. Called once at launch, before the boot screen runs.
#pragma once

void registerScreens();

// The screens of the expedition's fields and pack (Classes/crusade/ExpeditionFieldScreens.cpp).
void registerExpeditionFieldScreens();
