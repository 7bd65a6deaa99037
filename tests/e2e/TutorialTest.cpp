// A new player led through the tutorial by the finger alone: every tap goes where the finger points, every
// tip is read, nothing else is touched.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"
#include "tests/e2e/GrownManor.h"
#include "tests/e2e/SavePrep.h"
#include "tests/e2e/TutorialWalk.h"

#include "TutorialAsk.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/User.h"
#include "Classes/guide/Guide.h"
#include "Classes/manor/Manor.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include "Classes/data/Item.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

using platform::testing::Player;
using namespace testing_support;

namespace {

// Paints each kind of lesson once into docs/screenshots (when the pictures are being made).
std::function<void(const std::string &)> pictures(std::map<std::string, std::string> wanted) {
    auto left = std::make_shared<std::map<std::string, std::string>>(std::move(wanted));
    return [left](const std::string &label) {
        for (auto it = left->begin(); it != left->end(); ++it) {
            if (label.rfind(it->first, 0) != 0) continue;
            // Once the panel's opening has faded its buttons in (only while the pictures are being made).
            if (std::getenv("MANOR_SCREENSHOTS")) Player::stepSeconds(2);
            screenshot(it->second);
            left->erase(it);
            return;
        }
    };
}

std::string cellNow() {
    return std::to_string(data::Crusade::getInstance()->getX()) + "," +
           std::to_string(data::Crusade::getInstance()->getY());
}

bool groupDone(int gid) {
    return data::Guid::getInstance()->getStepByGuidId(gid) >= data::Guid::getInstance()->getMaxStepByGuidId(gid);
}

TEST(TheTutorial, AFreshSaveFollowsTheFingerThroughTheOpeningLessons) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    log.beforeTap = pictures({{"alchemyBtnArea", "tutorial-manor"}});
    // The mint, the first build, the collection and the warehouse.
    ASSERT_TRUE(followUntil(
        game, [] { return groupDone(110104); }, log, 600))
        << log.stuck;
    EXPECT_TRUE(Guide::missedFingers().empty());
    game.stop();
    for (int gid : {110101, 110102, 110103, 110104})
        EXPECT_EQ(fromTheSave(game.saveFile(), "SELECT tstep FROM user_guid WHERE gid = " + std::to_string(gid)),
                  fromTheSave(game.saveFile(), "SELECT cstep FROM user_guid WHERE gid = " + std::to_string(gid)))
            << gid;
}

// After the lumber yard the lessons leave the manor to the player: the next one starts with a building the
// player chooses (the energy workshop, the housing's next level, the mine).
TEST(TheTutorial, AFreshSaveFollowsTheFingerThroughEveryBuildItAsksFor) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    ASSERT_TRUE(followUntil(
        game, [] { return groupDone(110107); }, log, 1800))
        << log.stuck;
    EXPECT_TRUE(Guide::missedFingers().empty());
    // The lesson that ended at its first asking gives every button back: the mint answers again.
    Player::stepSeconds(3);
    if (Player::tap("gobackBtnArea")) Player::stepSeconds(2); // from the build screen back to the main panel
    if (Player::find("guideFinger") == nullptr || !Player::isShown(Player::find("guideFinger"))) {
        const int gold = data::Item::getInstance()->getUserItemAmountByIID(100101);
        ASSERT_TRUE(Player::tap("alchemyBtnArea"));
        Player::stepSeconds(1);
        EXPECT_GT(data::Item::getInstance()->getUserItemAmountByIID(100101), gold);
    }
    game.stop();
    for (int gid = 110101; gid <= 110107; ++gid)
        EXPECT_EQ(fromTheSave(game.saveFile(), "SELECT tstep FROM user_guid WHERE gid = " + std::to_string(gid)),
                  fromTheSave(game.saveFile(), "SELECT cstep FROM user_guid WHERE gid = " + std::to_string(gid)))
            << gid;
    // The water station, the farm, the housing's first level and the lumber yard, each paid when asked for.
    for (int bid : {111801, 111101, 111601})
        EXPECT_EQ(1, fromTheSave(game.saveFile(), "SELECT amount FROM user_build WHERE bid = " + std::to_string(bid)))
            << bid;
    EXPECT_EQ(1, fromTheSave(game.saveFile(), "SELECT amount FROM user_build WHERE bid BETWEEN 110101 AND 110138"));
}

