// Every change of scene: the music of the scene to come, the fade, and the first scene when none runs yet.
#include "Classes/shell/Navigator.h"

#include "Classes/data/SoundIds.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/SoundManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"

#include <memory>

namespace {

// Moves the game between scenes by calling the routes the screens have filled in, so a scene is
// built only through a std::function that may be empty. Most scene changes check the route first,
// then start the music and hand the new scene to the Director. The manor also has a weak record of
// the scene last asked for, which toManor sets and manorArrived clears, so that a second request
// during the change is dropped.
constexpr int kManorMusic = data::sound::MANOR_MUSIC;
constexpr int kBattleMusic = data::sound::BATTLE_MUSIC;
constexpr int kMapMusic = data::sound::MAP_MUSIC;
constexpr float kManorFade = 2.0f;
constexpr float kMapFade = 0.7f;
constexpr float kBootFade = 2.0f;

void playMusic(int id) {
    SoundManager::getInstance()->stopMusic();
    SoundManager::getInstance()->playMusic(id);
}

// Hands the route's presence back unchanged, so callers can test and log in one condition.
bool present(bool route, const char *what) {
    if (!route) platform::log(platform::LogLevel::Info, "%s is not part of this build yet", what);
    return route;
}

// The manor scene asked for last, until the manor has arrived on it.
std::weak_ptr<platform::Scene> &pendingManorScene() {
    static std::weak_ptr<platform::Scene> scene;
    return scene;
}

// Pending means the requested scene is still alive and is either not running yet or still in its
// transition. The record is weak, so a scene that was dropped does not block later requests.
bool manorChangePending() {
    platform::ScenePtr scene = pendingManorScene().lock();
    if (!scene) return false;
    platform::Director *director = platform::Director::getInstance();
    return director->getRunningScene() != scene.get() || director->isInTransition();
}

// The Director needs runWithScene for the very first scene; replaceScene is for when one is
// already running.
void show(const platform::ScenePtr &scene) {
    platform::Director *director = platform::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

} // namespace

Navigator::Routes &Navigator::routes() {
    static Routes routes;
    return routes;
}

void Navigator::toManor(GoManorType type) {
    if (manorChangePending() || !present(static_cast<bool>(routes().manorScene), "the manor")) return;
    platform::ScenePtr scene = routes().manorScene(type);
    if (!scene) {
        platform::log(platform::LogLevel::Error, "the manor cannot be built: the party stays where it is");
        return;
    }
    // Recorded before the Director is asked, so another toManor call made before the switch takes
    // effect is turned away.
    pendingManorScene() = scene;
    platform::Director *director = platform::Director::getInstance();
    // As the first scene, the manor starts with no fade and no music change from here.
    if (!director->getRunningScene()) {
        director->runWithScene(scene);
        return;
    }
    playMusic(kManorMusic);
    if (type == GoManorType::kEnterFromElsewhere)
        director->replaceScene(scene, kManorFade);
    else
        director->replaceScene(scene);
}

void Navigator::manorArrived() { pendingManorScene().reset(); }

void Navigator::toManorPanel(int panel) {
    if (routes().manorPanel) routes().manorPanel(panel);
}

void Navigator::remakeManor(int panel) {
    if (!present(static_cast<bool>(routes().manorScene), "the manor")) return;
    // The old manor and the notices are let go before the route is called, so the new scene is not
    // built around them.
    forgetManor();
    Notice::destoryInstance();
    platform::ScenePtr scene = routes().manorScene(GoManorType::kFetch);
    if (!scene) {
        platform::log(platform::LogLevel::Error, "the manor cannot be built again");
        return;
    }
    platform::Director::getInstance()->replaceScene(scene);
    // Comes after the new manor has been made, since the panel route leaves a manor that does not
    // exist alone.
    toManorPanel(panel);
}

void Navigator::manorToMap() {
    if (routes().manorToMap) routes().manorToMap();
}

void Navigator::setManorSwipes(bool enable) {
    if (routes().manorSwipes) routes().manorSwipes(enable);
}

void Navigator::forgetManor() {
    if (routes().forgetManor) routes().forgetManor();
}

void Navigator::toMap(int sid, bool fade) {
    if (!present(static_cast<bool>(routes().mapScene), "the expedition map")) return;
    playMusic(kMapMusic);
    // resume is false: the recorded cell is not played out again, unlike in firstScene.
    platform::ScenePtr scene = routes().mapScene(sid, false);
    if (fade)
        platform::Director::getInstance()->replaceScene(scene, kMapFade);
    else
        platform::Director::getInstance()->replaceScene(scene);
}

void Navigator::toBattle(const platform::VariantMap &encounter, BattleExits exits) {
    if (!present(static_cast<bool>(routes().battleScene), "the battle")) return;
    playMusic(kBattleMusic);
    show(routes().battleScene(encounter, exits));
}

// A restart fades out of a scene that is already running, while a launch may have none and so goes
// through show().
void Navigator::toBoot(bool restart) {
    if (restart)
        platform::Director::getInstance()->replaceScene(Gateway::createScene(true), kBootFade);
    else
        show(Gateway::createScene(false));
}

// Only builds the scene; showing it is left to the caller. With departed true and sid 3, the map
// of stage 3 is tried first, and an empty route or a null result falls through to the manor.
platform::ScenePtr Navigator::firstScene(bool departed, int sid) {
    platform::ScenePtr scene;
    if (departed && routes().mapScene) scene = routes().mapScene(sid, true);
    if (!scene && present(static_cast<bool>(routes().manorScene), "the manor"))
        scene = routes().manorScene(GoManorType::kEnterFromElsewhere);
    return scene;
}
