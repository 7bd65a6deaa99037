// The manor's ranking panel.
#include "Classes/shell/ScreenRegistry.h"

void registerRankingScreens() {}
