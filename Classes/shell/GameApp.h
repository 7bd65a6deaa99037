// The game's application object: the launch sequence (view, sound, search paths, the boot screen), going to
// the background and coming back, where the workers' gain of the time away is settled and reported. The program
// wires the screens together before it launches (registerScreens, at the top of the game).
#pragma once

#include "platform/render/Application.h"

class GameApp : public platform::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void initResoucePath();
    void preSound();
    // The report on coming back: settles the gain and posts what grew, unless an expedition is under way.
    // Before the boot has made the modules it waits for them.
    static void backgroundGain();
    // Settles the workers' gain and posts what grew as tips and a board line (also the manor's offline report).
    static void postGainReport();
    // Ends every singleton of the game and the engine's scene, so the next launch starts clean (tests, the
    // headless runner's exit). Waits for the boot's worker first.
    static void tearDown();
};