// The target of the finger the player sees, as the screen names it ("" without a finger).
std::string fingerTarget() { return tutorial_ask::read().target; }

// A tip beginning with `start` shows within two seconds.
bool sawTipStarting(const std::string &start) {
    for (int i = 0; i < static_cast<int>(2 / Player::kFrame); ++i) {
        for (const std::string &shown : shownTexts("tipText"))
            if (shown.rfind(start, 0) == 0) return true;
        Player::stepFrames(1);
    }
    return false;
}

// The build screen's row of the building of that name, shown to the player (null when none is).
platform::Node *buildRowNamed(platform::Node *node, const std::string &name) {
    if (!node || !node->isVisible()) return nullptr;
    if (platform::Node *label = node->getChildByName("name");
        label && node->getChildByName("nameBackArea") && Player::textOf(label) == name)
        return node->getChildByName("nameBackArea");
    for (const platform::NodePtr &child : node->getChildren())
        if (platform::Node *found = buildRowNamed(child.get(), name)) return found;
    return nullptr;
}

// The farm lesson asks for a farm the player cannot pay: the lesson waits at its step, a press on the farm is
// refused with what is missing, and the finger leads to where the wood comes from until the farm can be paid.
TEST(TheTutorial, ABuildThePlayerCannotPayKeepsTheLessonWhereItIsAndTheFingerLeadsToWhatIsMissing) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    // The farm lesson, with the finger on the main panel's build button.
    ASSERT_TRUE(followUntil(
        game,
        [] {
            return data::Guid::getCurrentGuidId() == 110104 &&
                   data::Guid::getInstance()->getStepByGuidId(110104) == 4 && fingerTarget() == "buildBtnArea";
        },
        log, 600))
        << log.stuck;
    // The same save with too little wood for the farm.
    game.stop();
    ASSERT_TRUE(onTheSave(game.saveFile(), "UPDATE user_item SET amount = 2 WHERE iid = 110101"));
    game.startAgain();
    ASSERT_TRUE(game.bootToManor());
    // On the build screen the finger does not ask for the farm: it leads off, toward the gathering.
    ASSERT_TRUE(followUntil(
        game,
        [] {
            return data::Guid::getInstance()->getStepByGuidId(110104) == 5 &&
                   Manor::getInstance(GoManorType::kFetch)->getCurrentLayer() == Manor::BUILD &&
                   fingerTarget() == "gobackBtnArea";
        },
        log, 120))
        << log.stuck;
    for (int tries = 0; tries < 2; ++tries) {
        platform::Node *farm = buildRowNamed(platform::Director::getInstance()->getRunningScene(), "农田");
        ASSERT_TRUE(farm) << Player::dump();
        Player::tapAt(Player::tapPoint(farm));
        EXPECT_TRUE(sawTipStarting("缺少: 木材x8")) << Player::dump();
        Player::stepSeconds(2);
        // Refused: the lesson has not moved.
        EXPECT_EQ(5, data::Guid::getInstance()->getStepByGuidId(110104));
    }
    EXPECT_EQ(0, data::Building::getInstance()->getUserBuildAmountByBID(111101));
    // Following the finger gathers the wood, comes back and builds the farm the lesson asked for.
    log.taps.clear();
    ASSERT_TRUE(followUntil(
        game, [] { return data::Building::getInstance()->getUserBuildAmountByBID(111101) == 1; }, log, 300))
        << log.stuck;
    EXPECT_GT(data::Guid::getInstance()->getStepByGuidId(110104), 5);
    int gathers = 0;
    for (const std::string &tap : log.taps)
        gathers += tap.rfind("collectionBtnArea ", 0) == 0;
    EXPECT_GE(gathers, 2) << ::testing::PrintToString(log.taps);
    game.stop();
    EXPECT_EQ(1, fromTheSave(game.saveFile(), "SELECT amount FROM user_build WHERE bid = 111101"));
}

