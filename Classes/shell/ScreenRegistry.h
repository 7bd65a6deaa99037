// Wires every screen of the game into the manor's panel registry, the sudden-event popup and the boot's branch
// to the expedition map. Called once at launch, before the boot screen runs.
#pragma once

void registerScreens();

// Each subsystem registers its own screens, in a file beside them.
void registerManorScreens();      // Classes/manor/ManorScreens.cpp
void registerManorExtraScreens(); // Classes/manor/ManorExtraScreens.cpp
void registerRankingScreens();    // Classes/manor/RankingScreens.cpp
void registerExpeditionScreens(); // Classes/crusade/ExpeditionScreens.cpp

// The screens of the expedition's fields and pack, in Classes/crusade/ExpeditionFieldScreens.cpp.
void registerExpeditionFieldScreens();

// The tutorial behind the screens' anchors and its say over the expedition map, in Classes/guide/TutorialHooks.cpp.
void registerTutorial();
