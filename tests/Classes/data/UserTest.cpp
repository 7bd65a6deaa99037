// The player row and settings: defaults on a first start, what a second start keeps, the purse's limits.
#include "Classes/data/User.h"

#include "tests/support/TempSave.h"

#include <climits>
#include <gtest/gtest.h>

using data::User;
using testing_support::EventRecorder;
using testing_support::TempSave;

// The first getInstance writes both rows, so it has to come before the dumps. The dumps pin the
// stored defaults and the getters then show that the object holds the same ones, for example
// first=1 as getFirstPlay() being true.
TEST(User, FirstStartWritesTheDefaultRows) {
    TempSave save;
    User *user = User::getInstance();
    EXPECT_EQ("date=2015-06-01 08:30:00;gold=0;name=user;uid=1;\n", save.dump("user"));
    EXPECT_EQ("auto=0;bgm=50;cguide=110101;first=1;guidTxt=0;guide=0;language=zh-cn;se=50;uid=1;\n",
              save.dump("user_setting"));
    EXPECT_TRUE(user->getFirstPlay());
    EXPECT_EQ(50, user->getBGM());
    EXPECT_EQ(50, user->getSE());
    EXPECT_EQ(110101, user->getGuideID());
    EXPECT_FALSE(user->getGuide());
    EXPECT_FALSE(user->isAutoBattle());
    EXPECT_EQ(1, user->getUID());
}

// Gold and settings are kept, while the date in the player row is replaced by the time of the new
// start: 08:30:00 plus 3600 seconds gives 09:30:00.
TEST(User, SecondStartKeepsEverythingButTheStartTime) {
    TempSave save;
    User::getInstance()->setGold(7);
    std::string settings = save.dump("user_setting");
    // Ends the running User, so the next getInstance has to read the save again instead of
    // answering from memory.
    save.restart();
    save.advance(3600);
    User *user = User::getInstance();
    EXPECT_EQ(7, user->getGold());
    EXPECT_EQ(settings, save.dump("user_setting"));
    EXPECT_EQ("2015-06-01 09:30:00", user->getDate());
    // The second start has to reuse the player row; adding another would make this 2.
    EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user"));
}

// Each value set here differs from its default (30 and 0 against 50, 110105 against 110101, the
// flags turned round), so a setting that was not stored would come back as the default and be
// noticed.
TEST(User, SettingsSurviveARestart) {
    TempSave save;
    User *user = User::getInstance();
    user->setBGM(30);
    user->setSE(0);
    user->setFirstPlay(false);
    user->setGuideID(110105);
    user->setGuide(true);
    user->setGuidTextClose(true);
    user->setAutoBattle(true);
    save.restart();
    // Fetched again after the restart; the pointer from before it must not be used any more.
    user = User::getInstance();
    EXPECT_EQ(30, user->getBGM());
    EXPECT_EQ(0, user->getSE());
    // Never set here: it follows from the effect volume being 0.
    EXPECT_FALSE(user->getSoundEffect());
    EXPECT_FALSE(user->getFirstPlay());
    EXPECT_EQ(110105, user->getGuideID());
    EXPECT_TRUE(user->getGuide());
    EXPECT_TRUE(user->isGuidTextClose());
    EXPECT_TRUE(user->isAutoBattle());
}

// A change either happens in full, with one notice, or is refused and leaves purse, row and
// listeners alone. The one exception is the upper end, where the sum is cut to INT_MAX and still
// counts as a success: INT_MAX - 1 plus 5 does not fit in an int.
TEST(User, PurseRefusesWhatWouldGoBelowZeroOrWrapRound) {
    struct Case {
        const char *name;
        int gold;
        bool plus;
        // Wide enough for both UINT_MAX and negative amounts; it is cast to the parameter type of
        // the method at the call.
        long long n;
        bool ok;
        int goldAfter;
        int events;
    };
    const Case cases[] = {
        {"reduce more than held", 3, false, 5, false, 3, 0},
        {"reduce exactly what is held", 3, false, 3, true, 0, 1},
        {"reduce by the largest unsigned", 3, false, UINT_MAX, false, 3, 0},
        {"plus a negative beyond the purse", 3, true, -4, false, 3, 0},
        {"plus a negative within the purse", 3, true, -3, true, 0, 1},
        {"plus beyond INT_MAX is capped", INT_MAX - 1, true, 5, true, INT_MAX, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save;
        User *user = User::getInstance();
        // Done before the recorder listens, so only the notices of the tested call are counted.
        user->setGold(c.gold);
        EventRecorder events;
        events.listen(user, User::GOLD_CHANGE);
        // UINT_MAX seen as a signed int would be -1, and taking away -1 would raise the purse from
        // 3 to 4. The reduction has to compare before any such conversion.
        bool ok = c.plus ? user->goldPlus(static_cast<int>(c.n)) : user->goldReduce(static_cast<unsigned>(c.n));
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.goldAfter, user->getGold());
        // The object and the stored row have to agree after a refusal as well as after a success.
        EXPECT_EQ(c.goldAfter, save.db()->getOne("SELECT gold FROM user").asInt());
        EXPECT_EQ(c.events, events.count(User::GOLD_CHANGE));
        if (c.events) {
            EXPECT_EQ(c.goldAfter, events.last(User::GOLD_CHANGE).asInt());
        }
    }
}

