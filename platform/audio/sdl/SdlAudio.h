// The real audio player on SDL2_mixer: one music stream and a pool of effect channels.
// With no audio device it stays silent (one log line) and every call is a harmless no-op.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace platform {

class SdlAudio : public AudioBackend {
  public:
    // `resolve` turns a game file name into a path on disk ("" when not found); it runs at every play,
    // so files preloaded before the search paths existed still play later.
    using Resolver = std::function<std::string(const std::string &)>;
    explicit SdlAudio(Resolver resolve);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio &) = delete;
    SdlAudio &operator=(const SdlAudio &) = delete;

    // False when no device could be opened and the player runs silent.
    bool hasDevice() const { return open_; }

    void preloadMusic(const std::string &file) override;
    void preloadEffect(const std::string &file) override;
    void playMusic(const std::string &file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    int playEffect(const std::string &file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

  private:
    _Mix_Music *music(const std::string &file);
    Mix_Chunk *chunk(const std::string &file);

    Resolver resolve_;
    bool open_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, _Mix_Music *> musics_;
    std::map<std::string, Mix_Chunk *> chunks_;
    std::map<int, float> channelGain_;
    // Effect ids count up so a stale id never stops a newer effect that reused the channel.
    std::map<int, int> idChannel_;
    int nextId_ = 1;
};

} // namespace platform
