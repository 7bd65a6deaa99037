// Sound by id at the stored volumes, through the loudness curve.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/data/User.h"
#include "Classes/shell/SoundManager.h"
#include "platform/audio/null/NullAudio.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::ShellScene;

TEST(SoundManager, LoudnessCurve) {
    struct Case {
        int setting;
        float factor;
    };
    // The cases sit on both sides of the curve's bends: 25 and 50 fit setting / 250, 51 and 70 fit
    // 0.2 + (setting - 50) / 100, 71 and 100 fit 0.4 + (setting - 70) / 50. Settings outside 0 to
    // 100 are held at the ends, so 130 gives 1.
    const Case cases[] = {{-5, 0},    {0, 0},      {25, 0.1f},  {50, 0.2f}, {51, 0.21f},
                          {70, 0.4f}, {71, 0.42f}, {100, 1.0f}, {130, 1.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_NEAR(c.factor, SoundManager::volumeFactorHelp(c.setting), 1e-5);
    }
}

TEST(SoundManager, ReadsTheStoredVolumesAndSavesThemBack) {
    ShellScene shell;
    data::User::getInstance()->setBGM(100);
    data::User::getInstance()->setSE(0);
    SoundManager *sound = SoundManager::getInstance();
    // Music plays at 0.3 of the curve: 100 gives 0.3 × 1.0 here and 50 gives 0.3 × 0.2 = 0.06
    // below. Effects take the factor as it is, 0.42 for 71.
    EXPECT_NEAR(0.3f, shell.audio().musicVolume(), 1e-5);
    EXPECT_NEAR(0.0f, shell.audio().effectsVolume(), 1e-5);

    sound->setBackgroundMusicVolume(50);
    sound->setEffectsVolume(71);
    EXPECT_NEAR(0.06f, shell.audio().musicVolume(), 1e-5);
    EXPECT_NEAR(0.42f, shell.audio().effectsVolume(), 1e-5);
    // Moving a slider changes the sound at once but the save only when the player lets go.
    EXPECT_EQ(100, data::User::getInstance()->getBGM());
    sound->saveVolume();
    EXPECT_EQ(50, data::User::getInstance()->getBGM());
    EXPECT_EQ(71, data::User::getInstance()->getSE());
}

TEST(SoundManager, PlaysByIdAndIgnoresUnknownIds) {
    ShellScene shell;
    SoundManager *sound = SoundManager::getInstance();
    // Cleared after the manager is fetched, so the counts below cover just the five requests that
    // follow.
    shell.audio().clearCalls();
    sound->playMusic(-1);
    sound->playMusic(-3);
    sound->playEffect(14);
    sound->playEffect(99);
    sound->playMusic(-9);
    const std::vector<std::string> &calls = shell.audio().calls();
    auto has = [&calls](const std::string &call) { return std::count(calls.begin(), calls.end(), call); };
    EXPECT_EQ(2, has("playMusic bgmap.MP3 loop"));
    EXPECT_EQ(1, has("playEffect undefine.wav once"));
    // rfind at position 0 tests for a prefix, so other logged calls do not count. The 3 is the 2
    // and 1 above: two of the five requests started nothing.
    EXPECT_EQ(3u, std::count_if(calls.begin(), calls.end(), [](const std::string &c) {
                  return c.rfind("playMusic", 0) == 0 || c.rfind("playEffect", 0) == 0;
              }));
}

TEST(SoundManager, TheFadeLeavesTheMusicPlayingSilently) {
    ShellScene shell;
    SoundManager *sound = SoundManager::getInstance();
    sound->playMusic(-3);
    sound->stopMusicFadeOut();
    EXPECT_TRUE(shell.audio().isMusicPlaying());
    EXPECT_NEAR(0, shell.audio().musicVolume(), 1e-5);
    // Playing again must restore the level, or music after a fade would stay mute.
    sound->playMusic(-3);
    EXPECT_NEAR(0.06f, shell.audio().musicVolume(), 1e-5);
}
