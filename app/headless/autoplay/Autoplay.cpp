// The bot's run: decide, move a finger, let frames pass; watch the save and the log; report each hour (each
// day at a person's pace, whose sittings leave the game in the background between them).
#include "Autoplay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "../HeadlessSteps.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Localized.h"
#include "Classes/shell/Gateway.h"
#include "FirstLanguage.h"
#include "Income.h"
#include "Overflows.h"
#include "JsonText.h"
#include "Pace.h"
#include "SaveCheck.h"
#include "ScreenScan.h"
#include "StageTimes.h"
#include "Strategy.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

using platform::testing::Player;

namespace {

// The bot plays on frames of 1/15 s: every timer, action and clock of the game still runs, in a quarter of
// the frames (a simulated hour costs a quarter of the real time); the recording notes the frame length.
constexpr float kBotFrame = 1.0f / 15;
constexpr long long kFramesPerMinute = 15 * 60;
constexpr long long kStuckFrames = 10 * kFramesPerMinute;

// The numbers of a line: at the end of an hour (a day at a person's pace) or of the run.
struct Period {
    int n = 0;
    double minute = 0;
    long long gold = 0, buildings = 0, workers = 0, heroes = 0, stagesOpened = 0;
    int won = 0, lost = 0;
    long long guideStep = 0;
    bool guide = false;
    bool lordBeaten = false; // the last stage, which opens nothing, cleared
    Income income;
};

Period read(SaveCheck &save, const Strategy &s, const Income &income, int n, double minute) {
    Period h;
    h.n = n;
    h.minute = minute;
    h.gold = save.number("SELECT amount FROM user_item WHERE iid = 100101");
    h.buildings = save.number("SELECT COALESCE(SUM(amount), 0) FROM user_build");
    h.workers = save.number("SELECT COALESCE(SUM(amount), 0) FROM user_worker");
    h.heroes = save.number("SELECT COALESCE(SUM(amount), 0) FROM user_role");
    h.stagesOpened = save.number("SELECT COUNT(*) FROM user_stage");
    h.guideStep = save.number("SELECT COALESCE(SUM(cstep), 0) FROM user_guid");
    h.guide = s.followingGuide();
    h.won = s.battlesWon();
    h.lost = s.battlesLost();
    h.lordBeaten = s.lordBeaten();
    h.income = income;
    return h;
}

long long cleared(const Period &h) { return (h.stagesOpened > 0 ? h.stagesOpened - 1 : 0) + (h.lordBeaten ? 1 : 0); }

std::string line(const Period &h, const char *unit) {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "%s %d: gold %lld, buildings %lld, workers %lld, heroes %lld, stages opened %lld cleared %lld, "
                  "battles won %d lost %d, tutorial step %lld, mint share %.2f%s",
                  unit, h.n, h.gold, h.buildings, h.workers, h.heroes, h.stagesOpened, cleared(h), h.won, h.lost,
                  h.guideStep, h.income.mintShare(), h.guide ? " (following the finger)" : "");
    return buf;
}

std::string json(const Period &h, const char *unit) {
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "{\"%s\": %d, \"gold\": %lld, \"buildings\": %lld, \"workers\": %lld, \"heroes\": %lld, "
                  "\"stagesOpened\": %lld, \"stagesCleared\": %lld, \"battlesWon\": %d, \"battlesLost\": %d, "
                  "\"tutorialStep\": %lld, \"minute\": %.0f, \"income\": %s, \"mintShare\": %.4f}",
                  unit, h.n, h.gold, h.buildings, h.workers, h.heroes, h.stagesOpened, cleared(h), h.won, h.lost,
                  h.guideStep, h.minute, h.income.json().c_str(), h.income.mintShare());
    return buf;
}

