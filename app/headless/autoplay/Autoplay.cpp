// The bot's run: decide, move a finger, let frames pass; watch the save and the log; report each hour.
#include "Autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "../HeadlessSteps.h"
#include "Classes/data/Guid.h"
#include "Overflows.h"
#include "SaveCheck.h"
#include "ScreenScan.h"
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

struct Hour {
    int hour = 0;
    long long gold = 0, buildings = 0, workers = 0, heroes = 0, stagesOpened = 0;
    int won = 0, lost = 0;
    long long guideStep = 0;
    bool guide = false;
};

Hour read(SaveCheck &save, const Strategy &s, int hour) {
    Hour h;
    h.hour = hour;
    h.gold = save.number("SELECT amount FROM user_item WHERE iid = 100101");
    h.buildings = save.number("SELECT COALESCE(SUM(amount), 0) FROM user_build");
    h.workers = save.number("SELECT COALESCE(SUM(amount), 0) FROM user_worker");
    h.heroes = save.number("SELECT COALESCE(SUM(amount), 0) FROM user_role");
    h.stagesOpened = save.number("SELECT COUNT(*) FROM user_stage");
    h.guideStep = save.number("SELECT COALESCE(SUM(cstep), 0) FROM user_guid");
    h.guide = s.followingGuide();
    h.won = s.battlesWon();
    h.lost = s.battlesLost();
    return h;
}

long long cleared(const Hour &h) { return h.stagesOpened > 0 ? h.stagesOpened - 1 : 0; }

std::string line(const Hour &h) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "hour %d: gold %lld, buildings %lld, workers %lld, heroes %lld, stages opened %lld cleared %lld, "
                  "battles won %d lost %d, tutorial step %lld%s",
                  h.hour, h.gold, h.buildings, h.workers, h.heroes, h.stagesOpened, cleared(h), h.won, h.lost,
                  h.guideStep, h.guide ? " (following the finger)" : "");
    return buf;
}

std::string json(const Hour &h) {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"hour\": %d, \"gold\": %lld, \"buildings\": %lld, \"workers\": %lld, \"heroes\": %lld, "
                  "\"stagesOpened\": %lld, \"stagesCleared\": %lld, \"battlesWon\": %d, \"battlesLost\": %d, "
                  "\"tutorialStep\": %lld}",
                  h.hour, h.gold, h.buildings, h.workers, h.heroes, h.stagesOpened, cleared(h), h.won, h.lost,
                  h.guideStep);
    return buf;
}

std::string escaped(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out;
}

bool writeReport(const std::string &path, uint64_t seed, double minutes, const std::vector<Hour> &hours,
                 const Hour &last, const Overflows &overflows, const AutoplayResult &result) {
    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "{\n  \"seed\": %llu,\n  \"minutes\": %.0f,\n  \"ok\": %s,\n  \"failure\": \"%s\",\n  \"hours\": [",
                 static_cast<unsigned long long>(seed), minutes, result.ok ? "true" : "false",
                 escaped(result.failure).c_str());
    for (std::size_t i = 0; i < hours.size(); ++i)
        std::fprintf(f, "%s\n    %s", i ? "," : "", json(hours[i]).c_str());
    std::fprintf(f, "\n  ],\n  \"summary\": %s,\n  \"overflows\": %d,\n  \"overflowing\": [", json(last).c_str(),
                 overflows.count());
    for (std::size_t i = 0; i < overflows.found().size(); ++i) {
        const Overflows::Found &o = overflows.found()[i];
        std::fprintf(f, "%s\n    {\"node\": \"%s\", \"why\": \"%s\"}", i ? "," : "", escaped(o.node).c_str(),
                     escaped(o.why).c_str());
    }
    std::fprintf(f, "\n  ]\n}\n");
    return std::fclose(f) == 0;
}

} // namespace

