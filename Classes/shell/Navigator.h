// The one way between the game's scenes (the boot, the manor, the expedition map, a battle) and between the
// manor's panels from outside the manor. The shell knows none of those screens: each screen folder fills its
// routes where it registers, and a route still empty leaves the player where they are, with a log line.
#pragma once

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/value/Variant.h"

#include <functional>

// How the manor scene is entered: 1 by screens that only fetch the manor, 2 when coming back from elsewhere
// (boot, expedition, battle), which fades in over 2 s.
enum class GoManorType { kFetch = 1, kEnterFromElsewhere = 2 };

// The manor's panels by id (the manor names them as its own).
namespace manor_panel {
enum Id {
    BUILD = 1,
    WAREHOUSE = 2,
    SETTINGS = 3,
    SHOP = 4,
    PRODUCE = 5,
    HERO = 6,
    ACHIEVEMENT = 8,
    TALENT = 9,
    RANKING = 10,
    COLLECTION = 11,
    VENTURE = 12,
    MAIN = 13,
};
} // namespace manor_panel

// The ways out of a battle, filled by the screen that starts it (the expedition map). The battle decides which
// one follows its end; the screens these make are the map's, laid over the battle.
struct BattleExits {
    // Back to the map of the expedition's stage; `fade` eases the change in.
    std::function<void(bool fade)> toMap;
    // The party has fallen: home to the manor (a second call while that change is pending does nothing).
    std::function<void()> toManor;
    // The spoils screen for these drops; `onClose` runs once the player leaves it.
    std::function<platform::NodePtr(const platform::Variant &drops, std::function<void()> onClose)> spoils;
    // The field's last round is won; `onSure` runs on its confirmation.
    std::function<platform::NodePtr(std::function<void()> onSure)> fieldCleared;
    // The field still holds monsters: the question whether to fight its next round (leaving goes to the map).
    std::function<platform::NodePtr()> nextRound;
};

class Navigator {
  public:
    // What the screen folders hand over as they register.
    struct Routes {
        // A new manor scene; null when the manor's main panel cannot be read.
        std::function<platform::ScenePtr(GoManorType)> manorScene;
        // Brings a panel of the manor on show (a manor that does not exist yet is left alone).
        std::function<void(int panel)> manorPanel;
        // The manor takes its leave for the map of the expedition that just set out.
        std::function<void()> manorToMap;
        // Swipes between the manor's panels on or off (popups freeze them).
        std::function<void(bool enable)> manorSwipes;
        // Lets go of the manor (a tear-down or a restart).
        std::function<void()> forgetManor;
        // A new map scene of a stage; `resume` plays out the recorded cell again (a start in mid-expedition).
        std::function<platform::ScenePtr(int sid, bool resume)> mapScene;
        // A new battle scene against the encounter's monster, leaving through `exits`.
        std::function<platform::ScenePtr(const platform::VariantMap &encounter, const BattleExits &exits)> battleScene;
    };
    static Routes &routes();

    // To the manor; a second call before the first change has happened does nothing (a defeat both reports
    // the fallen party and leaves the battle, and one manor cannot be in two scenes).
    static void toManor(GoManorType type);
    // The manor's own word that it has arrived on its scene: a change to the manor may be asked again.
    static void manorArrived();
    // A panel of the manor, from a screen outside it.
    static void toManorPanel(int panel);
    // The manor and the overlays made again in place, with `panel` in front, the music going on (every text
    // they show is read anew: a change of language).
    static void remakeManor(int panel);
    // The manor's farewell to the map once the party has set out.
    static void manorToMap();
    static void setManorSwipes(bool enable);
    // The manor goes with the scene it was on (a tear-down).
    static void forgetManor();
    // To the map of a stage, through a 0.7 s fade or at once.
    static void toMap(int sid, bool fade);
    // To a battle against the encounter's monster, at once.
    static void toBattle(const platform::VariantMap &encounter, BattleExits exits);
    // The boot screen: the first scene of a launch, or again after a reset of the save through a 2 s fade.
    static void toBoot(bool restart);
    // The scene the boot opens: the map of an expedition under way on its recorded cell, else the manor; null
    // when the manor cannot be built.
    static platform::ScenePtr firstScene(bool departed, int sid);
};