bool writeReport(const AutoplayPlan &plan, const std::vector<Period> &periods, const Period &last,
                 const StageTimes &stages, const Overflows &overflows, const AutoplayResult &result) {
    std::FILE *f = std::fopen(plan.report.c_str(), "w");
    if (!f) return false;
    const char *unit = plan.human ? "day" : "hour";
    std::fprintf(f,
                 "{\n  \"seed\": %llu,\n  \"pace\": \"%s\",\n  \"minutes\": %.0f,\n  \"ok\": %s,\n  \"failure\": "
                 "\"%s\",\n  \"%ss\": [",
                 static_cast<unsigned long long>(plan.seed), plan.human ? "human" : "full", plan.minutes,
                 result.ok ? "true" : "false", jsonText(result.failure).c_str(), unit);
    for (std::size_t i = 0; i < periods.size(); ++i)
        std::fprintf(f, "%s\n    %s", i ? "," : "", json(periods[i], unit).c_str());
    std::fprintf(f, "\n  ],\n  \"stages\": %s,\n  \"summary\": %s,\n  \"overflows\": %d,\n  \"overflowing\": [",
                 stages.json().c_str(), json(last, unit).c_str(), overflows.count());
    for (std::size_t i = 0; i < overflows.found().size(); ++i) {
        const Overflows::Found &o = overflows.found()[i];
        std::fprintf(f, "%s\n    {\"node\": \"%s\", \"why\": \"%s\"}", i ? "," : "", jsonText(o.node).c_str(),
                     jsonText(o.why).c_str());
    }
    std::fprintf(f, "\n  ]\n}\n");
    return std::fclose(f) == 0;
}

// One run of the bot: the decisions and their frames, the watch over the save and the log, and the counts
// the report gives.
class Run {
  public:
    Run(HeadlessSteps &steps, const AutoplayPlan &plan, const std::string &firstError)
        : steps_(steps), plan_(plan), firstError_(firstError), save_(platform::Files::writableDir() + "save.db"),
          strategy_(plan.seed, &save_), start_(platform::Clock::nowSeconds()) {}
    ~Run() { ScreenScan::setReader(nullptr); }

    AutoplayResult result;
    long long frame = 0; // frames the bot played (none while the game is away)
    std::vector<Period> periods;
    std::deque<std::string> lastMoves;

    // Plays decisions while `framesLeft` gives frames still to play; false once the run must stop.
    bool play(const std::function<long long()> &framesLeft);
    // Sends the game to the background until `until` on the game's clock, noting the days that end on the way.
    void away(double until);
    // Brings it back: the gain of the time away is settled, and its report shows.
    void back();
    bool isAway() const { return away_; }

    double minute() const {
        return plan_.human ? (platform::Clock::nowSeconds() - start_) / 60
                           : static_cast<double>(frame) / kFramesPerMinute;
    }
    Period now(int n) { return read(save_, strategy_, income_, n, minute()); }
    // A line for each day passed since the last one.
    void noteDays();
    const StageTimes &stages() const { return stages_; }
    const Overflows &overflows() const { return overflows_; }
    void lookAtStages() { stages_.look(save_, minute(), strategy_.lordBeaten()); }

  private:
    void fail(const std::string &why) { result = {false, why}; }
    // The invariants of the save and the signs of a stuck game, once a simulated second.
    bool watch(const ScreenScan &scan, const Facts &facts, bool wholeCheck);
    // False (the run failed) when an achievement found unheld at the hour is still unheld a second later.
    bool achievementsHeld();
    // A game shown in another language than the first is read back into the first, once the save holds
    // its tables.
    void readInFirstLanguage();

    HeadlessSteps &steps_;
    const AutoplayPlan &plan_;
    const std::string &firstError_;
    SaveCheck save_;
    Strategy strategy_;
    FirstLanguage firstLanguage_;
    Income income_;
    StageTimes stages_;
    Overflows overflows_;
    // Achievements found unheld at the hour; one still unheld a simulated second later was never granted.
    std::vector<std::string> unheldAtHour_;
    const double start_;
    const bool trace_ = std::getenv("AUTOPLAY_TRACE") != nullptr;
    bool away_ = false;
    int days_ = 0;
    long long lastChange_ = 0;
    unsigned long long lastShape_ = 0;
    long long lastGold_ = -1, lastStock_ = -1, lastGuideStep_ = -1, lastGuideChange_ = 0;
};

