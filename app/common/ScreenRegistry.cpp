// Wires the screen folders together from above, so no folder names one above it.
#include "ScreenRegistry.h"

#include "Classes/battle/BattleRoutes.h"
#include "Classes/crusade/ExpeditionScreens.h"
#include "Classes/debug/DebugCommand.h"
#include "Classes/guide/TutorialHooks.h"
#include "Classes/manor/ManorScreens.h"
#include "Classes/shell/Gateway.h"

void registerRoutes() {
    registerManorRoutes();
    registerExpeditionRoutes();
    registerBattleRoutes();
}

void registerScreens() {
    registerRoutes();
    registerManorScreens();
    registerManorExtraScreens();
    registerRankingScreens();
    registerExpeditionScreens();
    registerExpeditionFieldScreens();
    registerTutorial();
    Gateway::setConsoleLauncher([](int port) { return DebugCommand::launch(port); });
}
