// The recording audio player.
#include "platform/audio/null/NullAudio.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
} // namespace

void NullAudio::preloadMusic(const std::string &file) { calls_.push_back("preloadMusic " + file); }

void NullAudio::preloadEffect(const std::string &file) { calls_.push_back("preloadEffect " + file); }

void NullAudio::playMusic(const std::string &file, bool loop) {
    calls_.push_back("playMusic " + file + (loop ? " loop" : " once"));
    music_ = file;
    playing_ = true;
    paused_ = false;
}

void NullAudio::stopMusic() {
    calls_.push_back("stopMusic");
    playing_ = false;
    paused_ = false;
}

void NullAudio::pauseMusic() {
    calls_.push_back("pauseMusic");
    if (playing_) paused_ = true;
}

void NullAudio::resumeMusic() {
    calls_.push_back("resumeMusic");
    paused_ = false;
}

void NullAudio::setMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    calls_.push_back("setMusicVolume " + number(musicVolume_));
}

int NullAudio::playEffect(const std::string &file, bool loop, float pitch, float pan, float gain) {
    std::string line = "playEffect " + file + (loop ? " loop" : " once");
    if (pitch != 1.0f || pan != 0.0f || gain != 1.0f)
        line += " pitch " + number(pitch) + " pan " + number(pan) + " gain " + number(gain);
    calls_.push_back(line);
    return nextEffect_++;
}

void NullAudio::stopEffect(int id) { calls_.push_back("stopEffect " + std::to_string(id)); }

void NullAudio::stopAllEffects() { calls_.push_back("stopAllEffects"); }

void NullAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    calls_.push_back("setEffectsVolume " + number(effectsVolume_));
}

} // namespace platform
