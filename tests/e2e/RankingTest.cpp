// The ranking played against a real rank-server on 127.0.0.1 (build/bin/rank-server on a free port, with its
// own database): the first visit asks for a name, the name is registered, the exploration value goes up and
// the list shows the player at the right rank among players already there; the exchange logs in once; a name
// someone else holds is refused with its message and the popup asks again; the form cancelled comes again on
// the next visit, and the back key cancels it or leaves the ranking.
#include "tests/e2e/GameSession.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Ranking.h"
#include "Classes/data/Task.h"
#include "Classes/manor/Manor.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/shell/Notice.h"
#include "platform/net/http/HttpClient.h"
#include "platform/render/Screenshot.h"
#include "platform/testing/Player.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char **environ;

using platform::testing::Player;
using testing_support::GameSession;

namespace {

// build/bin/rank-server with a fresh database, on a port it picks and prints; ended by its pid.
class RankServer {
  public:
    RankServer() {
        logFile = (dir.path() / "rank-server.log").string();
        std::vector<std::string> args = {std::string(MANOR_BIN_DIR) + "/rank-server", "--port", "0", "--db",
                                         (dir.path() / "rank.db").string(),
                                         // The tests seed many players from this one address.
                                         "--registrations-per-minute", "0"};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&files);
        // It prints its port once it listens; wait for that line, within bounds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid > 0 && port <= 0 && std::chrono::steady_clock::now() < deadline) {
            const std::string text = log();
            const std::size_t at = text.find("listening on 127.0.0.1:");
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                port = std::atoi(text.c_str() + at + 23);
            else
                std::this_thread::yield();
        }
    }
    ~RankServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string log() const {
        std::ifstream in(logFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // How many requests of that action the service has answered.
    int answered(const std::string &action) const {
        const std::string text = log(), needle = "?ac=" + action + " ";
        int n = 0;
        for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }
    // A player who was there before: registered from another device, with this exploration value.
    bool seedPlayer(const std::string &name, int value) {
        httplib::Client http("127.0.0.1", port);
        const std::string device = "seeded-device-" + std::to_string(++seeded);
        const httplib::Params form{{"name", name}, {"device", device}};
        auto made = http.Post("/user.php?ac=createUserRole", form);
        if (!made || made->body.find("\"code\":0") == std::string::npos) return false;
        const std::string cookie = made->get_header_value("Set-Cookie");
        httplib::Headers headers{{"Cookie", cookie.substr(0, cookie.find(';'))}};
        auto sent = http.Post("/rank.php?ac=addExplore", headers, "value=" + std::to_string(value),
                              "application/x-www-form-urlencoded");
        return sent && sent->body == "{\"code\":0}";
    }

    int port = -1;

  private:
    testing_support::TempDir dir;
    std::string logFile;
    pid_t pid = -1;
    int seeded = 0;
};

// With MANOR_SCREENSHOT_DIR set (docs/screenshots), the pictures of the screen as the player sees it.
void picture(const std::string &name) {
    if (const char *dir = std::getenv("MANOR_SCREENSHOT_DIR"))
        platform::Screenshot::save(std::string(dir) + "/" + name);
}

class RankingOnTheService : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(server.port, 0) << server.log();
        // A new player's game: no cookie of an earlier test's session.
        platform::HttpClient::resetShared();
        web::ServiceSettings::setServiceBaseUrl(server.base());
        game.launch();
        ASSERT_TRUE(game.bootToManor());
        Player::stepSeconds(5);
    }
    void TearDown() override {
        platform::HttpClient::resetShared();
        web::ServiceSettings::reset();
    }

    // Unlocks the expedition panel as the tasks would, goes there with its button (from the main panel), and
    // opens the ranking with the panel's ranking button.
    void openRanking() {
        if (Manor::getInstance(GoManorType::kFetch)->getCurrentLayer() != Manor::VENTURE) {
            // A player who reaches the ranking is past the tutorial, which would hold the panel's buttons.
            data::Guid::getInstance()->clearAllGuid();
            platform::VariantMap result{{"type", 310101}, {"type_id", 111000}};
            platform::VariantMap task{{"result", platform::VariantList{platform::Variant(result)}}};
            data::Task::getInstance()->dispatch(data::Task::TASK_COMPLETE, task);
            Player::stepSeconds(2);
            ASSERT_TRUE(Player::tap("ventureTextArea"));
            Player::stepSeconds(1);
        }
        ASSERT_TRUE(Player::tap("rankBtnArea")) << Player::dump();
        Player::stepSeconds(1);
    }
    static void registerAs(const std::string &name) {
        ASSERT_TRUE(Player::tap("TextField_1"));
        ASSERT_NE(nullptr, platform::ui::TextField::focused());
        platform::ui::TextField::focused()->insertText(name);
        ASSERT_TRUE(Player::tap("Button_1"));
        Player::stepSeconds(1);
    }
    // Rank, name, value and whether the row is red, for each row of the list.
    static std::vector<std::string> shownRows() {
        std::vector<std::string> out;
        auto *list = dynamic_cast<platform::ui::ListView *>(Player::find("ListView_1"));
        if (!list) return out;
        for (const auto &item : list->getItems()) {
            auto *r = dynamic_cast<platform::ui::Text *>(platform::ui::seekByName(item.get(), "r1"));
            if (!r) continue;
            const bool red = r->getTextColor().r == 0xEF && r->getTextColor().g == 0x4A;
            out.push_back(Player::textOf(r) + " " + Player::textOf(platform::ui::seekByName(item.get(), "n1")) + " " +
                          Player::textOf(platform::ui::seekByName(item.get(), "s1")) + (red ? " (red)" : ""));
        }
        return out;
    }

    RankServer server;
    GameSession game;
};

} // namespace

