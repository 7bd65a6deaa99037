// The boot's two jobs (modules on a worker thread, pictures through the texture cache) report to the main
// thread; the second report opens the way to the first scene. The worker never touches a screen node: every
// change it causes is handed to the main thread.
#include "Classes/shell/Gateway.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/Modules.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Loading.h"
#include "Classes/shell/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/base/EventDispatcher.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/net/console/Console.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TaskPool.h"
#include "platform/tasks/TextureCache.h"
#include "platform/ui/LoadingBar.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> ready{false};
std::atomic<bool> failed{false};
std::atomic<int> saveErrors{0};
int upgradeFailuresBefore = 0;
platform::ListenerHandle errorWatch;
int console = 0;
std::vector<std::function<void()>> &waitingForModules() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}
Gateway::CrusadeSceneFactory &crusadeFactory() {
    static Gateway::CrusadeSceneFactory factory;
    return factory;
}

std::function<void(const std::string &)> &moduleObserver() {
    static std::function<void(const std::string &)> observer;
    return observer;
}

void stopWatch() {
    platform::EventDispatcher::global().remove(errorWatch);
    errorWatch = {};
}

const char *const kBootError =
    "存档或游戏数据无法读取，游戏无法继续。\n存档 save.db 保持原样，未作任何改动。\n请检查存档文件后重新启动游戏。";

} // namespace

void Gateway::watchSaveErrors() {
    if (errorWatch) return;
    saveErrors = 0;
    upgradeFailuresBefore = DBSqlite::upgradeFailures();
    errorWatch = platform::EventDispatcher::global().addCustom(DBSqlite::DB_ERR,
                                                               [](const platform::NamedEventArg &) { ++saveErrors; });
}

bool Gateway::modulesReady() { return ready.load(); }
bool Gateway::bootFailed() { return failed.load(); }

void Gateway::whenModulesReady(std::function<void()> fn) {
    if (ready)
        fn();
    else
        waitingForModules().push_back(std::move(fn));
}

void Gateway::resetState() {
    stopWatch();
    ready = false;
    failed = false;
    saveErrors = 0;
    waitingForModules().clear();
}

void Gateway::setConsolePort(int port) { console = port; }
int Gateway::consolePort() { return console; }

void Gateway::setCrusadeSceneFactory(CrusadeSceneFactory factory) { crusadeFactory() = std::move(factory); }

std::shared_ptr<Gateway> Gateway::create(bool restart) {
    auto gateway = std::make_shared<Gateway>();
    gateway->init(restart);
    return gateway;
}

platform::ScenePtr Gateway::createScene(bool restart) {
    auto scene = platform::Scene::create();
    scene->addChild(create(restart));
    return scene;
}

void Gateway::init(bool restartValue) {
    loadedTextures = textureTotal = completions = 0;
    nextScene.reset();
    userCrusade->clear();
    restart = restartValue;
    ready = false;
    watchSaveErrors();
    // A first start spends most of its time importing the shipped tables and decoding the shared pictures: both
    // jobs begin while the loading screen's layout and backdrop are still being read here. Their reports wait on
    // the main queue, which runs only after this screen exists. A restart keeps to the screen's entry, the old
    // scene being still live.
    if (!restart) startJobs();
    loading = Loading::create();
    loading->setDelegate(this);
    addChild(loading);
}

void Gateway::gameInit() {
    if (started) return;
    started = true;
    startJobs();
    if (console > 0 && !platform::Console::shared().running()) platform::Console::shared().start(console, "127.0.0.1");
}

void Gateway::startJobs() {
    if (jobsStarted) return;
    jobsStarted = true;
    startModules();
    initUIModules();
}

void Gateway::startModules() {
    std::weak_ptr<Node> weak = weak_from_this();
    // The token keeps simulated frames waiting until the worker's last report is on the main queue.
    std::thread([weak, job = platform::BackgroundJob()]() mutable {
        auto owner = weak;
        auto report = [owner](std::function<void(Gateway &)> fn) {
            platform::MainQueue::post([owner, fn = std::move(fn)] {
                if (auto node = owner.lock()) fn(static_cast<Gateway &>(*node));
            });
        };
        const auto step = [&report] { report([](Gateway &g) { g.loading->setprogressAdd(2); }); };
        // Each module's tables come up in transactions of their own. One transaction around them all would hold
        // the save's lock while the modules take their creation locks, the reverse of every other thread's order.
        data::Modules::makeBootModules([&step](const std::string &name) {
            if (moduleObserver()) moduleObserver()(name);
            step();
        });
        const bool broken = saveErrors.load() > 0 || DBSqlite::upgradeFailures() > upgradeFailuresBefore;
        report([broken](Gateway &g) {
            if (broken)
                g.failBoot();
            else
                g.loadAlready();
        });
        job.release();
    }).detach();
}

