// The one place that plays music and sound effects, by a small id: positive ids are effects, negative ids
// background music. Volumes follow the player's two settings through a loudness curve.
#pragma once

#include <map>
#include <string>

namespace platform {
class AudioBackend;
}

class SoundManager {
  public:
    static constexpr int fadeSteps = 100;

    // Made on first use: preloads every file and reads the volumes from the player's settings.
    static SoundManager *getInstance();
    static void destoryInstance();

    void playMusic(int id);
    void stopMusic();
    void playEffect(int id) { playEffect(id, false); }
    void playEffect(int id, bool loop);
    void stopAllEffects();
    void setBackgroundMusicVolume(int v);
    void setEffectsVolume(int v);
    void saveVolume();
    // Blocks the calling thread about a second of CPU time while the music fades to silence; it keeps playing.
    void stopMusicFadeOut();
    static float volumeFactorHelp(int v);

    int getBGM() const { return bgm; }
    int getSE() const { return se; }
    // The file of an id; "" for an id the game does not know.
    std::string fileOf(int id) const;

  private:
    SoundManager();
    platform::AudioBackend &audio() const;

    int bgm = 50;
    int se = 50;
    std::map<int, std::string> sounds;
};