TEST(TheTutorial, AKillInTheMiddleOfALessonComesBackToTheSameStepAndGoesOn) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    // The collection lesson, with the finger on the gather button.
    ASSERT_TRUE(followUntil(
        game, [] { return data::Guid::getInstance()->getStepByGuidId(110103) == 2 && !fingerTarget().empty(); }, log,
        600))
        << log.stuck;
    const std::string target = fingerTarget();
    game.stop();
    // The game runs on this save and is killed, as the system kills an app, while it shows the lesson again.
    std::string out;
    ASSERT_TRUE(runHeadlessAndKill({"--data-dir", game.writableDir(), "--seed", "7", "--seconds", "15", "--dump",
                                    "--realtime", "--seconds", "600"},
                                   "guideTarget", out))
        << out;
    EXPECT_NE(std::string::npos, out.find("guideTarget [text] \"" + target + " ")) << out;
    game.startAgain();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
    EXPECT_EQ(target, fingerTarget()) << Player::dump();
    EXPECT_EQ(2, data::Guid::getInstance()->getStepByGuidId(110103));
    ASSERT_TRUE(followUntil(
        game, [] { return groupDone(110104); }, log, 600))
        << log.stuck;
}

// The save of a player in the middle of the collection lesson whose collection button is still locked.
const char *kCollectionLessonLocked = "UPDATE user_guid SET cstep = tstep WHERE gid IN (110101, 110102);"
                                      "UPDATE user_guid SET cstep = 2 WHERE gid = 110103;"
                                      "UPDATE user_setting SET cguide = 110103;"
                                      "DELETE FROM user_button WHERE btid = 110900;";

TEST(TheTutorial, AResumeNeverOpensALockedPanelNorRecordsAPressThePlayerDidNotMake) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    game.stop();
    ASSERT_TRUE(onTheSave(game.saveFile(), kCollectionLessonLocked));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        game.startAgain();
        ASSERT_TRUE(game.bootToManor());
        Player::stepSeconds(3);
        EXPECT_EQ(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
        // Nothing holds the player on a panel that does not answer.
        EXPECT_TRUE(Player::findReachable("alchemyBtnArea")) << Player::dump();
        game.stop();
        EXPECT_EQ(0, fromTheSave(game.saveFile(), "SELECT COUNT(*) FROM user_button WHERE btid = 110900 AND "
                                                  "mdate NOT IN ('', '0000-00-00 00:00:00')"));
    }
}

// The save of a player at the lesson that hands over the expedition's rations: the manor lessons before it
// done, the expedition button open, no rations at home.
std::string atTheRationsLesson() {
    return manorButtonsUnlocked() + "UPDATE user_setting SET guide = 0, cguide = 110113;"
                                    "UPDATE user_guid SET cstep = tstep WHERE gid BETWEEN 110101 AND 110112;"
                                    "UPDATE user_guid SET cstep = 1 WHERE gid = 110113;"
                                    "REPLACE INTO user_item (uid, iid, amount) VALUES (1, 110104, 0);";
}

TEST(TheTutorial, TheRationsOfTheExpeditionLessonComeOnceThroughRestartsAndAKill) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    game.stop();
    ASSERT_TRUE(onTheSave(game.saveFile(), atTheRationsLesson()));
    const std::string food = "SELECT amount FROM user_item WHERE iid = 110104";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        game.startAgain();
        ASSERT_TRUE(game.bootToManor());
        Player::stepSeconds(3);
        // The lesson is shown again each time, the finger on the expedition's button.
        EXPECT_EQ("ventureTextArea", fingerTarget()) << Player::dump();
        EXPECT_EQ("15", shownText("foodTxt"));
        game.stop();
        EXPECT_EQ(15, fromTheSave(game.saveFile(), food));
    }
    std::string out;
    ASSERT_TRUE(runHeadlessAndKill({"--data-dir", game.writableDir(), "--seed", "7", "--seconds", "15", "--dump",
                                    "--realtime", "--seconds", "600"},
                                   "guideTarget", out))
        << out;
    EXPECT_NE(std::string::npos, out.find("foodTxt [text] \"15\"")) << out;
    EXPECT_EQ(15, fromTheSave(game.saveFile(), food));
    EXPECT_EQ(1, fromTheSave(game.saveFile(), "SELECT COUNT(*) FROM user_guid_gift"));
}

