// One place that tells the shell which class builds which screen, so the manor and the boot never include the
// screens themselves. Each subsystem keeps its own block.
#include "Classes/shell/ScreenRegistry.h"

#include "Classes/manor/Manor.h"
#include "Classes/manor/Ranking.h"
#include "Classes/shell/Gateway.h"

namespace {

// --- manor screens: collection, build, production, warehouse, shop ---
void registerManorScreens() {
}

// --- manor screens: settings, heroes, talents, achievements, sudden events ---
void registerManorExtraScreens() {
}

// --- ranking screens ---
void registerRankingScreens() {
    Manor::registerPanel(Manor::RANKING, [] { return Ranking::create(); });
}

// --- expedition: preparation, map ---
void registerExpeditionScreens() {
}

} // namespace

void registerScreens() {
    registerManorScreens();
    registerManorExtraScreens();
    registerRankingScreens();
    registerExpeditionScreens();
}