TEST_F(RankingOnTheService, TheFirstVisitRegistersAndShowsThePlayerAmongOthers) {
    ASSERT_TRUE(server.seedPlayer("开拓者一号", 500));
    ASSERT_TRUE(server.seedPlayer("星尘", 50));
    ASSERT_TRUE(server.seedPlayer("新手", 5));
    data::Achievement::getInstance()->count(110202, 30);
    Player::stepSeconds(1);

    openRanking();
    ASSERT_NE(nullptr, Player::find("rankRegister")) << Player::dump();
    EXPECT_NE(nullptr, Player::find("rankTranslate")) << "the spinner waits under the popup";
    ASSERT_TRUE(Player::tap("TextField_1"));
    platform::ui::TextField::focused()->insertText("星际旅人");
    picture("ranking-register.png");
    ASSERT_TRUE(Player::tap("Button_1"));
    Player::stepSeconds(1);

    EXPECT_EQ(nullptr, Player::find("rankRegister"));
    EXPECT_EQ(nullptr, Player::find("rankTranslate"));
    const std::vector<std::string> expected = {"1 开拓者一号 500", "2 星尘 50", "3 星际旅人 30 (red)", "4 新手 5"};
    EXPECT_EQ(expected, shownRows());
    picture("ranking.png");
    // Not logged in, then no name: one login; no value yet: one report.
    EXPECT_EQ(1, server.answered("login")) << server.log();
    EXPECT_EQ(4, server.answered("addExplore")) << "three seeded players and this one";
    EXPECT_EQ(4, server.answered("createUserRole"));

    // Back to the expedition panel and in again: the session cookie holds, so the list comes at once.
    ASSERT_TRUE(Player::tap("backArea"));
    Player::stepSeconds(1);
    EXPECT_EQ(Manor::VENTURE, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    openRanking();
    EXPECT_EQ(expected, shownRows());
    EXPECT_EQ(1, server.answered("login"));
    // What the save folder holds: the device id beside save.db, never the list.
    std::ifstream id(game.writableDir() + "/device.id");
    std::string line;
    std::getline(id, line);
    EXPECT_EQ(32u, line.size());
    EXPECT_EQ(std::string::npos, server.log().find(line)) << "the service never writes a device id";
}

TEST_F(RankingOnTheService, ANameSomeoneHoldsIsRefusedWithItsMessage) {
    ASSERT_TRUE(server.seedPlayer("星际旅人", 80));
    openRanking();
    ASSERT_NE(nullptr, Player::find("rankRegister"));
    registerAs("星际旅人");
    EXPECT_NE(nullptr, Player::find("rankRegister")) << "asked again";
    const std::vector<std::string> tips = testing_support::shownTexts("tipText");
    EXPECT_NE(tips.end(), std::find(tips.begin(), tips.end(), data::Lang::getInstance()->getWord(190702)))
        << Player::dump();
    registerAs("另一个旅人");
    EXPECT_EQ(nullptr, Player::find("rankRegister"));
    const std::vector<std::string> expected = {"1 星际旅人 80", "2 另一个旅人 0 (red)"};
    EXPECT_EQ(expected, shownRows());
}

TEST_F(RankingOnTheService, ThePlayersOwnRowAtTheEndScrollsIntoViewAboveTheBoard) {
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(server.seedPlayer("先驱" + std::to_string(i), 1000 + i));
    data::Achievement::getInstance()->count(110202, 3);
    Player::stepSeconds(1);
    openRanking();
    registerAs("末位旅人");
    const std::vector<std::string> rows = shownRows();
    ASSERT_EQ(13u, rows.size());
    EXPECT_EQ("13 末位旅人 3 (red)", rows.back());

    auto *list = dynamic_cast<platform::ui::ListView *>(Player::find("ListView_1"));
    ASSERT_NE(nullptr, list);
    const platform::Node *last = list->getItems().back().get();
    // Drag the list up by finger until its last row stops moving.
    for (int i = 0; i < 6; ++i) {
        Player::dragAt(Player::centreOf(list), 0, 300);
        Player::stepSeconds(0.5f);
    }
    const platform::Rect shown = Player::onScreenRect(last);
    EXPECT_FLOAT_EQ(last->getContentSize().height, shown.size.height) << "the whole row in view";
    EXPECT_GE(shown.minY(), Notice::getInstance()->getBoardTop()) << "above the board and its fold button";
    EXPECT_EQ("", Player::whyUnreachable(last));
}

// The player's row follows the exploration: a grown value is reported when the ranking opens, at most once a
// minute of the game's clock, and after an area is cleared; a value the service holds already is not sent again.
TEST_F(RankingOnTheService, ThePlayersRowFollowsTheExplorationAtMostOnceAMinute) {
    ASSERT_TRUE(server.seedPlayer("星尘", 50));
    data::Achievement::getInstance()->count(110202, 30);
    Player::stepSeconds(1);
    openRanking();
    registerAs("星际旅人");
    EXPECT_EQ((std::vector<std::string>{"1 星尘 50", "2 星际旅人 30 (red)"}), shownRows());
    const int reports = server.answered("addExplore");

    struct Visit {
        const char *what;
        int explored;    // areas cleared before the visit
        double waited;   // seconds of the game's clock before it
        const char *row; // the player's row then
        int sent;        // reports the visit made
    };
    const Visit visits[] = {
        {"nothing new: nothing sent", 0, 70, "2 星际旅人 30 (red)", 0},
        {"grown: sent, the row moves up", 30, 5, "1 星际旅人 60 (red)", 1},
        {"grown again within the minute: waits", 5, 5, "1 星际旅人 60 (red)", 0},
        {"a minute on: sent", 0, 60, "1 星际旅人 65 (red)", 1},
    };
    int sent = reports;
    for (const Visit &v : visits) {
        SCOPED_TRACE(v.what);
        ASSERT_TRUE(Player::tap("backArea"));
        data::Achievement::getInstance()->count(110202, v.explored);
        Player::stepSeconds(v.waited);
        openRanking();
        const std::vector<std::string> rows = shownRows();
        EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), v.row)) << testing::PrintToString(rows);
        sent += v.sent;
        EXPECT_EQ(sent, server.answered("addExplore"));
    }

    // An area cleared out on the map reports on its own, once the minute has passed, with no list asked.
    ASSERT_TRUE(Player::tap("backArea"));
    const int lists = server.answered("getRankList");
    data::Achievement::getInstance()->count(110202, 1);
    data::Ranking::getInstance()->reportIfGrown();
    Player::stepSeconds(2);
    EXPECT_EQ(sent, server.answered("addExplore")) << "within the minute";
    Player::stepSeconds(60);
    data::Achievement::getInstance()->count(110202, 1);
    data::Ranking::getInstance()->reportIfGrown();
    Player::stepSeconds(2);
    EXPECT_EQ(sent + 1, server.answered("addExplore"));
    EXPECT_EQ(lists, server.answered("getRankList"));
}