// A player at the expedition lesson: the manor lessons done, the preparation panel opened once (the
// lesson's step on the main panel), its supplies still to load.
bool atTheExpeditionLesson(GameSession &game) {
    game.launch();
    if (!game.bootToManor()) return false;
    openExpedition(1, 25);
    game.stop();
    if (!onTheSave(game.saveFile(), "UPDATE user_setting SET guide = 0, cguide = 110113;"
                                    "UPDATE user_guid SET cstep = tstep WHERE gid BETWEEN 110101 AND 110112;"
                                    "UPDATE user_guid SET cstep = 2 WHERE gid = 110113;"
                                    "REPLACE INTO user_button (btid, mdate) VALUES (111000, '2015-06-01 08:20:00');"))
        return false;
    game.startAgain();
    return game.bootToManor();
}

// Walks freely (the way the map allows) and follows the finger whenever there is one, until `until`.
bool walkAndFollow(GameSession &game, const std::function<bool()> &until, WalkLog &log, float capSeconds = 600) {
    const float ways[] = {-90, 0, 90, 180};
    int way = 0;
    for (float waited = 0; !until(); waited += 1) {
        if (waited > capSeconds) return false;
        if (followOnce(log)) {
            Player::stepSeconds(1);
        } else if (CrusadeMap *here = CrusadeMap::current();
                   here && here->isTouchEnabled() && !Player::find("guideTipText")) {
            tapBesideParty(ways[way++ % 4]);
            Player::stepSeconds(1.2f);
        } else {
            Player::stepSeconds(0.5f);
        }
        game.advanceClock(1);
    }
    return true;
}

TEST(TheTutorial, TheMapLessonsWalkSouthReadTheTipsAndTheBattleLessonsFollowTheFinger) {
    GameSession game;
    ASSERT_TRUE(atTheExpeditionLesson(game));
    WalkLog log;
    // The supplies and the departure, as the finger shows them.
    ASSERT_TRUE(followUntil(
        game, [] { return CrusadeMap::current() != nullptr; }, log, 300))
        << log.stuck;
    EXPECT_GE(data::Crusade::getInstance()->getPackageCurrent(data::Crusade::FOOD_IID), 15);
    log.taps.clear();
    log.beforeTap = pictures({{"player", "tutorial-walk"}, {"tip", "tutorial-map-tip"}});
    // The first arrival's summary, then the walking lesson: only south steps, the tips read one by one.
    ASSERT_TRUE(followUntil(
        game, [] { return groupDone(110119); }, log, 300))
        << log.stuck;
    int tips = 0;
    for (const std::string &tap : log.taps)
        tips += tap.rfind("tip ", 0) == 0;
    EXPECT_EQ(3, tips) << ::testing::PrintToString(log.taps);
    EXPECT_TRUE(Guide::missedFingers().empty());
    // The map is the player's again.
    CrusadeMap *map = CrusadeMap::current();
    ASSERT_TRUE(map);
    Player::stepSeconds(2);
    EXPECT_TRUE(map->isTouchEnabled());

    // The player walks on as they like until a monster meets the party; in the battle the finger leads again.
    log.taps.clear();
    log.beforeTap = pictures({{"skillBtnArea", "tutorial-battle"}});
    walkAndFollow(
        game, [] { return groupDone(110123); }, log);
    ASSERT_TRUE(groupDone(110123)) << ::testing::PrintToString(log.taps) << Player::dump();
    for (int gid : {110120, 110121, 110122})
        EXPECT_TRUE(groupDone(gid)) << gid;
    // Skill, skill, auto battle, ration: each lesson's control, found by its finger (between them the finger
    // leads the party on over the map).
    std::vector<std::string> battleTaps;
    for (const std::string &tap : log.taps)
        for (const char *control : {"skillBtnArea ", "autoBtn ", "breadBtn "})
            if (tap.rfind(control, 0) == 0) battleTaps.push_back(tap);
    ASSERT_EQ(4u, battleTaps.size()) << ::testing::PrintToString(log.taps);
    EXPECT_TRUE(Guide::missedFingers().empty());
}

