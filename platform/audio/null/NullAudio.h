// A silent audio player that writes down every call, so tests can check what the game asked to hear.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudio : public AudioBackend {
  public:
    void preloadMusic(const std::string &file) override;
    void preloadEffect(const std::string &file) override;
    void playMusic(const std::string &file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return playing_; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    int playEffect(const std::string &file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    // One line per call, e.g. "playMusic bgmap.MP3 loop", "setMusicVolume 0.06", "playEffect undefine.wav once".
    // A headless run of many hours makes millions of calls: the oldest go once there are twice kKeptCalls, so
    // the list always holds at least the newest kKeptCalls.
    static constexpr std::size_t kKeptCalls = 10000;
    const std::vector<std::string> &calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    bool isMusicPaused() const { return paused_; }
    const std::string &currentMusic() const { return music_; }

  private:
    void note(std::string line);
    std::vector<std::string> calls_;
    std::string music_;
    bool playing_ = false;
    bool paused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int nextEffect_ = 1;
};

} // namespace platform
