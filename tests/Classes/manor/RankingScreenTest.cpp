// The ranking screen against a scripted service on 127.0.0.1, as a player sees it: hostile or broken replies
// never crash it, never loop, and always end the spinner with a line that says what happened; replies that
// come after the screen closed or after a reset find nothing; the player's own row is red.
#include "tests/Classes/net/ScriptedService.h"
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Ranking.h"
#include "Classes/manor/Ranking.h"
#include "Classes/net/ServiceSettings.h"
#include "platform/net/http/HttpClient.h"
#include "platform/testing/Player.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using platform::testing::Player;
using testing_support::ScriptedReply;
using testing_support::ScriptedService;
using testing_support::ShellScene;

namespace {

// The second row's uid equals userUid, which makes it the player's own row. Ranks are JSON numbers
// here, as a row whose rank is text gets skipped.
const std::string LIST_OF_TWO = R"({"code":0,"data":{"rankList":[
    {"rank":1,"name":"领航者","value":"900","uid":"10000007"},
    {"rank":2,"name":"我","value":"40","uid":"10000009"}],"userRank":2,"userUid":"10000009"}})";

// Joins a scripted service to a real Ranking screen. A test calls fresh(), scripts replies by
// request name and calls open(); it then reads what is drawn through rows() and status(), and what
// was asked through the service's counts.
class RankingScreen : public ::testing::Test {
  protected:
    // gtest runs this after a failed ASSERT too, so the shared HTTP client, the ranking module and
    // the service settings, which outlive a test, do not carry over into the next one.
    void TearDown() override { reset(); }
    // A new service, and the game as if the screen had never been opened.
    ScriptedService &fresh() {
        // Has to come first: reset() also resets the service settings and the shared client, so an
        // address or time-outs set before it would be lost.
        reset();
        service = std::make_unique<ScriptedService>();
        web::ServiceSettings::setServiceBaseUrl(service->base());
        // Kept low because the case whose reply never comes has to run into the time-out.
        platform::HttpClient::shared().setTimeouts(1000, 300);
        // The reference is good until the next fresh() or reset(), which destroys the service. A
        // test that calls fresh() several times must go on with the newest reference.
        return *service;
    }
    // Can be called in any state, also twice in a row: both pointers are checked before use and
    // empty afterwards. fresh(), TearDown() and the test without a service rely on that.
    void reset() {
        if (screen) screen->removeFromParent();
        screen.reset();
        // The service is released and the client reset while the service still stands, so a
        // request that is still out does not lose its server first.
        if (service) service->release();
        platform::HttpClient::resetShared();
        service.reset();
        data::Ranking::destroyInstance();
        web::ServiceSettings::reset();
    }
    void open() {
        // A test may open the screen twice. The old one has to leave the scene first, or a search
        // by name could find its widgets instead of the new screen's.
        if (screen) screen->removeFromParent();
        screen = Ranking::create();
        shell.scene()->addChild(screen);
        screen->showBoard();
        // The exchange is over when open() returns. A test that has to act while the reply is
        // still out creates the screen by hand instead.
        settle();
    }
    // Each frame ends one request of an exchange: a few frames end any exchange there is.
    static void settle() { Player::stepFrames(8); }
    // Gives rank, name and value as drawn. Items without an "r1" node are left out, so the
    // positions here are not those in the list view. A missing list also gives an empty result,
    // which the test of the closed screen uses.
    static std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> out;
        auto *list = dynamic_cast<platform::ui::ListView *>(Player::find("ListView_1"));
        if (!list) return out;
        for (const auto &item : list->getItems())
            if (platform::ui::seekByName(item.get(), "r1"))
                out.push_back({Player::textOf(platform::ui::seekByName(item.get(), "r1")),
                               Player::textOf(platform::ui::seekByName(item.get(), "n1")),
                               Player::textOf(platform::ui::seekByName(item.get(), "s1"))});
        return out;
    }
    // No status node and a node with empty text both give "", so the tables can treat them alike
    // as "no line".
    static std::string status() { return Player::find("rankStatus") ? Player::textOf("rankStatus") : ""; }
    static std::string word(int id) { return data::Lang::getInstance()->getWord(id); }
    // Types into the name field as the keyboard would, and confirms.
    static void registerAs(const std::string &name) {
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on and
        // its later checks may fail as a consequence.
        ASSERT_TRUE(Player::tap("TextField_1"));
        ASSERT_NE(nullptr, platform::ui::TextField::focused());
        platform::ui::TextField::focused()->insertText(name);
        ASSERT_TRUE(Player::tap("Button_1"));
    }

    // Declared first and so destroyed last: the scene outlives the service and the screen.
    ShellScene shell;
    std::unique_ptr<ScriptedService> service;
    // Held here as well as added to the scene, so a screen that has closed itself can still be
    // asked for its parent.
    std::shared_ptr<Ranking> screen;
};

} // namespace