// The battle lessons' fight, on seeds where its dice once favoured the monster: a player who only follows the
// finger (skill, skill, auto, ration) wins it, takes the spoils, and the recruit is still alive and on the way.
TEST(TheTutorial, TheBattleLessonsFightIsWonOnEverySeedAndTheRecruitLives) {
    for (const unsigned seed : {1u, 2u, 3u, 5u, 17u, 29u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameSession game;
        ASSERT_TRUE(atTheExpeditionLesson(game));
        platform::Random::shared().seed(seed);
        WalkLog log;
        ASSERT_TRUE(followUntil(
            game, [] { return groupDone(110119); }, log, 300))
            << log.stuck;
        // The spoils' lesson comes only with a victory; closing the spoils goes back to the map.
        ASSERT_TRUE(walkAndFollow(
            game, [] { return groupDone(110124) && CrusadeMap::current(); }, log))
            << ::testing::PrintToString(log.taps) << Player::dump();
        game.stop();
        const std::string save = game.saveFile();
        EXPECT_EQ(1, fromTheSave(save, "SELECT amount FROM user_role WHERE rid = 110001"));
        EXPECT_EQ(0, fromTheSave(save, "SELECT dead FROM user_role WHERE rid = 110001"));
        EXPECT_EQ(1, fromTheSave(save, "SELECT depart FROM user_crusade"));
        EXPECT_EQ(0, fromTheSave(save, "SELECT COUNT(*) FROM user_board WHERE content LIKE '%探险死亡%'"));
    }
}

// The auto switch turned on before the first lesson shows: the skill lesson turns it off, or a skill press
// would do nothing and the lesson would never move.
TEST(TheTutorial, TheBattleLessonsBeginWithTheAutoSwitchOff) {
    GameSession game;
    ASSERT_TRUE(atTheExpeditionLesson(game));
    WalkLog log;
    ASSERT_TRUE(followUntil(
        game, [] { return groupDone(110119); }, log, 300))
        << log.stuck;
    // Into the first battle; the player switches auto battle on before its first lesson shows.
    ASSERT_TRUE(walkAndFollow(
        game, [] { return Player::findReachable("autoBtn") != nullptr; }, log))
        << Player::dump();
    ASSERT_TRUE(fingerTarget().empty()) << Player::dump();
    ASSERT_TRUE(Player::tap("autoBtn"));
    ASSERT_TRUE(data::User::getInstance()->isAutoBattle());
    ASSERT_TRUE(walkAndFollow(
        game, [] { return fingerTarget() == "skillBtnArea"; }, log))
        << Player::dump();
    EXPECT_FALSE(data::User::getInstance()->isAutoBattle());
    ASSERT_TRUE(walkAndFollow(
        game, [] { return groupDone(110123); }, log))
        << ::testing::PrintToString(log.taps) << Player::dump();
}

// Does any band of the lesson's veil lie over that point (design coordinates)?
bool veiled(platform::Vec2 at) {
    platform::Node *veil = Player::find("guideMask");
    if (!veil) return false;
    for (const platform::NodePtr &band : veil->getChildren())
        if (band->worldTransform().mapRect(platform::Rect{{0, 0}, band->getContentSize()}).contains(at)) return true;
    return false;
}

// The manor's lesson dims its screen but for the button its finger points at (and the finger); the dimmed
// screen is gone with the finger.
TEST(TheTutorial, TheLessonDimsTheManorButForWhatTheFingerPointsAt) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
    ASSERT_EQ("alchemyBtnArea", fingerTarget()) << Player::dump();
    ASSERT_TRUE(Player::find("guideMask")) << Player::dump();
    EXPECT_FALSE(veiled(Player::tapPoint(Player::find("alchemyBtnArea"))));
    EXPECT_FALSE(veiled(Player::tapPoint(Player::find("guideFinger"))));
    EXPECT_TRUE(veiled(Player::tapPoint(Player::find("settingsBtnArea"))));
    // The mint's step done, the next lesson's finger on the build button: the hole has moved there.
    WalkLog log;
    ASSERT_TRUE(followOnce(log));
    ASSERT_TRUE(followUntil(
        game, [] { return fingerTarget() == "buildBtnArea"; }, log, 60))
        << log.stuck;
    Player::stepSeconds(1);
    EXPECT_FALSE(veiled(Player::tapPoint(Player::find("buildBtnArea"))));
    EXPECT_TRUE(veiled(Player::tapPoint(Player::find("settingsBtnArea"))));
    // On the build screen the main panel's veil is gone.
    ASSERT_TRUE(followOnce(log));
    Player::stepSeconds(2);
    EXPECT_EQ(Manor::BUILD, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    for (platform::Node *veil = Player::find("guideMask"); veil; veil = nullptr)
        EXPECT_NE("ManorMainLayer", veil->getParent()->getParent()->getName()) << Player::dump();
}

TEST(TheTutorial, ATapTheLessonRefusesSaysWhatToDoAndLeavesTheScreenAnswering) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
    ASSERT_EQ("alchemyBtnArea", fingerTarget()) << Player::dump();
    const std::string refused = data::Lang::getInstance()->getWord(190900);
    // The settings button is held while the mint lesson runs.
    ASSERT_TRUE(Player::tap("settingsBtnArea"));
    EXPECT_TRUE(GrownManor::sawTip(refused));
    EXPECT_EQ(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    // The finger's button still answers.
    WalkLog log;
    ASSERT_TRUE(followOnce(log));
    Player::stepSeconds(2);
    EXPECT_TRUE(groupDone(110101));
}

TEST(TheTutorial, AStepOtherThanSouthInTheWalkingLessonIsRefusedWithItsTip) {
    GameSession game;
    ASSERT_TRUE(atTheExpeditionLesson(game));
    WalkLog log;
    ASSERT_TRUE(followUntil(
        game, [] { return fingerTarget() == "player"; }, log, 300))
        << log.stuck;
    const std::string at = cellNow();
    tapBesideParty(90);
    EXPECT_TRUE(GrownManor::sawTip(data::Lang::getInstance()->getWord(190901)));
    EXPECT_EQ(at, cellNow());
    // The map still takes the lesson's step.
    EXPECT_TRUE(CrusadeMap::current()->isTouchEnabled());
    ASSERT_TRUE(followOnce(log));
    Player::stepSeconds(2);
    EXPECT_NE(at, cellNow());
}

// The game is killed, as the system kills an app, once it shows `marker` after a boot on this save.
void killedAfterBoot(GameSession &game, const std::string &marker) {
    game.stop();
    std::string out;
    ASSERT_TRUE(runHeadlessAndKill({"--data-dir", game.writableDir(), "--seed", "7", "--seconds", "15", "--dump",
                                    "--realtime", "--seconds", "600"},
                                   marker, out))
        << out;
    game.startAgain();
    ASSERT_TRUE(waitForMap(60));
    Player::stepSeconds(3);
}

TEST(TheTutorial, KillsInTheWalkingLessonAndInTheBattleLessonsComeBackToThemAndTheyEnd) {
    GameSession game;
    ASSERT_TRUE(atTheExpeditionLesson(game));
    WalkLog log;
    ASSERT_TRUE(followUntil(
        game, [] { return groupDone(110116) && fingerTarget() == "player"; }, log, 300))
        << log.stuck;
    const int walkGroup = data::Guid::getCurrentGuidId();
    killedAfterBoot(game, "guideTarget");
    // Back on the map, the finger on the party in the same lesson.
    EXPECT_EQ("player", fingerTarget()) << Player::dump();
    EXPECT_EQ(walkGroup, data::Guid::getCurrentGuidId());
    ASSERT_TRUE(followUntil(
        game, [] { return groupDone(110119); }, log, 300))
        << log.stuck;
    // Into the first battle, killed while its first lesson points at a skill.
    ASSERT_TRUE(walkAndFollow(
        game, [] { return fingerTarget() == "skillBtnArea"; }, log))
        << Player::dump();
    killedAfterBoot(game, "tiledMap");
    // The battle lessons start again with the next battle and end.
    EXPECT_FALSE(groupDone(110120));
    ASSERT_TRUE(walkAndFollow(
        game, [] { return groupDone(110123); }, log))
        << ::testing::PrintToString(log.taps) << Player::dump();
}

} // namespace

