// The manor's ranking panel.
#include "Classes/manor/Manor.h"
#include "Classes/manor/Ranking.h"
#include "Classes/shell/ScreenRegistry.h"

// Gives the manor a callback that makes the RANKING panel when called.
void registerRankingScreens() {
    Manor::registerPanel(Manor::RANKING, [] { return Ranking::create(); });
}
