// The boot's two jobs (modules on a worker thread, pictures through the texture cache) report to the main
// thread; the second report opens the way to the first scene. The worker never touches a screen node: every
// change it causes is handed to the main thread.
#include "Classes/shell/Gateway.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/Modules.h"
#include "Classes/data/Localized.h"
#include "Classes/data/SaveFile.h"
#include "Classes/data/SoundIds.h"
#include "Classes/shell/Loading.h"
#include "Classes/shell/Navigator.h"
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

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> ready{false};
std::atomic<bool> failed{false};
std::atomic<int> saveErrors{0};
// What kind of save errors came, for the boot's message: the folder cannot be written, the disk (or the
// file's size limit) is full, the save file is damaged.
std::atomic<bool> sawReadOnly{false};
std::atomic<bool> sawFull{false};
std::atomic<bool> sawDamaged{false};
std::string bootMessage;
int upgradeFailuresBefore = 0;
platform::ListenerHandle errorWatch;
int console = 0;
std::vector<std::function<void()>> &waitingForModules() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}
Gateway::ConsoleLauncher &consoleLauncher() {
    static Gateway::ConsoleLauncher launcher;
    return launcher;
}

std::function<void(const std::string &)> &moduleObserver() {
    static std::function<void(const std::string &)> observer;
    return observer;
}

void stopWatch() {
    platform::EventDispatcher::global().remove(errorWatch);
    errorWatch = {};
}

// What a stop says in each of the game's languages. The text table may be the very file that cannot be read, so
// these are kept here; a language without lines of its own reads the English ones. Each says only what is true
// of that stop: a damaged or unreadable save is never opened, so nothing was written to it; a bad data file is
// refused table by table, each refusal undone, so the player's rows stay.
struct StopText {
    const char *chinese;
    const char *english;
};
constexpr StopText kSaveDamaged = {
    "存档 save.db 已损坏或无法读取，游戏无法继续。\n存档保持原样，未作任何改动。\n请修复或移走这个文件后重新启动游戏。",
    "save.db is damaged or cannot be read; the game cannot go on.\nThe save is left as it was, with nothing "
    "changed.\nMend the file or move it away, then start the game again."};
constexpr StopText kDataBroken = {
    "游戏数据文件有误，游戏无法继续。\n存档里已有的进度都还在。\n请重新安装游戏后再启动。",
    "A game data file is wrong; the game cannot go on.\nAll the progress in your save is still there.\nInstall the "
    "game again, then start it."};
constexpr StopText kDiskFull = {
    "存档无法写入：磁盘已满或文件大小受到限制，游戏无法继续。\n请腾出空间后重新启动游戏。",
    "The save cannot be written: the disk is full or the file has reached its size limit; the game cannot go "
    "on.\nFree some space, then start the game again."};
constexpr StopText kScreenBroken = {
    "游戏的界面文件有误，游戏无法继续。\n存档里已有的进度都还在。\n请重新安装游戏后再启动。",
    "A screen file of the game is wrong; the game cannot go on.\nAll the progress in your save is still "
    "there.\nInstall the game again, then start it."};
constexpr StopText kReadOnly = {
    "存档所在的文件夹无法写入，游戏无法继续。\n请检查这个文件夹的权限后重新启动游戏。",
    "The save's folder cannot be written; the game cannot go on.\nCheck the folder's permissions, then start the "
    "game again."};
constexpr StopText kSaveReadOnly = {
    "存档 save.db 是只读文件，游戏无法继续。\n请检查这个文件的权限后重新启动游戏。",
    "save.db is a read-only file; the game cannot go on.\nCheck the file's permissions, then start the game again."};
constexpr StopText kSaveIsFolder = {
    "存档 save.db 是一个文件夹，游戏无法继续。\n请移走这个文件夹或给它改名后重新启动游戏。",
    "save.db is a folder; the game cannot go on.\nMove the folder away or rename it, then start the game again."};

const char *said(const StopText &text) {
    return data::inFirstLanguage() ? text.chinese : text.english;
}

// A refused write is told by what refused it: the save itself, when it is a folder or a read-only file, or
// else the folder it lives in. The file's own mode counts too, as one who may write anything still sees it.
void readOnlyReason(const char *&message, const char *&why) {
    namespace fs = std::filesystem;
    const std::string file = data::SaveFile::path();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    constexpr fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_directory(status)) {
        message = said(kSaveIsFolder);
        why = "save.db is a folder";
    } else if (fs::is_regular_file(status) &&
               (access(file.c_str(), W_OK) != 0 || (status.permissions() & writable) == fs::perms::none)) {
        message = said(kSaveReadOnly);
        why = "save.db is a read-only file";
    } else {
        message = said(kReadOnly);
        why = "the save's folder cannot be written";
    }
}

