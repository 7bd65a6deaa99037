// The language a start shows: the locale's rule, the save's choice and the run's, and the choice kept in the
// save (a first start's, an old save's, the player's).
#include "Classes/data/StartLanguage.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Localized.h"
#include "Classes/data/User.h"

#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

using data::User;
using testing_support::TempSave;

TEST(StartLanguage, TheFirstLocaleVariableSetDecides) {
    struct Case {
        const char *lcAll, *lcMessages, *lang, *language;
    };
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", "zh-cn"},
        {nullptr, nullptr, "zh_TW.UTF-8", "zh-cn"}, // any Chinese locale: the one Chinese the tables carry
        {nullptr, nullptr, "zh", "zh-cn"},
        {nullptr, nullptr, "en_US.UTF-8", "en-us"},
        {nullptr, nullptr, "de_DE.UTF-8", "en-us"}, // a language the tables do not carry
        {nullptr, nullptr, "C.UTF-8", "en-us"},
        {nullptr, nullptr, "POSIX", "en-us"},
        {nullptr, nullptr, nullptr, "en-us"},
        {"", "", "", "en-us"},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh-cn"},
        {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "en-us"},
        {"", "en_US.UTF-8", "zh_CN.UTF-8", "en-us"}, // an empty variable is not set
        {"zhx", nullptr, nullptr, "en-us"},          // no language "zhx"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " / " + (c.lcMessages ? c.lcMessages : "-") + " / " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(c.language, data::languageOfLocale(c.lcAll, c.lcMessages, c.lang));
    }
}

TEST(StartLanguage, TheRunsLanguageWinsOverTheSavesAndTheSavesOverTheSystems) {
    TempSave save; // the system speaks Chinese, no run language
    ASSERT_TRUE(data::setSystemLanguage("en-us"));
    EXPECT_EQ("en-us", data::startLanguage());
    EXPECT_EQ("zh-cn", data::chosenLanguage("zh-cn"));
    EXPECT_EQ("en-us", data::chosenLanguage(""));      // nothing chosen: the system's
    EXPECT_EQ("en-us", data::chosenLanguage("fr-fr")); // a choice the tables no longer carry
    ASSERT_TRUE(data::setRunLanguage("zh-cn"));
    EXPECT_EQ("zh-cn", data::startLanguage());
    EXPECT_EQ("zh-cn", data::chosenLanguage("en-us"));
    EXPECT_FALSE(data::setRunLanguage("fr-fr"));
    EXPECT_EQ("zh-cn", data::runLanguage());
    EXPECT_FALSE(data::setSystemLanguage("xx"));
    data::setRunLanguage("");
}

TEST(StartLanguage, AFirstStartKeepsTheLanguageItShows) {
    struct Case {
        const char *system, *run, *stored;
    };
    for (const Case &c : {Case{"en-us", "", "en-us"}, Case{"zh-cn", "", "zh-cn"}, Case{"zh-cn", "en-us", "en-us"}}) {
        SCOPED_TRACE(std::string(c.system) + " / " + c.run);
        TempSave save({}, TempSave::Fill::Shipped);
        data::setSystemLanguage(c.system);
        data::setRunLanguage(c.run);
        User::getInstance()->showChosenLanguage();
        EXPECT_EQ(c.stored, User::getInstance()->getLanguage());
        EXPECT_EQ(1, save.count(std::string("SELECT COUNT(*) FROM user_setting WHERE language = '") + c.stored + "'"));
        EXPECT_EQ(c.stored, data::currentLanguage());
        data::setRunLanguage("");
    }
}

TEST(StartLanguage, ASaveOlderThanTheChoiceStaysChineseAndKeepsItsSettings) {
    TempSave save({}, TempSave::Fill::Shipped);
    ASSERT_TRUE(save.db()->query("CREATE TABLE user_setting (uid INTEGER PRIMARY KEY, bgm INTEGER NOT NULL DEFAULT 50, "
                                 "se INTEGER NOT NULL DEFAULT 50, guide INTEGER NOT NULL DEFAULT 0, cguide INTEGER NOT "
                                 "NULL DEFAULT 110101, first INTEGER NOT NULL DEFAULT 1, guidTxt INTEGER NOT NULL "
                                 "DEFAULT 0, auto INTEGER NOT NULL DEFAULT 0);"
                                 "INSERT INTO user_setting (uid, bgm, se, guide, cguide, first) "
                                 "VALUES (1, 30, 0, 1, 110113, 0)"));
    data::setSystemLanguage("en-us"); // the system's language is for first starts only
    User *user = User::getInstance();
    user->showChosenLanguage();
    EXPECT_EQ("auto=0;bgm=30;cguide=110113;first=0;guidTxt=0;guide=1;language=zh-cn;se=0;uid=1;\n",
              save.dump("user_setting"));
    EXPECT_EQ("zh-cn", user->getLanguage());
    EXPECT_EQ("zh-cn", data::currentLanguage());
}

TEST(StartLanguage, ThePlayersChoiceIsStoredShownAtOnceAndKeptOverARestart) {
    TempSave save({}, TempSave::Fill::Shipped);
    User *user = User::getInstance();
    data::Lang *lang = data::Lang::getInstance();
    ASSERT_EQ("接受", lang->getWord(120201));
    data::setRunLanguage("zh-cn"); // a run started with --language: the player's choice outlasts it
    ASSERT_TRUE(user->setLanguage("en-us"));
    EXPECT_EQ("Accept", lang->getWord(120201));
    EXPECT_EQ("", data::runLanguage());
    EXPECT_FALSE(user->setLanguage("fr-fr"));
    EXPECT_EQ("en-us", user->getLanguage());
    EXPECT_EQ("Accept", lang->getWord(120201));
    save.restart();
    data::setCurrentLanguage("zh-cn"); // as a new process starts
    User::getInstance()->showChosenLanguage();
    EXPECT_EQ("en-us", User::getInstance()->getLanguage());
    EXPECT_EQ("Accept", data::Lang::getInstance()->getWord(120201));
    EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user_setting WHERE language = 'en-us'"));
}
