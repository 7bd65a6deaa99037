// Launch, background and foreground.
#include "Classes/shell/GameApp.h"

#include "Classes/data/Board.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Modules.h"
#include "Classes/data/StartLanguage.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/Navigator.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/UIConstants.h"
#include "platform/audio/Audio.h"
#include "platform/base/Files.h"
#include "platform/net/console/Console.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TaskPool.h"

#include <csignal>

bool GameApp::applicationDidFinishLaunching() {
    // Past a file-size limit a write must fail (SQLite reports it and the boot says so), not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    platform::Director *director = platform::Director::getInstance();
    director->setDesignResolutionSize(ui_constants::DESIGN_WIDTH, ui_constants::DESIGN_HEIGHT);
    director->setAnimationInterval(1.0 / 60);
    // The boot's own texts come before the save, whose language the player's module then applies.
    data::Lang::setLanguage(data::startLanguage());
    // Errors of the save from the very first module on count against the boot.
    Gateway::watchSaveErrors();
    Gateway::openSave();
    preSound();
    initResoucePath();
    Navigator::toBoot(false);
    return true;
}

void GameApp::initResoucePath() {
    for (const char *dir : {"jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"})
        platform::Files::addSearchPath(dir);
}

void GameApp::preSound() { SoundManager::getInstance(); }

void GameApp::applicationDidEnterBackground() {
    platform::Director::getInstance()->stopAnimation();
    platform::Audio::shared().pauseMusic();
    platform::Audio::shared().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
    platform::Director *director = platform::Director::getInstance();
    director->startAnimation();
    platform::Audio::shared().resumeMusic();
    platform::Audio::shared().resumeAllEffects();
    if (platform::Scene *scene = director->getRunningScene())
        scene->runAction(platform::Sequence::create(platform::DelayTime::create(1.0f),
                                                    platform::CallFunc::create([] { backgroundGain(); })));
}

void GameApp::backgroundGain() {
    // When the boot's worker has failed, the modules never become ready, and a report queued below
    // would wait for nothing.
    if (Gateway::bootFailed()) return;
    if (!Gateway::modulesReady()) {
        // The boot's worker may still be creating the modules: report once they exist.
        Gateway::whenModulesReady([] { backgroundGain(); });
        return;
    }
    if (data::Crusade::getInstance()->getUserCrusade().get("depart").asBool()) return;
    postGainReport();
}

void GameApp::postGainReport() { Notice::getInstance()->postGainReport(); }

void GameApp::tearDown() {
    platform::BackgroundJob::waitIdle();
    platform::TaskPool::getInstance()->waitIdle();
    platform::MainQueue::clear();
    platform::Console::shared().stop();
    platform::Director::reset();
    Navigator::forgetManor();
    Notice::destoryInstance();
    SoundManager::destoryInstance();
    data::Modules::destroyAll();
    Gateway::resetState();
}