void Gateway::initDataModules() {
    // The boot runs this list on the worker that gameInit starts; this form makes them on the calling thread.
    data::Modules::makeBootModules([](const std::string &name) {
        if (moduleObserver()) moduleObserver()(name);
    });
}

void Gateway::setModuleObserver(std::function<void(const std::string &)> observer) {
    moduleObserver() = std::move(observer);
}

void Gateway::initUIModules() {
    platform::Variant list = platform::Files::readPlist("pic.plist");
    std::vector<std::string> names;
    if (list.isList())
        for (const platform::Variant &entry : list.asList())
            if (entry.isString()) names.push_back(entry.asString());
    textureTotal = static_cast<int>(names.size());
    if (textureTotal == 0) {
        // Nothing to load still counts as the texture side having finished.
        platform::log(platform::LogLevel::Warn, "pic.plist lists no pictures");
        std::weak_ptr<Node> weak = weak_from_this();
        platform::MainQueue::post([weak] {
            if (auto node = weak.lock()) static_cast<Gateway &>(*node).loadAlready();
        });
        return;
    }
    std::weak_ptr<Node> weak = weak_from_this();
    for (const std::string &name : names)
        platform::TextureCache::getInstance()->addImageAsync(name, [weak](platform::TexturePtr texture) {
            if (auto node = weak.lock()) static_cast<Gateway &>(*node).textureLoadCall(texture);
        });
}

void Gateway::textureLoadCall(const platform::TexturePtr &texture) {
    (void)texture; // a picture that failed to load is counted all the same, so the boot never hangs
    ++loadedTextures;
    if (loadedTextures % 2 == 0) loading->setprogressAdd(1);
    if (loadedTextures == textureTotal) {
        std::weak_ptr<Node> weak = weak_from_this();
        platform::MainQueue::post([weak] {
            if (auto node = weak.lock()) static_cast<Gateway &>(*node).loadAlready();
        });
    }
}

void Gateway::loadAlready() {
    if (failed) return;
    const int old = completions++;
    if (old != 1) return;
    stopWatch();
    auto crusade = userCrusade;
    std::weak_ptr<Node> weak = weak_from_this();
    platform::TaskPool::getInstance()->enqueue(
        [crusade] { *crusade = data::Crusade::getInstance()->getUserCrusade().asMap(); },
        [weak] {
            if (auto node = weak.lock()) static_cast<Gateway &>(*node).initNextScene();
        });
    loading->runRest();
}

void Gateway::failBoot() {
    stopWatch();
    failed = true;
    platform::log(platform::LogLevel::Error, "the boot stopped: the save or the game data cannot be read");
    loading->showError(kBootError);
}

void Gateway::initNextScene() {
    // The pool's read of the expedition record was the boot's last use of the modules off the main thread:
    // from here the main thread has them to itself.
    ready = true;
    auto waiting = std::move(waitingForModules());
    waitingForModules().clear();
    for (auto &fn : waiting)
        fn();
    auto value = [this](const char *key) {
        auto it = userCrusade->find(key);
        return it == userCrusade->end() ? platform::Variant() : it->second;
    };
    platform::ScenePtr scene;
    if (value("depart").asInt() == 1 && crusadeFactory()) scene = crusadeFactory()(value("sid").asInt());
    if (!scene) scene = Manor::createScene(GoManorType::kEnterFromElsewhere);
    nextScene = scene;
}

void Gateway::gotoManor() {
    if (!nextScene) {
        runAction(platform::Sequence::create(platform::DelayTime::create(0.5f),
                                             platform::CallFunc::create([this] { gotoManor(); })));
        return;
    }
    auto it = userCrusade->find("depart");
    SoundManager *sound = SoundManager::getInstance();
    if (it != userCrusade->end() && it->second.asInt() == 1) {
        sound->stopMusic();
        sound->playMusic(-3);
    } else if (!platform::Audio::shared().isMusicPlaying()) {
        sound->playMusic(-3);
    }
    // The bar is full as the fade begins.
    if (loading->getBar()) loading->getBar()->setPercent(100);
    platform::Director::getInstance()->replaceScene(nextScene, 2.0f);
    nextScene.reset();
}