TEST_F(RankingOnTheService, TheNameFormCancelledByItsButtonOrTheBackKeyComesAgainAndTheBackKeyLeavesTheRanking) {
    struct Way {
        const char *name;
        std::function<void()> cancel;
    };
    const Way ways[] = {
        {"its cancel button", [] { ASSERT_TRUE(Player::tap("Button_1_0")); }},
        {"the back key",
         [] {
             Player::settle();
             Player::pressBack();
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        openRanking();
        // The form comes each visit: one cancelled before takes nothing of the new one with it.
        ASSERT_NE(nullptr, Player::find("rankRegister")) << Player::dump();
        way.cancel();
        Player::stepSeconds(1);
        EXPECT_EQ(nullptr, Player::find("rankRegister"));
        EXPECT_EQ(Manor::VENTURE, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    }
    EXPECT_EQ(0, server.answered("createUserRole"));

    openRanking();
    registerAs("归途旅人");
    ASSERT_EQ(nullptr, Player::find("rankRegister"));
    ASSERT_EQ(Manor::RANKING, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    Player::pressBack();
    Player::stepSeconds(1);
    EXPECT_EQ(Manor::VENTURE, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    EXPECT_FALSE(Manor::getInstance(GoManorType::kFetch)->isBackArmed());
    EXPECT_NE(nullptr, Player::findReachable("rankBtnArea")) << Player::dump();
}