void Run::readInFirstLanguage() {
    const std::string language = data::currentLanguage();
    if (language == data::languages().front()) {
        ScreenScan::setReader(nullptr);
        return;
    }
    // The boot writes the shipped tables into the save from its own thread: a look before its modules are all up
    // could learn half of them, and how much would depend on how fast the machine runs that thread.
    if (firstLanguage_.learned() || !Gateway::modulesReady() || !firstLanguage_.learn(save_, language)) return;
    ScreenScan::setReader([this](const std::string &shown) { return firstLanguage_.of(shown); });
}

bool Run::play(const std::function<long long()> &framesLeft) {
    for (long long left = framesLeft(); left > 0 && result.ok; left = framesLeft()) {
        readInFirstLanguage();
        const ScreenScan scan = ScreenScan::take();
        overflows_.look();
        Facts facts;
        Move move;
        Income::Purse before;
        {
            // The decision reads one snapshot of the save, let go before the finger moves and the game writes.
            SaveCheck::Reading reading(save_);
            facts.underWay = save_.number("SELECT COUNT(*) FROM user_crusade WHERE depart = 1") > 0;
            facts.foodInPack =
                save_.number("SELECT COALESCE(SUM(amount), 0) FROM user_crusade_package WHERE iid = 110104");
            facts.tutorialOn = !data::Guid::isGuidFinish(); // a read of the tutorial's progress
            move = strategy_.next(scan, facts);
            before = Income::read(save_);
        }
        switch (move.kind) {
        case Move::Tap:
            Player::tapAt(move.at);
            break;
        case Move::Hold:
            Player::longPressAt(move.at, move.seconds);
            break;
        case Move::Swipe:
            Player::dragBetween(move.at, move.to, 0.3f);
            break;
        case Move::Back:
            Player::pressBack();
            break;
        case Move::Wait:
            break;
        }
        if (move.kind != Move::Wait) {
            // AUTOPLAY_TRACE=1 prints every move with its frame, to see what the bot did.
            if (trace_) std::fprintf(stderr, "autoplay %lld: %s\n", frame, move.what.c_str());
            lastMoves.push_back(move.what);
            if (lastMoves.size() > 12) lastMoves.pop_front();
        }
        // The move says how long to let the game run before the next look (a mint's cooldown, an idle wait),
        // never past the end of the run; a person's finger rests at least 1.2 s after each move.
        int wanted = std::max(move.frames, 1);
        if (plan_.human && move.kind != Move::Wait) wanted = std::max(wanted, pace::kFingerGapFrames);
        const long long run = std::min<long long>(wanted, left);
        steps_.frames(static_cast<int>(run));
        SaveCheck::Reading reading(save_); // the looks after the frames, as one
        const long long framesBefore = frame;
        frame += run;
        income_.add(before, Income::read(save_), Income::Playing);
        auto crossed = [framesBefore, this](long long every) { return frame / every != framesBefore / every; };

        if (platform::Director::getInstance()->isEndRequested()) {
            fail("the game quit (the bot pressed its way out)");
            break;
        }
        if (!firstError_.empty()) {
            fail("an error was logged: " + firstError_);
            break;
        }
        // Invariants once a simulated second; the integrity check (it reads the whole file) once a minute.
        if (crossed(15) && !watch(scan, facts, crossed(kFramesPerMinute))) break;
        if (crossed(15) && !crossed(60 * kFramesPerMinute) && !achievementsHeld()) break;
        if (crossed(60 * kFramesPerMinute)) unheldAtHour_ = save_.unheldAchievements();
        if (crossed(kFramesPerMinute)) lookAtStages();
        if (!plan_.human && crossed(60 * kFramesPerMinute)) {
            periods.push_back(now(static_cast<int>(frame / (60 * kFramesPerMinute))));
            std::printf("%s\n", line(periods.back(), "hour").c_str());
            std::fflush(stdout);
        }
    }
    return result.ok;
}

