// The bot, the recording of a session and its replay, run as a tester runs them: the headless runner on a
// fresh save, with what it prints and what save.db then holds.
#include "tests/e2e/GameSession.h"
#include "tests/support/TempDir.h"

#include "Classes/data/Localized.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <regex>
#include <sstream>

using testing_support::runHeadless;
using testing_support::TempDir;

namespace {

std::string digestIn(const std::string &out) {
    std::smatch m;
    static const std::regex line("digest: ([0-9a-f]{16})\n");
    return std::regex_search(out, m, line) ? m[1].str() : "";
}

std::string fileText(const std::filesystem::path &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void saveExec(const std::filesystem::path &save, const std::string &sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(save.c_str(), &db));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

} // namespace

// A player's taps recorded on one save and replayed on a fresh one leave the same player tables; a
// different session does not.
TEST(SessionReplay, AReplayGivesTheRecordedRunsDigest) {
    TempDir play, replay, other;
    const std::string rec = (play.path() / "session.rec").string();
    std::string played, replayed, different;
    ASSERT_EQ(0, runHeadless("--data-dir " + play.dir() + " --seed 7 --record " + rec +
                                 " --seconds 25 --tap alchemyBtnArea --seconds 1 --tap alchemyBtnArea --seconds 3 "
                                 "--digest",
                             false, played));
    ASSERT_EQ(0, runHeadless("--data-dir " + replay.dir() + " --replay " + rec + " --digest", false, replayed));
    ASSERT_EQ(0, runHeadless("--data-dir " + other.dir() +
                                 " --seed 7 --seconds 25 --tap alchemyBtnArea --seconds 4 "
                                 "--digest",
                             false, different));
    ASSERT_FALSE(digestIn(played).empty()) << played;
    EXPECT_EQ(digestIn(played), digestIn(replayed));
    EXPECT_NE(digestIn(played), digestIn(different)) << "one mint fewer must show in the digest";
    const std::string lines = fileText(rec);
    EXPECT_NE(std::string::npos, lines.find("seed 7\n"));
    EXPECT_NE(std::string::npos, lines.find(" began ")) << lines;
    EXPECT_NE(std::string::npos, lines.find("\nend ")) << lines;
}

// What is not a recording is refused with the line that is wrong, and nothing is played.
TEST(SessionReplay, ABrokenRecordingIsRefusedWithItsLine) {
    const struct {
        const char *text;
        const char *says;
    } cases[] = {
        {"", "not a recording"},
        {"manor-recording 1\nseed 1\nnow 1798185600\n10 began 1 x 3\n", ":4: began wants"},
        {"manor-recording 1\n20 back\n10 back\n", ":3: frames go backwards"},
        {"manor-recording 1\n10 jump 1 2 3\n", ":2: unknown input"},
        {"manor-recording 1\n10 foreground\n", ":2: foreground wants the clock"},
        {"manor-recording 1\n10 began 1 1e300 5\n", ":2: began wants"},
        {"manor-recording 1\n10 frame-seconds 0\n", ":2: frame-seconds wants"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        const std::filesystem::path rec = dir.path() / "bad.rec";
        std::ofstream(rec) << c.text;
        std::string err;
        EXPECT_NE(0, runHeadless("--data-dir " + dir.dir() + " --replay " + rec.string(), true, err)) << c.text;
        EXPECT_NE(std::string::npos, err.find(c.says)) << c.text << "\n" << err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.db")) << "a refused recording must not start the game";
    }
}

// A short autoplay ends well and writes its report; a save edited to a purse below zero is mended by the
// boot's check before the bot looks, so the bot finds no broken invariant and plays on.
TEST(Autoplay, PlaysAndReportsAlsoOnASaveTheBootHadToMend) {
    TempDir good;
    const std::string report = (good.path() / "report.json").string();
    std::string out;
    ASSERT_EQ(
        0, runHeadless("--data-dir " + good.dir() + " --seed 1 --autoplay 2 --autoplay-report " + report, false, out))
        << out;
    EXPECT_NE(std::string::npos, out.find("autoplay summary after 2 simulated minutes (seed 1): gold ")) << out;
    const std::string json = fileText(report);
    EXPECT_NE(std::string::npos, json.find("\"ok\": true")) << json;
    EXPECT_NE(std::string::npos, json.find("\"summary\": {\"hour\": 0, \"gold\": ")) << json;

    TempDir broken;
    ASSERT_EQ(0, runHeadless("--data-dir " + broken.dir() + " --seconds 2", false, out));
    saveExec(broken.path() / "save.db", "INSERT OR REPLACE INTO user_item (uid, iid, amount) VALUES (1, 100101, -5)");
    std::string played;
    EXPECT_EQ(0, runHeadless("--data-dir " + broken.dir() + " --seed 1 --autoplay 2", false, played)) << played;
    EXPECT_EQ(std::string::npos, played.find("invariant broken")) << played;
    EXPECT_NE(std::string::npos, played.find("autoplay summary after 2 simulated minutes")) << played;
}

namespace {

long long saveNumber(const std::filesystem::path &save, const std::string &sql) {
    sqlite3 *db = nullptr;
    long long n = -1;
    if (sqlite3_open(save.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return n;
}

} // namespace

// Past the tutorial, the bot plays by itself: in twenty simulated minutes it builds the manor up, houses and
// staffs workers, recruits heroes and sends an expedition out (the map of the first stage is made then).
TEST(Autoplay, PlaysTheManorAndSetsOutOnItsOwn) {
    TempDir dir;
    std::string out;
    ASSERT_EQ(0, runHeadless("--data-dir " + dir.dir() + " --seconds 2", false, out));
    const auto save = dir.path() / "save.db";
    saveExec(save, "UPDATE user_setting SET guide = 1");
    ASSERT_EQ(0, runHeadless("--data-dir " + dir.dir() + " --seed 1 --autoplay 20", false, out)) << out;
    EXPECT_GE(saveNumber(save, "SELECT COUNT(*) FROM user_build WHERE amount > 0"), 7) << out;
    EXPECT_GE(saveNumber(save, "SELECT COALESCE(SUM(amount), 0) FROM user_worker"), 10) << out;
    EXPECT_GE(saveNumber(save, "SELECT COUNT(*) FROM user_role"), 1) << out;
    EXPECT_GT(saveNumber(save, "SELECT COUNT(*) FROM user_stage_map"), 0) << "an expedition set out\n" << out;
    // Every achievement whose counter reached its target is held, the gathering's among them.
    EXPECT_GE(saveNumber(save, "SELECT amount FROM user_counter WHERE cid = 110606"), 10) << out;
    EXPECT_EQ(0, saveNumber(save, "SELECT COUNT(*) FROM achievement a JOIN user_counter c ON c.cid = a.cid "
                                  "WHERE a.cid > 0 AND c.amount >= a.condition "
                                  "AND a.aid NOT IN (SELECT aid FROM user_achievement)"))
        << out;
    EXPECT_EQ(1, saveNumber(save, "SELECT COUNT(*) FROM user_achievement WHERE aid = 120601")) << out;
}

// A language changes no game state: the bot's first hour of a seed ends the same in every language (it reads
// a screen in English back into Chinese), with nothing drawn out of place in any. Both start on one clock: a
// start at the wall's time would put the game's timers at other offsets in each run.
TEST(Autoplay, PlaysTheSameGameInEveryLanguage) {
    std::string first;
    for (const std::string &language : data::languages()) {
        SCOPED_TRACE(language);
        TempDir dir;
        std::string out;
        ASSERT_EQ(0, runHeadless("--language " + language + " --data-dir " + dir.dir() +
                                     " --now \"2027-01-04 08:00:00\" --seed 1 --autoplay 60",
                                 false, out))
            << out;
        const std::size_t at = out.find("autoplay summary");
        ASSERT_NE(std::string::npos, at) << out;
        const std::string summary = out.substr(at, out.find('\n', at) - at);
        EXPECT_NE(std::string::npos, summary.find(", overflows 0")) << summary;
        if (first.empty())
            first = summary;
        else
            EXPECT_EQ(first, summary);
    }
}

// The pace's flags are refused, with the reason, when they do not make a run; nothing is played then.
TEST(Autoplay, RefusesPaceFlagsThatMakeNoRun) {
    const struct {
        const char *args, *says;
    } cases[] = {
        {"--pace slow --autoplay 2", "--pace: wants human or full"},
        {"--autoplay-days 2", "--autoplay-days plays at a person's pace: give --pace human too"},
        {"--pace human", "--pace human wants a run"},
        {"--pace human --autoplay-days 0", "--autoplay-days: wants a whole number of simulated days"},
        {"--pace human --autoplay-days 1.5", "--autoplay-days: wants a whole number of simulated days"},
        {"--autoplay-days 366 --pace human", "--autoplay-days: wants a whole number of simulated days"},
    };
    for (const auto &c : cases) {
        TempDir dir;
        std::string err;
        EXPECT_EQ(2, runHeadless("--data-dir " + dir.dir() + " " + c.args, true, err)) << c.args;
        EXPECT_NE(std::string::npos, err.find(c.says)) << c.args << "\n" << err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.db")) << c.args;
    }
}

namespace {

// The game's clock of each foreground and background in a recording.
std::vector<std::pair<std::string, long long>> awayAndBack(const std::string &recording) {
    std::vector<std::pair<std::string, long long>> out;
    std::istringstream in(recording);
    std::string frame, kind;
    double clock = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (words >> frame >> kind >> clock && (kind == "background" || kind == "foreground"))
            out.emplace_back(kind, static_cast<long long>(clock));
    }
    return out;
}

} // namespace

// A person's day from a fresh save opened at 06:00: the game first opens at the 08:00 sitting, goes to the
// background after twenty minutes, comes back at 13:00 and 20:00 and at the next morning's 08:00 as the day
// ends; the report has the day's line, every stage with the first one open, and minting's part of the gold.
TEST(Autoplay, APersonsDayIsThreeSittingsWithTheGameAwayBetween) {
    TempDir dir;
    const std::string report = (dir.path() / "day.json").string();
    const std::string rec = (dir.path() / "day.rec").string();
    std::string out;
    ASSERT_EQ(0, runHeadless("--data-dir " + dir.dir() +
                                 " --now \"2027-01-04 06:00:00\" --seed 1 --pace human "
                                 "--autoplay-days 1 --record " +
                                 rec + " --autoplay-report " + report,
                             false, out, "TZ=UTC "))
        << out;
    EXPECT_EQ(0u, out.find("day 1: gold ")) << out;
    EXPECT_EQ(std::string::npos, out.find("\nhour ")) << "a person's pace has daily lines\n" << out;
    EXPECT_NE(std::string::npos, out.find("autoplay summary after 1440 simulated minutes (seed 1)")) << out;

    constexpr long long kMorning = 1799049600; // 2027-01-04 08:00:00 UTC
    const auto moves = awayAndBack(fileText(rec));
    const std::vector<std::pair<std::string, long long>> expected = {
        {"background", kMorning + 20 * 60},
        {"foreground", kMorning + 5 * 3600},
        {"background", kMorning + 5 * 3600 + 20 * 60},
        {"foreground", kMorning + 12 * 3600},
        {"background", kMorning + 12 * 3600 + 20 * 60},
        {"foreground", kMorning + 24 * 3600},
    };
    EXPECT_EQ(expected, moves);
    EXPECT_NE(std::string::npos, fileText(rec).find("now 1799049600.")) << "the game first opens at 08:00";

    const std::string json = fileText(report);
    EXPECT_NE(std::string::npos, json.find("\"pace\": \"human\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"days\": [\n    {\"day\": 1, \"gold\": ")) << json;
    EXPECT_NE(std::string::npos, json.find("{\"sid\": 110101, \"name\": \"荒芜星野\", \"openedMinute\": ")) << json;
    EXPECT_NE(std::string::npos,
              json.find("{\"sid\": 111201, \"name\": \"星海尽头\", \"openedMinute\": null, \"clearedMinute\": null}"))
        << json;
    std::smatch share;
    ASSERT_TRUE(
        std::regex_search(json, share, std::regex("\"summary\": \\{.*\"mint\": ([0-9]+).*\"mintShare\": ([0-9.]+)\\}")))
        << json;
    EXPECT_GT(std::stoll(share[1].str()), 0) << "the tutorial mints";
    EXPECT_GT(std::stod(share[2].str()), 0.0);
    EXPECT_LE(std::stod(share[2].str()), 1.0);
}
