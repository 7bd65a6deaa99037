// The settings page: the sliders start at the stored volumes, move the sound at once and store it when let go;
// a long enough swipe to the right goes back; the reset's popup can be dismissed.
#include "tests/Classes/manor/ManorPage.h"

#include "Classes/data/User.h"
#include "Classes/shell/SoundManager.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/testing/Player.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::ManorPage;

namespace {

std::string iconOf(const char *name) {
    auto *icon = dynamic_cast<platform::ui::ImageView *>(Player::find(name));
    return icon ? icon->getTextureFile() : "";
}

} // namespace

TEST(Settings, TheSlidersStartAtTheStoredVolumes) {
    struct Case {
        int music;
        int effects;
        const char *musicIcon;
        const char *effectIcon;
    };
    const Case cases[] = {{0, 100, "yinyueguanbi.png", "shenyinyou.png"},
                          {70, 0, "shenyinyou.png", "yinyueguanbi.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.music);
        ManorPage page;
        data::User::getInstance()->setBGM(c.music);
        data::User::getInstance()->setSE(c.effects);
        page.open(Manor::SETTINGS);
        EXPECT_EQ(std::to_string(c.music) + "%", Player::textOf("musicPercent"));
        EXPECT_EQ(std::to_string(c.effects) + "%", Player::textOf("effectpercent"));
        EXPECT_EQ(c.musicIcon, iconOf("musicImage"));
        EXPECT_EQ(c.effectIcon, iconOf("effectimage"));
        auto *slider = dynamic_cast<platform::ui::Slider *>(Player::find("musicSlider"));
        ASSERT_NE(nullptr, slider);
        EXPECT_EQ(c.music, slider->getPercent());
        EXPECT_FLOAT_EQ(c.music / 100.0f * slider->getContentSize().width, Player::find("musicTxt")->getPositionX());
        EXPECT_EQ("1.1.0", Player::textOf("version"));
    }
}

TEST(Settings, DraggingTheMusicSliderToNothingSilencesAtOnceAndStoresItWhenLetGo) {
    ManorPage page;
    page.open(Manor::SETTINGS);
    platform::Node *slider = Player::find("musicSlider");
    ASSERT_NE(nullptr, slider);
    // From the middle to past the left end.
    Player::drag("musicSlider", -slider->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(0, page.shell.audio().musicVolume());
    EXPECT_EQ("0%", Player::textOf("musicPercent"));
    EXPECT_EQ("yinyueguanbi.png", iconOf("musicImage"));
    EXPECT_EQ(0, data::User::getInstance()->getBGM());
    EXPECT_EQ(1, page.shell.save.count("SELECT COUNT(*) FROM user_setting WHERE bgm = 0 AND se = 50"));
    // The other volume is stored as it was.
    EXPECT_EQ(50, data::User::getInstance()->getSE());
}

TEST(Settings, OnlyASwipeOfMoreThanAThirdOfTheWidthGoesBack) {
    struct Case {
        float dx;
        int layer;
    };
    const Case cases[] = {{300, Manor::SETTINGS}, {330, Manor::MAIN}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dx);
        ManorPage page;
        Manor *manor = page.open(Manor::SETTINGS);
        // An empty part of the panel, between the sliders and the reset button.
        Player::dragAt({300, 560}, c.dx, 0);
        Player::stepSeconds(0.5f);
        EXPECT_EQ(c.layer, manor->getCurrentLayer());
    }
}

TEST(Settings, TheManorDoesNotSwitchPagesWhileTheSettingsAreOpen) {
    ManorPage page;
    Manor *manor = page.open(Manor::SETTINGS);
    // A swipe to the left on the panel would take the strip on to the next page.
    Player::dragAt({700, 560}, -400, 0);
    Player::stepSeconds(0.5f);
    EXPECT_EQ(Manor::SETTINGS, manor->getCurrentLayer());
    ASSERT_TRUE(Player::tap("backBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(Manor::MAIN, manor->getCurrentLayer());
}

TEST(Settings, TheResetQuestionCanBeDismissedAndChangesNothing) {
    ManorPage page;
    page.open(Manor::SETTINGS);
    page.shell.save.setStock(100101, 77);
    ASSERT_TRUE(Player::tap("recoverBtnArea"));
    Player::stepFrames(2);
    ASSERT_NE(nullptr, Player::find("quitBtn"));
    ASSERT_TRUE(Player::tap("quitBtn"));
    Player::stepSeconds(1);
    EXPECT_EQ(nullptr, Player::find("quitBtn"));
    EXPECT_EQ(77, testing_support::stock(100101));
    EXPECT_TRUE(Manor::hasInstance());
}
