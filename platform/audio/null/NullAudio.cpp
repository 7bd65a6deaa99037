// The recording audio player.
#include "platform/audio/null/NullAudio.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace platform {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// %g drops trailing zeros, so a recorded 1.0 reads "1" and 0.06 reads "0.06"; tests compare
// against these short forms.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
} // namespace

void NullAudio::note(std::string line) {
    // Trimming waits until 20000 lines are held, then drops the oldest 10000 in one erase, so the
    // cost of shifting the vector is spread over thousands of calls.
    if (calls_.size() >= 2 * kKeptCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(calls_.size() - kKeptCalls));
    calls_.push_back(std::move(line));
}

void NullAudio::preloadMusic(const std::string &file) { note("preloadMusic " + file); }

void NullAudio::preloadEffect(const std::string &file) { note("preloadEffect " + file); }

void NullAudio::playMusic(const std::string &file, bool loop) {
    note("playMusic " + file + (loop ? " loop" : " once"));
    music_ = file;
    playing_ = true;
    paused_ = false;
}

// music_ is left alone, so currentMusic() still names the last file after a stop.
void NullAudio::stopMusic() {
    note("stopMusic");
    playing_ = false;
    paused_ = false;
}

void NullAudio::pauseMusic() {
    note("pauseMusic");
    // A pause with no music started is recorded but does not set the flag.
    if (playing_) paused_ = true;
}

void NullAudio::resumeMusic() {
    note("resumeMusic");
    paused_ = false;
}

void NullAudio::setMusicVolume(float volume) {
    // The clamped value is what gets recorded: a request for 1.5 is noted as "setMusicVolume 1".
    musicVolume_ = clamp01(volume);
    note("setMusicVolume " + number(musicVolume_));
}

int NullAudio::playEffect(const std::string &file, bool loop, float pitch, float pan, float gain) {
    std::string line = "playEffect " + file + (loop ? " loop" : " once");
    // The extra numbers appear only when one differs from its default, which keeps the usual line
    // short; a pan of -0.5 alone adds " pitch 1 pan -0.5 gain 1".
    if (pitch != 1.0f || pan != 0.0f || gain != 1.0f)
        line += " pitch " + number(pitch) + " pan " + number(pan) + " gain " + number(gain);
    note(std::move(line));
    // Ids start at 1, so the 0 that means "nothing plays" is never returned here.
    return nextEffect_++;
}

void NullAudio::stopEffect(int id) { note("stopEffect " + std::to_string(id)); }

void NullAudio::stopAllEffects() { note("stopAllEffects"); }

void NullAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    note("setEffectsVolume " + number(effectsVolume_));
}

} // namespace platform
