// What the tutorial folder registers: its say over the expedition map.
#pragma once

void registerTutorial(); // Classes/guide/TutorialHooks.cpp