namespace {

// The whole tutorial is over in the save: every lesson done, the tutorial's flag set, and the rations of the
// expedition lesson handed over once.
void expectTheTutorialDoneInTheSave(GameSession &game) {
    game.stop();
    const std::string save = game.saveFile();
    EXPECT_EQ(0, fromTheSave(save, "SELECT COUNT(*) FROM user_guid WHERE cstep < tstep"));
    EXPECT_EQ(1, fromTheSave(save, "SELECT guide FROM user_setting"));
    EXPECT_EQ(1, fromTheSave(save, "SELECT COUNT(*) FROM user_guid_gift"));
    EXPECT_EQ(1, fromTheSave(save, "SELECT COUNT(*) FROM user_guid_gift WHERE gid = 110113 AND step = 2"));
}

// A new player with nothing but the finger: from a fresh save to the tutorial's end (the manor's lessons and
// the buildings they wait for, the heroes, the expedition, the map, the first battle, the shelter, the spoils
// and the sale).
TEST(TheWholeTutorial, AFreshSaveFollowsTheFingerAloneToTheEnd) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    // A picture of the lessons whose finger points away from the manor's main buttons, each keyed by its lesson and
    // what the finger points at.
    const auto lessonPicture = pictures({{"110102 buildBtnArea", "tutorial-build"},
                                         {"110102 nameBackArea", "tutorial-build-choice"},
                                         {"110104 item", "tutorial-warehouse"},
                                         {"110104 back", "tutorial-sale"},
                                         {"110106 increaseBtnArea", "tutorial-workers"},
                                         {"110111 gobacktBtnArea", "tutorial-expedition"},
                                         {"110112 recruitBtnArea", "tutorial-recruit"},
                                         {"110113 crusadeBtnArea", "tutorial-departure"},
                                         {"110124 enterBtnArea", "tutorial-shelter"},
                                         {"110124 getallArea", "tutorial-spoils"}});
    log.beforeTap = [lessonPicture](const std::string &label) {
        lessonPicture(std::to_string(data::Guid::getCurrentGuidId()) + " " + label);
    };
    ASSERT_TRUE(followUntil(game, tutorialFinished, log, 7200)) << log.stuck;
    EXPECT_TRUE(Guide::missedFingers().empty()) << ::testing::PrintToString(Guide::missedFingers());
    // At every step the finger was on the window, on top, and on what a tap there presses.
    EXPECT_TRUE(log.misplaced.empty()) << ::testing::PrintToString(log.misplaced);
    // Once over, the finger is gone and stays away.
    Player::stepSeconds(3);
    EXPECT_EQ(nullptr, Player::find("guideFinger")) << Player::dump();
    expectTheTutorialDoneInTheSave(game);
}

