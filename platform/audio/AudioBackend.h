// What the game's sound manager asks of an audio player: one looping background music and short effects.
// Volumes are 0..1; file names are the game's (looked up through the resource search paths at play time).
#pragma once

#include <string>

namespace platform {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Preloads tolerate a file that is not found yet (the sound manager preloads before the search paths exist).
    virtual void preloadMusic(const std::string &file) = 0;
    virtual void preloadEffect(const std::string &file) = 0;

    virtual void playMusic(const std::string &file, bool loop) = 0;
    // Stops playback but keeps the file loaded for the next play.
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music is started, even at volume 0 or paused.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    // Returns an id for stopEffect, or 0 when nothing plays. Every sound of the game plays at pitch 1.0, so a
    // backend may ignore `pitch`.
    virtual int playEffect(const std::string &file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                           float gain = 1.0f) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
    // Holds every playing effect where it is (the window is minimised) and lets them go on; volumes stay.
    virtual void pauseAllEffects() {}
    virtual void resumeAllEffects() {}
};

} // namespace platform
