// The manor's ranking panel.
#include "Classes/manor/Manor.h"
#include "Classes/manor/ManorScreens.h"
#include "Classes/manor/Ranking.h"

// Registers with Manor the factory that creates a Ranking for its RANKING panel.
void registerRankingScreens() {
    Manor::registerPanel(Manor::RANKING, [] { return Ranking::create(); });
}