// Killed as the system kills an app (on the same save, while it shows `marker`), then started again.
void killedAndStartedAgain(GameSession &game, const std::string &marker) {
    // The killed run goes on from the game's own clock, and the next run starts after it: the manor's
    // workers keep their pace.
    const std::string now = data::User::getTimeDate(0);
    game.stop();
    std::string out;
    ASSERT_TRUE(runHeadlessAndKill({"--data-dir", game.writableDir(), "--seed", "7", "--now", now, "--seconds", "15",
                                    "--dump", "--realtime", "--seconds", "600"},
                                   marker, out))
        << out;
    game.advanceClock(700);
    game.startAgain();
    // Back on the manor or on the map, wherever the save left the player.
    for (int i = 0; i < 60 && !CrusadeMap::current() && !Manor::hasInstance(); ++i)
        Player::stepSeconds(1);
    Player::stepSeconds(3);
}

bool lessonUnderWay(int gid) { return data::Guid::getCurrentGuidId() == gid && !groupDone(gid); }

TEST(TheWholeTutorial, KilledOnTheManorOnTheMapAndInBattleItStillReachesTheEnd) {
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    // On the manor, in the middle of the housing lesson.
    ASSERT_TRUE(followUntil(
        game, [] { return lessonUnderWay(110109) && !fingerTarget().empty(); }, log, 3600))
        << log.stuck;
    const int housingStep = data::Guid::getInstance()->getStepByGuidId(110109);
    killedAndStartedAgain(game, "guideTarget");
    EXPECT_EQ(110109, data::Guid::getCurrentGuidId());
    EXPECT_EQ(housingStep, data::Guid::getInstance()->getStepByGuidId(110109));
    // On the map, between two of its tips.
    ASSERT_TRUE(followUntil(
        game, [] { return lessonUnderWay(110116); }, log, 3600))
        << log.stuck;
    killedAndStartedAgain(game, "tiledMap");
    ASSERT_TRUE(CrusadeMap::current()) << Player::dump();
    // In the first battle, while its first lesson points at a skill.
    ASSERT_TRUE(followUntil(
        game, [] { return fingerTarget() == "skillBtnArea"; }, log, 3600))
        << log.stuck;
    killedAndStartedAgain(game, "tiledMap");
    ASSERT_TRUE(followUntil(game, tutorialFinished, log, 7200)) << log.stuck;
    expectTheTutorialDoneInTheSave(game);
}

} // namespace