TEST_F(RankingScreen, HostileRepliesEndTheSpinnerWithALineThatSaysWhy) {
    // One row per reply to the list request. registerOpens stands for two things at once, the
    // registration popup and the spinner that stays beneath it.
    struct Case {
        const char *name;
        ScriptedReply list;
        int statusText; // 0: no line
        std::size_t rowsShown;
        bool registerOpens;
    };
    // The line tells the kinds of failure apart: 190701 for a reply that came but has the wrong
    // shape, 190704 for an unknown code, 190700 for a server error, a time-out or a reply that is
    // too large. 160,000 bytes stay far below 10 << 20 (10,485,760), so that reply gets as far as
    // parsing. Of the four entries in "bad rows", just the one with rank 2 has a numeric rank and
    // a name that is text, hence one row.
    const Case cases[] = {
        {"not JSON", {200, "<html>busy</html>"}, 190701, 0, false},
        {"code missing", {200, R"({"data":{}})"}, 190701, 0, false},
        {"code an array", {200, R"({"code":[0]})"}, 190701, 0, false},
        {"code a float", {200, R"({"code":0.5})"}, 190701, 0, false},
        {"reply an array", {200, R"([{"code":0}])"}, 190701, 0, false},
        {"data missing", {200, R"({"code":0})"}, 190701, 0, false},
        {"rankList an object",
         {200, R"({"code":0,"data":{"rankList":{},"userRank":1,"userUid":"1"}})"},
         190701,
         0,
         false},
        {"userRank a string",
         {200, R"({"code":0,"data":{"rankList":[],"userRank":"1","userUid":"1"}})"},
         190701,
         0,
         false},
        {"bad rows are skipped",
         {200, R"({"code":0,"data":{"rankList":[{"rank":"1","name":"a","value":"1","uid":"1"},
                  {"rank":2,"name":"b","value":"2","uid":"2"}, 7, {"rank":3,"name":["x"],"value":"3","uid":"3"}],
                  "userRank":2,"userUid":"2"}})"},
         0,
         1,
         false},
        {"an empty list", {200, R"({"code":0,"data":{"rankList":[],"userRank":1,"userUid":"1"}})"}, 190705, 0, false},
        {"unknown code", {200, R"({"code":999})"}, 190704, 0, false},
        {"code as text asks for a name", {200, R"({"code":"110107"})"}, 0, 0, true},
        {"ten megabytes", {200, std::string(10 << 20, '{')}, 190700, 0, false},
        {"160,000 brackets, inside the size cap", {200, std::string(160000, '[')}, 190701, 0, false},
        {"a row nested deeper than a reply is",
         {200, R"({"code":0,"data":{"rankList":[{"rank":1,"name":"a","value":"1","uid":"1","x":[[[[[[]]]]]]}],
                  "userRank":1,"userUid":"1"}})"},
         190701,
         0,
         false},
        {"server error", {500, R"({"code":0})"}, 190700, 0, false},
        {"no reply until the time-out", {200, R"({"code":0})", true}, 190700, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh().script("getRankList", {c.list});
        open();
        // The spinner stays under the registration popup until the list comes.
        EXPECT_EQ(c.registerOpens, Player::find("rankTranslate") != nullptr);
        // When no line is expected this compares with "", so a line that should not be there fails
        // the case as well.
        EXPECT_EQ(c.statusText ? word(c.statusText) : "", status());
        EXPECT_EQ(c.rowsShown, rows().size());
        EXPECT_EQ(c.registerOpens, Player::find("rankRegister") != nullptr);
        EXPECT_EQ(1, service->count("getRankList")) << "nothing is retried on its own";
    }
}