bool Run::watch(const ScreenScan &scan, const Facts &facts, bool wholeCheck) {
    const bool atHome = scan.manorMain && !facts.underWay;
    const auto broken = save_.brokenInvariants(atHome, wholeCheck);
    if (!broken.empty()) {
        fail("invariant broken: " + broken.front());
        return false;
    }
    const long long gold = save_.number("SELECT amount FROM user_item WHERE iid = 100101");
    // The screen counts by what can be pressed on it (a tip coming and going is no change); the stock counts
    // the pack and the party's cell too, so a walk that eats its food is no standstill.
    const long long stock = save_.number("SELECT COALESCE(SUM(amount), 0) FROM user_item") +
                            save_.number("SELECT COALESCE(SUM(amount), 0) FROM user_crusade_package") * 7 +
                            save_.number("SELECT COALESCE(MAX(x * 1000 + y + steps * 1000000), 0) FROM user_crusade");
    unsigned long long pressable = 0;
    for (const ScreenScan::Target &t : scan.buttons)
        for (char c : t.name)
            pressable = pressable * 131 + static_cast<unsigned char>(c);
    if (pressable != lastShape_ || gold != lastGold_ || stock != lastStock_) lastChange_ = frame;
    lastShape_ = pressable;
    lastGold_ = gold;
    lastStock_ = stock;
    // The tutorial counts too: pressing its finger for ten minutes without its step moving is stuck. While no
    // finger shows, the next lesson waits for a deed of the player's own, and the bot plays on.
    const long long guideStep = save_.number("SELECT COALESCE(SUM(cstep), 0) FROM user_guid");
    platform::Node *finger = Player::find("guideFinger");
    const bool pointing = finger && Player::isShown(finger);
    if (!facts.tutorialOn || !pointing || guideStep != lastGuideStep_) lastGuideChange_ = frame;
    lastGuideStep_ = guideStep;
    if (frame - lastGuideChange_ >= kStuckFrames) {
        fail("stuck: the tutorial's step has not moved for 10 simulated minutes (the finger points at " +
             Player::textOf("guideTarget") + ")");
        return false;
    }
    if (frame - lastChange_ >= kStuckFrames) {
        fail("stuck: no change of screen, purse or stock for 10 simulated minutes");
        return false;
    }
    return true;
}

bool Run::achievementsHeld() {
    if (unheldAtHour_.empty()) return true;
    // The same achievement (its counter may have moved on since).
    auto which = [](const std::string &a) { return a.substr(0, a.find(" (")); };
    std::string stillUnheld;
    for (const std::string &a : save_.unheldAchievements())
        for (const std::string &b : unheldAtHour_)
            if (stillUnheld.empty() && which(a) == which(b)) stillUnheld = a;
    unheldAtHour_.clear();
    if (stillUnheld.empty()) return true;
    fail("invariant broken: achievement " + stillUnheld + " not held though its counter reached it");
    return false;
}

void Run::away(double until) {
    steps_.toBackground();
    away_ = true;
    // No frames while away: the clock alone moves, in one go.
    const double now = platform::Clock::nowSeconds();
    if (until > now) platform::Clock::advance(until - now);
    noteDays();
}

void Run::back() {
    const Income::Purse before = Income::read(save_);
    steps_.toForeground();
    away_ = false;
    // The gain is settled as the game comes back and reported a second later; the person reads it first.
    steps_.frames(2 * 15);
    income_.add(before, Income::read(save_), Income::Returning);
    lookAtStages();
}

void Run::noteDays() {
    while (platform::Clock::nowSeconds() - start_ >= (days_ + 1) * 86400.0) {
        ++days_;
        periods.push_back(now(days_));
        std::printf("%s\n", line(periods.back(), "day").c_str());
        std::fflush(stdout);
    }
}

} // namespace

