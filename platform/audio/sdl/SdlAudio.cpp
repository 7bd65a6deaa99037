// SDL2_mixer playback: files are decoded once and kept by name; the device is opened here and closed at the end.
#include "platform/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Log.h"

namespace platform {

namespace {
constexpr int kChannels = 32;

// Maps 0..1 onto the mixer's 0..128 steps, rounding to the nearest: 0.06 gives 7.68, so 8.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

// The sound libraries below SDL print their own complaints on stderr when there is no device (eight lines of
// them on a machine without sound); while the device is being opened, stderr goes nowhere, and the game says
// what happened in one line of its own afterwards.
class QuietStderr {
  public:
    QuietStderr() {
        // Flushed before the switch, so text already buffered still reaches the real stderr.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If either descriptor could not be made, stderr stays as it was and is not redirected.
        if (saved_ >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr &) = delete;
    QuietStderr &operator=(const QuietStderr &) = delete;

  private:
    int saved_ = -1;
};

SdlAudio::SdlAudio(Resolver resolve) : resolve_(std::move(resolve)) {
    std::string why;
    {
        // Lives only in this block: its destructor brings stderr back before the warning below is
        // logged.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            // When the device does not open, the earlier steps are undone here, because open_
            // stays false and the destructor then returns without any cleanup.
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                why = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!why.empty()) {
        log(LogLevel::Warn, "audio: no sound device, the game runs silent (%s)", why.c_str());
        return;
    }
    // The mixer starts with fewer channels; setEffectsVolume() loops over this same count, so the
    // two must agree.
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback halts before the music and chunks are freed, and both are freed before the device
    // closes, since the mixer may still be reading them until then.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto &[name, m] : musics_)
        Mix_FreeMusic(m);
    for (auto &[name, c] : chunks_)
        Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached handle or loads it on first use; the map owns it until the destructor.
// Failures are not cached, so a later call tries again, and an unresolved name returns null
// without a log line.
_Mix_Music *SdlAudio::music(const std::string &file) {
    if (!open_) return nullptr;
    if (auto it = musics_.find(file); it != musics_.end()) return it->second;
    std::string path = resolve_ ? resolve_(file) : file;
    if (path.empty()) return nullptr;
    Mix_Music *m = Mix_LoadMUS(path.c_str());
    if (!m) {
        log(LogLevel::Warn, "audio: cannot read music %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    musics_[file] = m;
    return m;
}

// Works like music(), but with its own cache, so one file name can be held both as music and as an
// effect.
Mix_Chunk *SdlAudio::chunk(const std::string &file) {
    if (!open_) return nullptr;
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    std::string path = resolve_ ? resolve_(file) : file;
    if (path.empty()) return nullptr;
    Mix_Chunk *c = Mix_LoadWAV(path.c_str());
    if (!c) {
        log(LogLevel::Warn, "audio: cannot read effect %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[file] = c;
    return c;
}

void SdlAudio::preloadMusic(const std::string &file) { music(file); }

void SdlAudio::preloadEffect(const std::string &file) { chunk(file); }

void SdlAudio::playMusic(const std::string &file, bool loop) {
    Mix_Music *m = music(file);
    if (!m) return;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    // Mix_PlayMusic counts plays, so 1 means once, while Mix_PlayChannel in playEffect() counts
    // repeats, so 0 means once there; -1 is endless in both.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) log(LogLevel::Warn, "audio: cannot play music %s", file.c_str());
}

void SdlAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudio::pauseAllEffects() {
    // Channel -1 addresses every effect channel; the music stream is separate and keeps playing.
    if (open_) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

bool SdlAudio::isMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

int SdlAudio::playEffect(const std::string &file, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk *c = chunk(file);
    if (!c) return 0;
    // Channel -1 asks for the first free one; when all 32 are busy the call fails and the effect
    // is dropped with id 0.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Remembered per channel so that setEffectsVolume() can rescale a playing effect without
    // losing its own gain. With effects volume 0.5 and gain 0.5 the channel gets 0.25 * 128 = 32.
    channelGain_[channel] = gain;
    Mix_Volume(channel, mixVolume(effectsVolume_ * gain));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan -0.5 gives left 255 and right 128, and pan 0 leaves
    // both at 255.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan))));
    int id = nextId_++;
    // The mixer gave out this channel because its earlier sound had ended, so the older id is
    // forgotten. If id 1 played on channel 0 and id 5 now takes it, stopEffect(1) finds nothing
    // and id 5 plays on. This also keeps the map to one entry per channel.
    std::erase_if(idChannel_, [channel](const auto &entry) { return entry.second == channel; });
    idChannel_[id] = channel;
    return id;
}

void SdlAudio::stopEffect(int id) {
    auto it = idChannel_.find(id);
    if (it == idChannel_.end()) return;
    if (open_) Mix_HaltChannel(it->second);
    idChannel_.erase(it);
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
    idChannel_.clear();
}

void SdlAudio::setEffectsVolume(float volume) {
    // Stored even without a device, so effectsVolume() reports what was set.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        auto it = channelGain_.find(ch);
        // A channel that has not played yet has no stored gain and counts as 1.
        Mix_Volume(ch, mixVolume(effectsVolume_ * (it == channelGain_.end() ? 1.0f : it->second)));
    }
}

} // namespace platform
