// The top of the game: the one place that knows every screen folder and tells each where the others are (the
// navigator's routes, the manor's panels, the expedition's screens, the tutorial, the developer console).
// Called once before the game launches (both programs, the tests' and benchmarks' set-ups).
#pragma once

void registerScreens();
// The navigator's routes alone (manor, map, battle): for tests that open single screens.
void registerRoutes();