// The save decides: when the row cannot be updated, the amount in memory must stay at 10 too, or
// the player could spend gold that is gone after a restart.
TEST(User, APurseThatCannotBeStoredIsNotChanged) {
    struct Case {
        const char *name;
        bool plus;
        int n;
    };
    const Case cases[] = {{"plus", true, 5}, {"reduce", false, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save;
        User *user = User::getInstance();
        user->setGold(10);
        // Comes after setGold, which still has to write the 10 itself.
        ASSERT_TRUE(save.refuseWrites("BEFORE UPDATE ON user"));
        EventRecorder events;
        events.listen(user, User::GOLD_CHANGE);
        EXPECT_FALSE(c.plus ? user->goldPlus(c.n) : user->goldReduce(static_cast<unsigned>(c.n)));
        EXPECT_EQ(10, user->getGold());
        EXPECT_EQ(10, save.db()->getOne("SELECT gold FROM user").asInt());
        EXPECT_EQ(0, events.count(User::GOLD_CHANGE));
    }
}

// The column holds 64 bits and the purse is an int. Simply cutting 3000000000 to 32 bits would
// give -1294967296, so the value has to be compared at full width first: too large becomes
// INT_MAX, negative becomes 0.
TEST(User, AnEditedPurseIsBroughtIntoRangeNotWrappedRound) {
    struct Case {
        const char *name;
        const char *stored; // SQL literal written into user.gold before the start
        int gold;
    };
    const Case cases[] = {
        {"beyond 32 bits", "3000000000", INT_MAX},     {"just past INT_MAX", "2147483648", INT_MAX},
        {"int64 max", "9223372036854775807", INT_MAX}, {"negative", "-5", 0},
        {"int64 min", "-9223372036854775808", 0},      {"inside the range", "2147483647", INT_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save;
        // Only there to create the player row, which the next statement edits. The restart then
        // makes the second start read the edited value.
        User::getInstance();
        ASSERT_TRUE(save.db()->query(std::string("UPDATE user SET gold = ") + c.stored));
        save.restart();
        EXPECT_EQ(c.gold, User::getInstance()->getGold());
        // Read as 64 bits, so the stored number itself is compared. It also shows that the
        // corrected amount is written back and not merely used in memory.
        EXPECT_EQ(c.gold, save.db()->getOne("SELECT gold FROM user").asInt64());
    }
}

// getUserInit announces the purse although nothing has changed. The recorder is attached after
// setGold, so the 42 it hears can only come from that call.
TEST(User, InitialGoldNoticeCarriesThePurse) {
    TempSave save;
    User *user = User::getInstance();
    user->setGold(42);
    EventRecorder events;
    events.listen(user, User::GOLD_CHANGE);
    user->getUserInit();
    EXPECT_EQ(42, events.last(User::GOLD_CHANGE).asInt());
}

// The name holds both kinds of quote, a statement end and a comment mark. It must come back
// unchanged after a restart, and the count shows that none of it was run as SQL.
TEST(User, NameIsStoredAsGivenEvenWithQuotes) {
    TempSave save;
    const std::string name = "O'Neil\"); DROP TABLE user; --";
    User::getInstance()->setName(name);
    save.restart();
    EXPECT_EQ(name, User::getInstance()->getName());
    EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user"));
}

// The text follows the game clock alone: 12345 has no effect, and 61 seconds after 08:30:00 it
// reads 08:31:01.
TEST(User, TimeTextIgnoresItsArgument) {
    TempSave save;
    EXPECT_EQ("2015-06-01 08:30:00", User::getTimeDate(12345));
    save.advance(61);
    EXPECT_EQ("2015-06-01 08:31:01", User::getTimeDate(0));
}