void noteError(data::SaveFile::Trouble trouble) {
    switch (trouble) {
    case data::SaveFile::Trouble::ReadOnly:
        sawReadOnly = true;
        break;
    case data::SaveFile::Trouble::Full:
        sawFull = true;
        break;
    case data::SaveFile::Trouble::Damaged:
        sawDamaged = true;
        break;
    case data::SaveFile::Trouble::Other:
        break;
    }
}

} // namespace

void Gateway::watchSaveErrors() {
    if (errorWatch) return;
    saveErrors = 0;
    sawReadOnly = sawFull = sawDamaged = false;
    upgradeFailuresBefore = data::SaveFile::upgradeFailures();
    errorWatch = data::SaveFile::watchErrors([](data::SaveFile::Trouble trouble) {
        ++saveErrors;
        noteError(trouble);
    });
}

// A save made by this start commits without waiting for the disk until the boot's modules are up.
void Gateway::openSave() { data::SaveFile::open(); }

bool Gateway::modulesReady() { return ready.load(); }
bool Gateway::bootFailed() { return failed.load(); }
const std::string &Gateway::bootError() { return bootMessage; }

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
    bootMessage.clear();
    waitingForModules().clear();
}

void Gateway::setConsolePort(int port) { console = port; }
int Gateway::consolePort() { return console; }

void Gateway::setConsoleLauncher(ConsoleLauncher launcher) { consoleLauncher() = std::move(launcher); }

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
    if (console > 0 && !platform::Console::shared().running() && consoleLauncher()) consoleLauncher()(console);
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
        // A save this start made waits for the disk once, here, for all the boot wrote into it.
        data::SaveFile::finishFirstStart();
        const bool broken = saveErrors.load() > 0 || data::SaveFile::upgradeFailures() > upgradeFailuresBefore;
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

void Gateway::failBoot(const char *message, const char *why) {
    stopWatch();
    failed = true;
    bootMessage = message;
    platform::log(platform::LogLevel::Error, "the boot stopped: %s", why);
    loading->showError(bootMessage);
}

void Gateway::failBoot() {
    stopWatch();
    failed = true;
    const char *why = "the game data cannot be read";
    bootMessage = said(kDataBroken);
    if (sawReadOnly) {
        const char *message = nullptr;
        readOnlyReason(message, why);
        bootMessage = message;
    } else if (sawFull) {
        why = "the save cannot be written (the disk or the file's size limit is full)";
        bootMessage = said(kDiskFull);
    } else if (sawDamaged) {
        why = "the save is damaged or cannot be read";
        bootMessage = said(kSaveDamaged);
    }
    platform::log(platform::LogLevel::Error, "the boot stopped: %s", why);
    loading->showError(bootMessage);
}

void Gateway::initNextScene() {
    // The pool's read of the expedition record was the boot's last use of the modules off the main thread:
    // from here the main thread has them to itself.
    ready = true;
    auto waiting = std::move(waitingForModules());
    waitingForModules().clear();
    for (auto &fn : waiting)
        fn();
    platform::ScenePtr scene = Navigator::firstScene(platform::lookup(*userCrusade, "depart").asInt() == 1,
                                                     platform::lookup(*userCrusade, "sid").asInt());
    // A main panel whose layout cannot be read would open as an empty screen: stop here and say why.
    if (!scene) {
        failBoot(said(kScreenBroken), "the manor's layout cannot be read");
        return;
    }
    nextScene = scene;
}

void Gateway::gotoManor() {
    if (!nextScene) {
        runAction(platform::Sequence::create(platform::DelayTime::create(0.5f),
                                             platform::CallFunc::create([this] { gotoManor(); })));
        return;
    }
    SoundManager *sound = SoundManager::getInstance();
    if (platform::lookup(*userCrusade, "depart").asInt() == 1) {
        sound->stopMusic();
        sound->playMusic(data::sound::MAP_MUSIC);
    } else if (!platform::Audio::shared().isMusicPlaying()) {
        sound->playMusic(data::sound::MAP_MUSIC);
    }
    // The bar is full as the fade begins.
    if (loading->getBar()) loading->getBar()->setPercent(100);
    platform::Director::getInstance()->replaceScene(nextScene, 2.0f);
    nextScene.reset();
}
