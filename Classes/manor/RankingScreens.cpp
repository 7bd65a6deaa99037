// The manor's ranking panel.
#include "Classes/manor/Manor.h"
#include "Classes/manor/Ranking.h"
#include "Classes/manor/ManorScreens.h"

void registerRankingScreens() {
    Manor::registerPanel(Manor::RANKING, [] { return Ranking::create(); });
}
