// What the tutorial folder registers: the tutorial behind the screens' anchors, and its say over the expedition map.
#pragma once

void registerTutorial(); // Classes/guide/TutorialHooks.cpp
