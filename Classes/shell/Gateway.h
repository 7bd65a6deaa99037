// The boot screen: creates the data modules on a worker thread while the shared pictures load, then reads the
// expedition record once on the task pool and opens the first scene through a 2 s fade. When the save or the
// game data cannot be read it stops with a message instead, leaving save.db as it was.
#pragma once

#include "Classes/shell/GateWayDelegate.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Texture.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>
#include <string>

class Loading;

class Gateway : public platform::Layer, public GateWayDelegate {
  public:
    // Opens the developer console on a port (the top of the game installs it; without one none opens).
    using ConsoleLauncher = std::function<bool(int port)>;

    static std::shared_ptr<Gateway> create(bool restart);
    static platform::ScenePtr createScene(bool restart);
    static void setConsoleLauncher(ConsoleLauncher launcher);

    // The boot's modules exist and no boot job uses them any more: the main thread may (set once the expedition
    // record has been read after the second completion).
    static bool modulesReady();
    // The boot stopped because the save or the game data could not be read.
    static bool bootFailed();
    // The message the stopped boot shows ("" while it has not stopped).
    static const std::string &bootError();
    // Runs `fn` on the main thread once the modules exist (at once when they already do).
    static void whenModulesReady(std::function<void()> fn);
    // Counts save errors from now on, so the boot can tell that a module failed to come up.
    static void watchSaveErrors();
    // Opens save.db before anything reads it; a save this start creates is in its first start until the boot's
    // modules are up (see DBSqlite::beginFirstStart).
    static void openSave();
    // Forgets the boot's state (tests, and a restart after a reset of the save).
    static void resetState();
    // The console port the boot opens (0: none; the console is opened only when asked).
    static void setConsolePort(int port);
    // Hears the name of each boot module as it comes up (on the thread that made it).
    static void setModuleObserver(std::function<void(const std::string &)> observer);
    static int consolePort();

    void gameInit() override;
    void gotoManor() override;
    void initDataModules();
    void initUIModules();
    void textureLoadCall(const platform::TexturePtr &texture);
    void loadAlready();
    void initNextScene();

    Loading *getLoading() const { return loading.get(); }
    int getCompletions() const { return completions; }
    int getTextureTotal() const { return textureTotal; }
    int getLoadedTextures() const { return loadedTextures; }
    bool isRestart() const { return restart; }

  private:
    void init(bool restart);
    // Starts the boot's two jobs, the modules' worker and the shared pictures (once per screen).
    void startJobs();
    void startModules();
    void failBoot();
    // Stops the boot with this message (shown) and reason (logged).
    void failBoot(const char *message, const char *why);

    std::shared_ptr<Loading> loading;
    int loadedTextures = 0;
    int textureTotal = 0;
    int completions = 0;
    platform::ScenePtr nextScene;
    std::shared_ptr<platform::VariantMap> userCrusade = std::make_shared<platform::VariantMap>();
    bool restart = false;
    bool started = false;
    bool jobsStarted = false;
};
