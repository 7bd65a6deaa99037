// Launch, background and foreground.
#include "Classes/shell/GameApp.h"

#include "Classes/data/Board.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Modules.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ScreenRegistry.h"
#include "Classes/shell/SoundManager.h"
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
    director->setDesignResolutionSize(960, 1280);
    director->setAnimationInterval(1.0 / 60);
    // Errors of the save from the very first module on count against the boot.
    Gateway::watchSaveErrors();
    registerScreens();
    preSound();
    initResoucePath();
    auto scene = platform::Scene::create();
    scene->addChild(Gateway::create(false));
    director->runWithScene(scene);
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
    if (Gateway::bootFailed()) return;
    if (!Gateway::modulesReady()) {
        // The boot's worker may still be creating the modules: report once they exist.
        Gateway::whenModulesReady([] { backgroundGain(); });
        return;
    }
    platform::Variant crusade = data::Crusade::getInstance()->getUserCrusade();
    if (crusade.isMap()) {
        auto it = crusade.asMap().find("depart");
        if (it != crusade.asMap().end() && it->second.asBool()) return;
    }
    postGainReport();
}

void GameApp::postGainReport() {
    platform::VariantMap gained = data::Building::getInstance()->gain();
    data::Lang *lang = data::Lang::getInstance();
    std::string lines;
    for (const auto &[iid, entry] : gained) {
        const platform::VariantMap &row = entry.asMap();
        auto value = [&row](const char *key) {
            auto found = row.find(key);
            return found == row.end() ? platform::Variant() : found->second;
        };
        const int amount = value("amount").asInt();
        if (amount <= 0) continue;
        lines += lang->getWord(120104) + " : " + value("name").asString() + "x" + std::to_string(amount) + "," +
                 lang->getWord(120105) + ": " + std::to_string(value("total").asInt()) + "\n";
    }
    if (lines.empty()) return;
    const std::string message = lang->getWord(120106) + ":\n" + lines;
    Notice::getInstance()->postTips(message, 0);
    Notice::getInstance()->postBoard(message);
}

void GameApp::tearDown() {
    platform::BackgroundJob::waitIdle();
    platform::TaskPool::getInstance()->waitIdle();
    platform::MainQueue::clear();
    platform::Console::shared().stop();
    platform::Director::reset();
    Manor::destory();
    Notice::destoryInstance();
    SoundManager::destoryInstance();
    data::Modules::destroyAll();
    Gateway::resetState();
}
