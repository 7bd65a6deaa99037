// The SDL2_mixer player under the dummy driver: it plays what the sound manager asks, and stays silent
// without a device instead of failing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/sdl/SdlAudio.h"
#include "tests/support/TempDir.h"

namespace {

// A short 8-bit mono tone, enough for the mixer to decode and play.
void writeWav(const std::string &path, int samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char *>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(22050); // rate
    u32(22050); // bytes per second
    u16(1);     // block align
    u16(8);     // bits
    out.write("data", 4);
    u32(samples);
    for (int i = 0; i < samples; ++i)
        out.put(static_cast<char>((i / 20) % 2 ? 200 : 56));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char *name_;
    bool had_ = false;
    std::string old_;
};

struct SoundFiles {
    testing_support::TempDir dir;
    SoundFiles() {
        writeWav(dir.dir() + "bgmap.wav", 4000);
        writeWav(dir.dir() + "undefine.wav", 800);
    }
    platform::SdlAudio::Resolver resolver() const {
        std::string base = dir.dir();
        return [base](const std::string &name) {
            std::ifstream probe(base + name);
            return probe ? base + name : std::string();
        };
    }
};

TEST(SdlAudio, PlaysPausesAndResumesUnderTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SoundFiles files;
    platform::SdlAudio audio(files.resolver());
    ASSERT_TRUE(audio.hasDevice());

    audio.preloadMusic("missing.MP3"); // the sound manager preloads before the search paths exist
    audio.preloadMusic("bgmap.wav");
    audio.setMusicVolume(0.06f);
    audio.playMusic("bgmap.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPlaying()); // paused music is still the current music
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.setMusicVolume(0.0f);
    EXPECT_TRUE(audio.isMusicPlaying()) << "a fade to 0 leaves the music playing";
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("bgmap.wav", false); // stopped music stays loaded and plays again
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.setEffectsVolume(0.2f);
    int first = audio.playEffect("undefine.wav", false, 1.0f, 0.0f, 1.0f);
    int second = audio.playEffect("undefine.wav", true, 1.0f, -0.5f, 0.5f);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(0, audio.playEffect("missing.wav", false, 1.0f, 0.0f, 1.0f));
    audio.stopEffect(second);
    audio.stopEffect(12345); // unknown ids are ignored
    audio.stopAllEffects();
}

TEST(SdlAudio, RunsSilentWithoutADevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SoundFiles files;
    platform::SdlAudio audio(files.resolver());
    EXPECT_FALSE(audio.hasDevice());
    audio.preloadMusic("bgmap.wav");
    audio.playMusic("bgmap.wav", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(0.5f, audio.musicVolume());
    EXPECT_EQ(0, audio.playEffect("undefine.wav", false, 1.0f, 0.0f, 1.0f));
    audio.stopAllEffects();
}

} // namespace

namespace {

// What a start on a machine without sound prints: the sound libraries' own complaints stay out of sight and
// the game says it in one line. ALSA, asked for a device that is not there, is the usual talker.
TEST(SdlAudio, SaysInOneLineThatThereIsNoSound) {
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv device("AUDIODEV", "no-such-card");
    testing_support::TempDir dir;
    const std::string caught = (dir.path() / "stderr.txt").string();
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    FILE *sink = std::fopen(caught.c_str(), "w");
    ::dup2(fileno(sink), STDERR_FILENO);
    bool device_opened = false;
    {
        SoundFiles files;
        platform::SdlAudio audio(files.resolver());
        device_opened = audio.hasDevice();
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(sink);
    if (device_opened) GTEST_SKIP() << "this machine has a sound device";
    std::ifstream in(caught);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
    EXPECT_NE(std::string::npos, text.find("audio: no sound device, the game runs silent")) << text;
}

} // namespace