// Follows the recovery steps of one list request: "not logged in" leads to a login and "no value"
// to a report, after which the list is asked for again. Each step is taken at most once, which is
// what keeps a stubborn service from causing a loop.
TEST_F(RankingScreen, AnExchangeLogsInOnceAndReportsOnce) {
    struct Case {
        const char *name;
        std::vector<ScriptedReply> list, login, report;
        int lists, logins, reports;
        int statusText;
        std::size_t rowsShown;
    };
    // 110101 is the answer that leads to a login, 112001 the one that leads to a report.
    const ScriptedReply ok{200, R"({"code":0})"}, notIn{200, R"({"code":110101})"}, noValue{200, R"({"code":112001})"},
        shown{200, LIST_OF_TWO};
    // Traced for the third case: list (not in), login, list (no value), report, list (shown) gives
    // 3 lists, 1 login, 1 report. In the last case the report is answered "not logged in", so a
    // login and a second list follow; that list says it again, the one login is spent, and the
    // exchange ends with 190704.
    const Case cases[] = {
        {"not logged in, then the list", {notIn, shown}, {ok}, {}, 2, 1, 0, 0, 2},
        {"no value, then the list", {noValue, shown}, {}, {ok}, 2, 0, 1, 0, 2},
        {"not logged in, no value, then the list", {notIn, noValue, shown}, {ok}, {ok}, 3, 1, 1, 0, 2},
        {"never logged in however often", {notIn}, {ok}, {}, 2, 1, 0, 190704, 0},
        {"never a value however often", {noValue}, {}, {ok}, 2, 0, 1, 190704, 0},
        {"the login itself says not logged in", {notIn}, {notIn}, {}, 1, 1, 0, 190704, 0},
        {"the report says not logged in", {noValue, notIn}, {ok}, {notIn}, 2, 1, 1, 190704, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedService &s = fresh();
        s.script("getRankList", c.list);
        s.script("login", c.login);
        s.script("addExplore", c.report);
        // The longest exchange in the table has five requests, so the eight frames of settle() are
        // enough for it.
        open();
        EXPECT_EQ(c.lists, s.count("getRankList"));
        EXPECT_EQ(c.logins, s.count("login"));
        EXPECT_EQ(c.reports, s.count("addExplore"));
        EXPECT_EQ(c.statusText ? word(c.statusText) : "", status());
        EXPECT_EQ(c.rowsShown, rows().size());
        // Checked for the exchanges that fail too: giving up must take the spinner away just as a
        // list does.
        EXPECT_EQ(nullptr, Player::find("rankTranslate"));
    }
}

TEST_F(RankingScreen, ThePlayersOwnRowIsRedInAllThreeColumns) {
    fresh().script("getRankList", {{200, LIST_OF_TWO}});
    open();
    const std::vector<std::vector<std::string>> expected = {{"1", "领航者", "900"}, {"2", "我", "40"}};
    EXPECT_EQ(expected, rows());
    auto *list = dynamic_cast<platform::ui::ListView *>(Player::find("ListView_1"));
    ASSERT_NE(nullptr, list);
    // The list view has another item in front of the rows, so they are items 1 and 2, and item 2
    // is the player's own.
    for (std::size_t i = 1; i <= 2; ++i)
        for (const char *name : {"r1", "n1", "s1"}) {
            auto *text = dynamic_cast<platform::ui::Text *>(platform::ui::seekByName(list->getItem(i), name));
            ASSERT_NE(nullptr, text);
            const platform::Color4B c = text->getTextColor();
            // Compares two truth values, so it fails for an own row that is not red and equally
            // for another player's row that is.
            EXPECT_EQ(i == 2, c.r == 0xEF && c.g == 0x4A && c.b == 0x54) << "row " << i << " " << name;
        }
}

TEST_F(RankingScreen, TheSecondTabEmptiesTheListAndTheArrivingListStillShows) {
    ScriptedService &s = fresh();
    s.script("getRankList", {{200, LIST_OF_TWO}});
    // open() is not used here, since it would let the list arrive before the tab could be
    // switched.
    screen = Ranking::create();
    shell.scene()->addChild(screen);
    screen->showBoard();
    // The tab is switched before the list has come.
    ASSERT_TRUE(Player::tap("comrankBtn"));
    EXPECT_EQ(word(130304), Player::textOf("comrankText"));
    EXPECT_EQ(word(130306), Player::textOf("scanDegreeTitle"));
    settle();
    EXPECT_EQ(2u, rows().size());
    EXPECT_EQ(nullptr, Player::find("rankTranslate"));
    // Back to the first tab: asked again, shown once.
    ASSERT_TRUE(Player::tap("comrankBtn"));
    settle();
    // The count covers the whole test: the opening and the return to the first tab make two.
    EXPECT_EQ(2, s.count("getRankList"));
    // Still two and not four: the second list replaces the rows of the first instead of being
    // added to them.
    EXPECT_EQ(2u, rows().size());
}

TEST_F(RankingScreen, RepliesAfterTheScreenClosedOrAResetFindNothing) {
    // The list, after the screen closed.
    ScriptedService &s = fresh();
    s.script("getRankList", {{200, LIST_OF_TWO}});
    screen = Ranking::create();
    shell.scene()->addChild(screen);
    screen->showBoard();
    // Closed before the test steps any frame, so the reply finds the screen already gone.
    screen->removeSelf();
    Player::stepSeconds(0.25f);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(nullptr, screen->getParent());

    // A registration, after the screen closed: no list is asked for.
    ScriptedService &t = fresh();
    t.script("getRankList", {{200, R"({"code":110107})"}});
    t.script("createUserRole", {{200, R"({"code":0})"}});
    open();
    registerAs("迟到的人");
    // The registration is sent but not yet settled. Had the screen stayed open, the accepted name
    // would have led to a second list request, as in ARefusedNameSaysWhyAndAsksAgain.
    screen->removeSelf();
    settle();
    EXPECT_EQ(1, t.count("createUserRole"));
    EXPECT_EQ(1, t.count("getRankList"));

    // The list, after a reset of the save took the module away.
    ScriptedService &u = fresh();
    u.script("getRankList", {{200, LIST_OF_TWO}});
    // Asked straight from the module, with no screen open, so that the module alone could take the
    // reply.
    data::Ranking::getInstance()->reqExpRankInfo();
    data::Ranking::destroyInstance();
    settle();
    // Shows that the request did reach the service; without this the empty list below would prove
    // nothing.
    EXPECT_EQ(1, u.count("getRankList"));
    // getInstance() makes a new module here, and its empty list shows that the late reply was not
    // stored in it.
    EXPECT_TRUE(data::Ranking::getInstance()->getRankListInfo().asList().empty());
}

TEST_F(RankingScreen, ARefusedNameSaysWhyAndAsksAgain) {
    ScriptedService &s = fresh();
    // Used up in order: the first opening, the second opening, and the list that follows the
    // accepted name.
    s.script("getRankList", {{200, R"({"code":110107})"}, {200, R"({"code":110107})"}, {200, LIST_OF_TWO}});
    s.script("createUserRole", {{200, R"({"code":110102})"}, {200, R"({"code":0})"}});
    open();
    // Blanks only: the tip, and no request.
    registerAs("   ");
    Player::stepFrames(2);
    // Blanks are stopped before the network, which also leaves the refusal scripted first for the
    // next name.
    EXPECT_EQ(0, s.count("createUserRole"));
    EXPECT_EQ(word(130301), Player::textOf("tipText"));
    ASSERT_TRUE(Player::tap("Button_1_0")); // cancel
    Player::stepFrames(2);
    EXPECT_EQ(nullptr, Player::find("rankRegister"));

    open();
    registerAs("已有的名字");
    settle();
    EXPECT_NE(nullptr, Player::find("rankRegister")) << "asked again";
    registerAs("新名字");
    settle();
    EXPECT_EQ(nullptr, Player::find("rankRegister"));
    // The list comes without a further tap: an accepted name asks for it again.
    EXPECT_EQ(2u, rows().size());
    httplib::Params form;
    // Body 1 is the second registration, the accepted one. Parsing undoes the form's escaping, so
    // the name can be compared as it was typed.
    httplib::detail::parse_query_text(s.bodies("createUserRole").at(1), form);
    EXPECT_EQ("新名字", form.find("name")->second);
    EXPECT_EQ(web::ServiceSettings::deviceId(), form.find("device")->second);
}

TEST_F(RankingScreen, ARegistrationReplyThatIsNotTheServicesSaysSo) {
    struct Case {
        const char *name;
        std::string reply;
        int statusText;
    };
    // The same lines as for a list reply: 190701 for a wrong shape, 190704 for an unknown code.
    const Case cases[] = {
        {"160,000 brackets", std::string(160000, '['), 190701},
        {"code an array", R"({"code":[0]})", 190701},
        {"an unknown code", R"({"code":5})", 190704},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedService &s = fresh();
        s.script("getRankList", {{200, R"({"code":110107})"}});
        s.script("createUserRole", {{200, c.reply}});
        open();
        registerAs("新名字");
        settle();
        EXPECT_EQ(1, s.count("createUserRole"));
        EXPECT_EQ(word(c.statusText), status());
        // While the popup is open the spinner stays beneath it, so a failed registration has to
        // end that spinner as well.
        EXPECT_EQ(nullptr, Player::find("rankTranslate"));
    }
}

TEST_F(RankingScreen, NamesAreDrawnWithoutTheirControlCharacters) {
    // In a raw string the backslashes reach the JSON parser, which turns them into the real
    // characters. They are dropped and not replaced by blanks: "9\t00" is drawn as "900". U+0085
    // and U+2028 lie outside ASCII, so a check for bytes below 0x20 would miss them.
    fresh().script("getRankList", {{200, R"({"code":0,"data":{"rankList":[
        {"rank":1,"name":"领\n航\r者\u0007\u0085\u2028","value":"9\t00","uid":"10000007"}],
        "userRank":1,"userUid":"10000007"}})"}});
    open();
    const std::vector<std::vector<std::string>> expected = {{"1", "领航者", "900"}};
    EXPECT_EQ(expected, rows());
}

