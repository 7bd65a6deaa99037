// One call that tells the shell which class builds which screen, so the manor and the boot never include the
// screens themselves.
#include "Classes/shell/ScreenRegistry.h"

void registerScreens() {
    registerManorScreens();
    registerManorExtraScreens();
    registerRankingScreens();
    registerExpeditionScreens();
    registerExpeditionFieldScreens();
    registerTutorial();
}