AutoplayResult autoplay(HeadlessSteps &steps, const AutoplayPlan &plan) {
    // An error line anywhere in the game ends the run; every line still reaches stderr.
    std::string firstError;
    platform::setLogSink([&firstError](platform::LogLevel level, const std::string &text) {
        std::fprintf(stderr, "[%s] %s\n", platform::logLevelName(level), text.c_str());
        if (level == platform::LogLevel::Error && firstError.empty()) firstError = text;
    });
    // A person first opens the game at one of the day's sittings.
    if (plan.human && !steps.started()) {
        const double now = platform::Clock::nowSeconds();
        const double start = static_cast<double>(pace::sessionStart(static_cast<int64_t>(now)));
        if (start > now) platform::Clock::advance(start - now);
    }
    std::string error;
    if (!steps.ensureStarted(error)) {
        platform::setLogSink(nullptr);
        return {false, error};
    }
    Run run(steps, plan, firstError);
    const float normalFrame = steps.frameSeconds();
    steps.setFrameSeconds(kBotFrame);
    // Nothing is drawn while the bot plays (it reads the scene, not pixels); the last frame is drawn again at
    // the end, for a screenshot after the run.
    platform::Director *director = platform::Director::getInstance();
    platform::Canvas *canvas = director->getCanvas();
    director->setCanvas(nullptr);

    run.lookAtStages();
    if (!plan.human) {
        const long long total = static_cast<long long>(plan.minutes * kFramesPerMinute);
        run.play([&] { return total - run.frame; });
    } else {
        const double end = platform::Clock::nowSeconds() + plan.minutes * 60;
        while (run.result.ok && platform::Clock::nowSeconds() < end) {
            const double now = platform::Clock::nowSeconds();
            const double start = static_cast<double>(pace::sessionStart(static_cast<int64_t>(now)));
            if (start > now) {
                run.away(std::min(start, end));
                if (platform::Clock::nowSeconds() >= end) break;
                run.back();
            }
            const double until = std::min(start + pace::kSessionSeconds, end);
            run.play([&] {
                return static_cast<long long>(std::ceil((until - platform::Clock::nowSeconds()) / kBotFrame - 1e-6));
            });
            run.noteDays();
        }
        // The run ends as the player comes back to the game.
        if (run.isAway()) run.back();
    }
    director->setCanvas(canvas);
    steps.setFrameSeconds(normalFrame);
    run.lookAtStages();
    const char *unit = plan.human ? "day" : "hour";
    const Period last = run.now(plan.human ? static_cast<int>(run.minute() / 1440)
                                           : static_cast<int>(run.frame / (60 * kFramesPerMinute)));
    const std::string summary = line(last, unit);
    std::printf("autoplay summary after %.0f simulated minutes (seed %llu): %s, overflows %d\n", run.minute(),
                static_cast<unsigned long long>(plan.seed), summary.c_str() + summary.find(':') + 2,
                run.overflows().count());
    for (const Overflows::Found &o : run.overflows().found())
        std::printf("overflow: %s: %s\n", o.node.c_str(), o.why.c_str());
    const bool stopped = !run.result.ok;
    // A text out of its box or a finger out of reach is a fault of the run, though the bot played on.
    if (run.result.ok && run.overflows().count() > 0)
        run.result = {false, std::to_string(run.overflows().count()) + " texts or fingers drawn out of place"};
    if (stopped) {
        std::printf("autoplay stopped: %s\nlast moves:", run.result.failure.c_str());
        for (const std::string &m : run.lastMoves)
            std::printf(" [%s]", m.c_str());
        std::printf("\nthe last screen:\n%s", Player::dump().c_str());
    }
    std::fflush(stdout);
    platform::setLogSink(nullptr);
    AutoplayResult result = run.result;
    if (!plan.report.empty() && !writeReport(plan, run.periods, last, run.stages(), run.overflows(), result) && result.ok)
        result = {false, "cannot write the report " + plan.report};
    return result;
}