AutoplayResult autoplay(HeadlessSteps &steps, double minutes, uint64_t seed, const std::string &reportPath) {
    AutoplayResult result;
    // An error line anywhere in the game ends the run; every line still reaches stderr.
    std::string firstError;
    platform::setLogSink([&firstError](platform::LogLevel level, const std::string &text) {
        std::fprintf(stderr, "[%s] %s\n", platform::logLevelName(level), text.c_str());
        if (level == platform::LogLevel::Error && firstError.empty()) firstError = text;
    });
    std::string error;
    if (!steps.ensureStarted(error)) {
        platform::setLogSink(nullptr);
        return {false, error};
    }
    SaveCheck save(platform::Files::writableDir() + "save.db");
    Strategy strategy(seed, &save);
    const float normalFrame = steps.frameSeconds();
    steps.setFrameSeconds(kBotFrame);
    // Nothing is drawn while the bot plays (it reads the scene, not pixels); the last frame is drawn again at
    // the end, for a screenshot after the run.
    platform::Director *director = platform::Director::getInstance();
    platform::Canvas *canvas = director->getCanvas();
    director->setCanvas(nullptr);
    std::vector<Hour> hours;
    std::deque<std::string> lastMoves;

    const bool trace = std::getenv("AUTOPLAY_TRACE") != nullptr;
    const long long total = static_cast<long long>(minutes * kFramesPerMinute);
    long long frame = 0, lastChange = 0;
    unsigned long long lastShape = 0;
    long long lastGold = -1, lastStock = -1, lastGuideStep = -1, lastGuideChange = 0;
    auto fail = [&](const std::string &why) { result = {false, why}; };
    // Achievements found unheld at the hour; one still unheld a simulated second later was never granted.
    std::vector<std::string> unheldAtHour;
    Overflows overflows;
    while (frame < total && result.ok) {
        const ScreenScan scan = ScreenScan::take();
        overflows.look();
        Facts facts;
        facts.underWay = save.number("SELECT COUNT(*) FROM user_crusade WHERE depart = 1") > 0;
        facts.foodInPack = save.number("SELECT COALESCE(SUM(amount), 0) FROM user_crusade_package WHERE iid = 110104");
        facts.tutorialOn = !data::Guid::isGuidFinish(); // a read of the tutorial's progress
        const Move move = strategy.next(scan, facts);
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
            if (trace) std::fprintf(stderr, "autoplay %lld: %s\n", frame, move.what.c_str());
            lastMoves.push_back(move.what);
            if (lastMoves.size() > 12) lastMoves.pop_front();
        }
        // The move says how long to let the game run before the next look (a mint's cooldown, an idle wait),
        // never past the end of the run.
        const long long run = std::min<long long>(std::max(move.frames, 1), total - frame);
        steps.frames(static_cast<int>(run));
        const long long before = frame;
        frame += run;
        auto crossed = [before, &frame](long long every) { return frame / every != before / every; };

        if (platform::Director::getInstance()->isEndRequested()) {
            fail("the game quit (the bot pressed its way out)");
            break;
        }
        if (!firstError.empty()) {
            fail("an error was logged: " + firstError);
            break;
        }
        // Invariants once a simulated second; the integrity check (it reads the whole file) once a minute.
        if (crossed(15)) {
            const bool atHome = scan.manorMain && !facts.underWay;
            const auto broken = save.brokenInvariants(atHome, crossed(kFramesPerMinute));
            if (!broken.empty()) {
                fail("invariant broken: " + broken.front());
                break;
            }
            if (!unheldAtHour.empty() && !crossed(60 * kFramesPerMinute)) {
                // The same achievement (its counter may have moved on since).
                auto which = [](const std::string &a) { return a.substr(0, a.find(" (")); };
                std::string stillUnheld;
                for (const std::string &a : save.unheldAchievements())
                    for (const std::string &b : unheldAtHour)
                        if (stillUnheld.empty() && which(a) == which(b)) stillUnheld = a;
                unheldAtHour.clear();
                if (!stillUnheld.empty()) {
                    fail("invariant broken: achievement " + stillUnheld + " not held though its counter reached it");
                    break;
                }
            }
            const long long gold = save.number("SELECT amount FROM user_item WHERE iid = 100101");
            // The screen counts by what can be pressed on it (a tip coming and going is no change); the stock
            // counts the pack and the party's cell too, so a walk that eats its food is no standstill.
            const long long stock =
                save.number("SELECT COALESCE(SUM(amount), 0) FROM user_item") +
                save.number("SELECT COALESCE(SUM(amount), 0) FROM user_crusade_package") * 7 +
                save.number("SELECT COALESCE(MAX(x * 1000 + y + steps * 1000000), 0) FROM user_crusade");
            unsigned long long pressable = 0;
            for (const ScreenScan::Target &t : scan.buttons)
                for (char c : t.name)
                    pressable = pressable * 131 + static_cast<unsigned char>(c);
            if (pressable != lastShape || gold != lastGold || stock != lastStock) lastChange = frame;
            lastShape = pressable;
            lastGold = gold;
            lastStock = stock;
            // The tutorial counts too: pressing its finger for ten minutes without its step moving is stuck. While
            // no finger shows, the next lesson waits for a deed of the player's own, and the bot plays on.
            const long long guideStep = save.number("SELECT COALESCE(SUM(cstep), 0) FROM user_guid");
            platform::Node *finger = Player::find("guideFinger");
            const bool pointing = finger && Player::isShown(finger);
            if (!facts.tutorialOn || !pointing || guideStep != lastGuideStep) lastGuideChange = frame;
            lastGuideStep = guideStep;
            if (frame - lastGuideChange >= kStuckFrames) {
                fail("stuck: the tutorial's step has not moved for 10 simulated minutes (the finger points at " +
                     Player::textOf("guideTarget") + ")");
                break;
            }
            if (frame - lastChange >= kStuckFrames) {
                fail("stuck: no change of screen, purse or stock for 10 simulated minutes");
                break;
            }
        }
        if (crossed(60 * kFramesPerMinute)) {
            unheldAtHour = save.unheldAchievements();
            hours.push_back(read(save, strategy, static_cast<int>(frame / (60 * kFramesPerMinute))));
            std::printf("%s\n", line(hours.back()).c_str());
            std::fflush(stdout);
        }
    }
    director->setCanvas(canvas);
    steps.setFrameSeconds(normalFrame);
    Hour last = read(save, strategy, static_cast<int>(frame / (60 * kFramesPerMinute)));
    std::printf("autoplay summary after %.0f simulated minutes (seed %llu): %s, overflows %d\n",
                static_cast<double>(frame) / kFramesPerMinute, static_cast<unsigned long long>(seed),
                line(last).c_str() + line(last).find(':') + 2, overflows.count());
    for (const Overflows::Found &o : overflows.found())
        std::printf("overflow: %s: %s\n", o.node.c_str(), o.why.c_str());
    const bool stopped = !result.ok;
    // A text out of its box or a finger out of reach is a fault of the run, though the bot played on.
    if (result.ok && overflows.count() > 0)
        result = {false, std::to_string(overflows.count()) + " texts or fingers drawn out of place"};
    if (stopped) {
        std::printf("autoplay stopped: %s\nlast moves:", result.failure.c_str());
        for (const std::string &m : lastMoves)
            std::printf(" [%s]", m.c_str());
        std::printf("\nthe last screen:\n%s", Player::dump().c_str());
    }
    std::fflush(stdout);
    platform::setLogSink(nullptr);
    if (!reportPath.empty() && !writeReport(reportPath, seed, minutes, hours, last, overflows, result) && result.ok)
        result = {false, "cannot write the report " + reportPath};
    return result;
}
