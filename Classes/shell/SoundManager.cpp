// Sound ids to files, the loudness curve and the stored volumes.
#include "Classes/shell/SoundManager.h"

#include "Classes/data/SoundIds.h"
#include "Classes/data/User.h"
#include "platform/audio/Audio.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"

namespace {
// Turns small ids into sound files and plays them on the shared audio backend, passing volumes
// through a loudness curve. The first getInstance call builds the single object, whose constructor
// fills the id table, preloads the files and reads the stored volumes. playMusic and playEffect
// then look an id up with fileOf and log a warning when it has no file. Volume changes reach the
// backend at once, but the player's settings only in saveVolume.
SoundManager *instance = nullptr;
}

SoundManager *SoundManager::getInstance() {
    if (!instance) instance = new SoundManager();
    return instance;
}

void SoundManager::destoryInstance() {
    // Clearing the pointer lets the next getInstance build a new object, which preloads and reads
    // the settings again.
    delete instance;
    instance = nullptr;
}

SoundManager::SoundManager() {
    using namespace data::sound;
    sounds = {{HERO_DIES, "playerdie.MP3"},
              {HERO_HURT, "playerhurt.MP3"},
              {HERO_ATTACK, "playeratk.MP3"},
              {ENEMY_DIES, "enemydie.MP3"},
              {ENEMY_HURT, "enemyhurt.MP3"},
              {ENEMY_ATTACK, "enemyatk.MP3"},
              {MINT, "alchemy.MP3"},
              {GATHER, "collection.MP3"},
              {BOARD_OPEN, "openboard.MP3"},
              {POPUP, "popup.MP3"},
              {RECALL, "recall.MP3"},
              {NEW_VIEW, "newview.wav"},
              {WAREHOUSE_OPEN, "openwarehouse.MP3"},
              {BUTTON_TAP, "undefine.wav"},
              {STEP, "step1.MP3"},
              {STEP_OTHER, "step2.MP3"},
              {FAST_ADD, "fastAdd.wav"},
              {FINISHED, "buidFinish.MP3"},
              {LACKING, "lack.wav"},
              {HIT, "hit.MP3"},
              {MANOR_MUSIC, "bgmap.MP3"},
              {BATTLE_MUSIC, "bgbattle.MP3"},
              {MAP_MUSIC, "bgmap.MP3"}};
    for (const auto &[id, file] : sounds) {
        if (id > 0)
            audio().preloadEffect(file);
        else
            audio().preloadMusic(file);
    }
    data::User *user = data::User::getInstance();
    bgm = user->getBGM();
    se = user->getSE();
    audio().setMusicVolume(volumeFactorHelp(bgm) * 0.3f);
    audio().setEffectsVolume(volumeFactorHelp(se));
}

platform::AudioBackend &SoundManager::audio() const { return platform::Audio::shared(); }

std::string SoundManager::fileOf(int id) const {
    auto it = sounds.find(id);
    return it == sounds.end() ? std::string() : it->second;
}

void SoundManager::playMusic(int id) {
    const std::string file = fileOf(id);
    if (file.empty()) {
        platform::log(platform::LogLevel::Warn, "no music has the id %d", id);
        return;
    }
    // A fade lowers the backend's volume but leaves bgm alone, so the volume is set again here;
    // otherwise music started after a fade would stay as quiet as the fade left it.
    audio().setMusicVolume(volumeFactorHelp(bgm) * 0.3f);
    audio().playMusic(file, true);
}

void SoundManager::stopMusic() { audio().stopMusic(); }

void SoundManager::playEffect(int id, bool loop) {
    const std::string file = fileOf(id);
    if (file.empty()) {
        platform::log(platform::LogLevel::Warn, "no sound effect has the id %d", id);
        return;
    }
    audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void SoundManager::stopAllEffects() { audio().stopAllEffects(); }

void SoundManager::setBackgroundMusicVolume(int v) {
    bgm = v;
    audio().setMusicVolume(volumeFactorHelp(v) * 0.3f);
}

void SoundManager::setEffectsVolume(int v) {
    se = v;
    audio().setEffectsVolume(volumeFactorHelp(v));
}

void SoundManager::saveVolume() {
    data::User::getInstance()->setBGM(bgm);
    data::User::getInstance()->setSE(se);
}

void SoundManager::stopMusicFadeOut() {
    audio().setMusicVolume(volumeFactorHelp(bgm) * 0.3f);
    const float stored = static_cast<float>(data::User::getInstance()->getBGM());
    std::int64_t last = platform::Clock::cpuMicros();
    // Each step takes a further hundredth of the stored volume off bgm. With both at 80, step 50
    // gives 80 - 40 = 40, which the curve and the 0.3 turn into 0.048, and step 100 gives 0.
    for (int k = 1; k <= fadeSteps; ++k) {
        const int v = static_cast<int>(static_cast<float>(bgm) - stored / 100.0f * static_cast<float>(k));
        audio().setMusicVolume(volumeFactorHelp(v) * 0.3f);
        // Nothing follows the last step, so 100 steps take 99 waits of 10 ms.
        if (k == fadeSteps) break;
        // The simulated CPU clock only moves when asked, so the wait moves it itself there.
        while (platform::Clock::cpuMicros() - last < 10000) {
            if (platform::Clock::simulated()) platform::Clock::advance(0.001);
        }
        last = platform::Clock::cpuMicros();
    }
}

// Three straight pieces that meet at their ends: 50 gives 0.2 and 70 gives 0.4 from either side,
// and 100 gives 1. A negative value is silent.
float SoundManager::volumeFactorHelp(int v) {
    if (v < 0) return 0;
    if (v <= 50) return 0.004f * static_cast<float>(v);
    if (v <= 70) return 0.01f * static_cast<float>(v) - 0.3f;
    if (v <= 100) return 0.02f * static_cast<float>(v) - 1.0f;
    // Above the slider's range: full volume, never louder.
    return 1.0f;
}