TEST_F(RankingScreen, ADeviceIdThatCannotBeUsedSaysWhyAndIsLeftAsItWas) {
    namespace fs = std::filesystem;
    struct Case {
        const char *name;
        std::string file;  // what device.id holds ("" none)
        bool tempIsFolder; // the file it is written through cannot be made
        int statusText;
    };
    // "31 digits" is one character short, while "capitals" has 32 and differs by its letter case.
    // A file that is there but holds no usable id gives 190706; an id that cannot be stored gives
    // 190707.
    const Case cases[] = {
        {"words", "not a device id\n", false, 190706},
        {"31 digits", std::string(31, 'a') + "\n", false, 190706},
        {"capitals", std::string(32, 'A') + "\n", false, 190706},
        {"empty", "\n", false, 190706},
        {"nothing can be written", "", true, 190707},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedService &s = fresh();
        const fs::path file = web::ServiceSettings::deviceIdFile(), temp = file.string() + ".tmp";
        std::error_code ec;
        // Clears what an earlier case or test left, be it a file or a folder. With the error code
        // passed in, a failure does not throw.
        fs::remove_all(file, ec);
        fs::remove_all(temp, ec);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the screen opens. Binary mode keeps the newline as it is for the comparison below.
        if (!c.file.empty()) std::ofstream(file, std::ios::binary) << c.file;
        // A folder of that name cannot be opened as a file, so writing fails without any change to
        // access rights.
        if (c.tempIsFolder) fs::create_directory(temp);
        // "Not logged in" is what makes the screen try a login, and with it need the device id.
        s.script("getRankList", {{200, R"({"code":110101})"}});
        s.script("login", {{200, R"({"code":0})"}});
        open();
        EXPECT_EQ(word(c.statusText), status());
        EXPECT_EQ(0, s.count("login"));
        EXPECT_EQ(nullptr, Player::find("rankTranslate"));
        if (!c.file.empty()) {
            std::ifstream in(file, std::ios::binary);
            // Compared byte for byte: a file with an unusable id must not be replaced by a new
            // one.
            EXPECT_EQ(c.file, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        // A bad id or the folder left behind would spoil later tests that log in or register.
        fs::remove_all(file, ec);
        fs::remove_all(temp, ec);
    }
}

TEST_F(RankingScreen, WithNoServiceSetItSaysSoAndWhereToSetOne) {
    // fresh() is not called, so no address is set and no service runs.
    reset();
    open();
    EXPECT_EQ(nullptr, Player::find("rankTranslate"));
    const std::string file = web::ServiceSettings::settingsFile();
    EXPECT_EQ(custom::formatText(word(190708), {file}), status());
    EXPECT_NE(std::string::npos, status().find("--rank-url"));
    EXPECT_NE(std::string::npos, status().find(file));
    EXPECT_NE(word(190700), status()) << "no service is not a failed connection";
    // The player names one in that file: the next opening shows its list.
    ScriptedService &s = fresh();
    // Drops the address that fresh() has set, so the screen can get it from the file alone.
    web::ServiceSettings::reset();
    std::ofstream(file, std::ios::trunc) << R"({"serviceBaseUrl":")" << s.base() << R"("})";
    s.script("getRankList", {{200, LIST_OF_TWO}});
    open();
    EXPECT_EQ("", status());
    EXPECT_EQ(2u, rows().size());
    // Otherwise later runs would read the address of a service that no longer exists.
    std::remove(file.c_str());
}
