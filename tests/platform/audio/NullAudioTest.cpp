// The recording player and the shared accessor that the game's sound manager goes through.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/null/NullAudio.h"

namespace {

// Checks that the silent audio player writes its calls down as text lines, that this log stays
// bounded over a long run, and that the shared accessor hands out such a player until another is
// installed. The shared player is process-wide state, so the test that uses it resets it at both
// ends.
TEST(NullAudio, RecordsEachCallAsOneLine) {
    platform::NullAudio audio;
    audio.preloadEffect("undefine.wav");
    audio.setMusicVolume(0.06f);
    audio.playMusic("bgmap.MP3", true);
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeMusic();
    audio.setMusicVolume(1.5f); // volumes are clamped to 0..1
    // Pitch 1, pan 0 and gain 1 are left out of the expected line; the next call, looped with a
    // pan of 0.5, shows all three.
    audio.playEffect("undefine.wav", false, 1.0f, 0.0f, 1.0f);
    audio.playEffect("fastAdd.wav", true, 1.0f, 0.5f, 1.0f);
    audio.stopMusic();
    const std::vector<std::string> expected = {
        "preloadEffect undefine.wav",
        "setMusicVolume 0.06",
        "playMusic bgmap.MP3 loop",
        "pauseMusic",
        "resumeMusic",
        "setMusicVolume 1",
        "playEffect undefine.wav once",
        "playEffect fastAdd.wav loop pitch 1 pan 0.5 gain 1",
        "stopMusic",
    };
    // The whole list is compared, so an extra, missing or reordered line fails too.
    EXPECT_EQ(expected, audio.calls());
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST(NullAudio, AHeadlessRunOfManyHoursKeepsOnlyItsNewestCalls) {
    platform::NullAudio audio;
    // Five times the limit forces trimming, and the extra 7 keeps the total from being a round
    // multiple of it.
    const std::size_t made = 5 * platform::NullAudio::kKeptCalls + 7;
    for (std::size_t i = 0; i < made; ++i)
        audio.stopEffect(static_cast<int>(i));
    // The log may hold from the limit up to just under twice it, which leaves room for dropping
    // old lines in batches.
    ASSERT_GE(audio.calls().size(), platform::NullAudio::kKeptCalls);
    EXPECT_LT(audio.calls().size(), 2 * platform::NullAudio::kKeptCalls);
    EXPECT_EQ("stopEffect " + std::to_string(made - 1), audio.calls().back());
    // What is kept is the newest calls, in their order.
    const std::size_t first = made - audio.calls().size();
    EXPECT_EQ("stopEffect " + std::to_string(first), audio.calls().front());
}

TEST(Audio, SharedIsSilentUntilABackendIsInstalled) {
    platform::Audio::reset();
    auto *recorder = dynamic_cast<platform::NullAudio *>(&platform::Audio::shared());
    ASSERT_NE(nullptr, recorder);
    platform::Audio::shared().playMusic("bgmap.MP3", true);
    EXPECT_EQ(1u, recorder->calls().size());

    auto mine = std::make_unique<platform::NullAudio>();
    // The raw pointer is taken before the move empties mine, and is used only until the next
    // reset.
    platform::NullAudio *installed = mine.get();
    platform::Audio::install(std::move(mine));
    EXPECT_EQ(installed, &platform::Audio::shared());
    installed->playMusic("bgmap.MP3", true);
    platform::Audio::reset();
    auto *fresh = dynamic_cast<platform::NullAudio *>(&platform::Audio::shared());
    ASSERT_NE(nullptr, fresh);
    EXPECT_TRUE(fresh->calls().empty()) << "a reset starts a fresh silent player";
    platform::Audio::reset();
}

} // namespace