namespace {

// Restarted in the middle of a lesson, the game comes back to the same step on the same screen, the finger on
// the same button (the heroes lesson's popup is shown again from the recruit button), and the lesson goes on.
TEST(TheWholeTutorial, ARestartInTheMiddleOfALessonComesBackToItsStep) {
    struct Checkpoint {
        int group, done;
        int doneAfter;           // the step after the restart
        const char *targetAfter; // the finger's target after it ("": the same as before)
    };
    // In the recruit popup the restart comes back to the button that opens it.
    const Checkpoint checkpoints[] = {{110104, 2, 2, ""}, {110106, 3, 3, ""},
                                      {110109, 2, 2, ""}, {110111, 3, 3, ""},
                                      {110112, 2, 2, ""}, {110112, 3, 2, "recruitBtnArea"},
                                      {110113, 1, 1, ""}, {110113, 2, 2, ""},
                                      {110113, 4, 4, ""}};
    GameSession game;
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    WalkLog log;
    for (const Checkpoint &c : checkpoints) {
        SCOPED_TRACE(std::to_string(c.group) + " after " + std::to_string(c.done) + " steps");
        ASSERT_TRUE(followUntil(
            game,
            [&c] {
                return data::Guid::getCurrentGuidId() == c.group &&
                       data::Guid::getInstance()->getStepByGuidId(c.group) == c.done && !fingerTarget().empty();
            },
            log, 7200))
            << log.stuck;
        const std::string target = fingerTarget();
        const int layer = Manor::getInstance(GoManorType::kFetch)->getCurrentLayer();
        game.restart();
        ASSERT_TRUE(game.bootToManor());
        Player::stepSeconds(3);
        EXPECT_EQ(c.group, data::Guid::getCurrentGuidId());
        EXPECT_EQ(c.doneAfter, data::Guid::getInstance()->getStepByGuidId(c.group));
        EXPECT_EQ(layer, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
        EXPECT_EQ(*c.targetAfter ? c.targetAfter : target, fingerTarget()) << Player::dump();
    }
    ASSERT_TRUE(followUntil(game, tutorialFinished, log, 7200)) << log.stuck;
    expectTheTutorialDoneInTheSave(game);
}

} // namespace
