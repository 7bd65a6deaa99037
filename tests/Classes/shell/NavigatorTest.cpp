// The navigator's scene changes, on routes that build bare scenes: how long each change fades, a second way to
// the manor while the first is under way, a route that is missing, and the boot's first scene.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/shell/Navigator.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using platform::testing::Player;

namespace {

platform::Scene *running() { return platform::Director::getInstance()->getRunningScene(); }

// Fake routes that record what they were asked to build; the game's routes come back afterwards.
class Routes {
  public:
    Routes() : kept(Navigator::routes()) {
        Navigator::Routes &routes = Navigator::routes();
        routes.manorScene = [this](GoManorType) { return made("manor"); };
        routes.mapScene = [this](int sid, bool resume) {
            return made("map " + std::to_string(sid) + (resume ? " resumed" : ""));
        };
        routes.battleScene = [this](const platform::VariantMap &, const BattleExits &) { return made("battle"); };
    }
    ~Routes() { Navigator::routes() = kept; }

    std::vector<std::string> built;

  private:
    platform::ScenePtr made(const std::string &what) {
        built.push_back(what);
        auto scene = platform::Scene::create();
        scene->setName(what);
        return scene;
    }
    Navigator::Routes kept;
};

// Steps until the change has landed; the seconds it took (0 when it was there after one frame).
float secondsToLand(const std::string &scene) {
    float seconds = 0;
    Player::stepFrames(1);
    while (platform::Director::getInstance()->isInTransition() && seconds < 10) {
        Player::stepFrames(1);
        seconds += Player::kFrame;
    }
    return running() && running()->getName() == scene ? seconds : -1;
}

} // namespace

TEST(Navigator, EachChangeFadesAsLongAsItsSceneAsks) {
    struct Case {
        const char *name;
        std::function<void()> go;
        const char *scene;
        float fade;
    };
    const Case cases[] = {
        {"to the map through a fade", [] { Navigator::toMap(110201, true); }, "map 110201", 0.7f},
        {"to the map at once", [] { Navigator::toMap(110201, false); }, "map 110201", 0},
        {"home to the manor", [] { Navigator::toManor(GoManorType::kEnterFromElsewhere); }, "manor", 2.0f},
        {"into a battle", [] { Navigator::toBattle({}, {}); }, "battle", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ShellScene shell;
        Routes routes;
        c.go();
        EXPECT_NEAR(c.fade, secondsToLand(c.scene), 2 * Player::kFrame);
    }
}

TEST(Navigator, ASecondWayHomeWhileTheFirstIsUnderWayBuildsNoSecondManor) {
    testing_support::ShellScene shell;
    Routes routes;
    Navigator::toManor(GoManorType::kEnterFromElsewhere);
    Player::stepSeconds(1);
    Navigator::toManor(GoManorType::kEnterFromElsewhere);
    EXPECT_EQ(std::vector<std::string>{"manor"}, routes.built);
    // Once the manor is there, the next way home is taken again.
    Player::stepSeconds(2);
    Navigator::toMap(110101, false);
    Player::stepFrames(1);
    Navigator::toManor(GoManorType::kEnterFromElsewhere);
    EXPECT_EQ((std::vector<std::string>{"manor", "map 110101", "manor"}), routes.built);
}

TEST(Navigator, AMissingRouteLeavesThePlayerWhereTheyAre) {
    testing_support::ShellScene shell;
    Routes routes;
    Navigator::routes() = {};
    platform::Scene *before = running();
    Navigator::toMap(110101, true);
    Navigator::toBattle({}, {});
    Navigator::toManor(GoManorType::kEnterFromElsewhere);
    Navigator::toManorPanel(manor_panel::HERO);
    Player::stepSeconds(3);
    EXPECT_EQ(before, running());
}

TEST(Navigator, TheBootOpensTheMapOfAnExpeditionUnderWayElseTheManor) {
    testing_support::ShellScene shell;
    Routes routes;
    EXPECT_EQ("map 110301 resumed", Navigator::firstScene(true, 110301)->getName());
    EXPECT_EQ("manor", Navigator::firstScene(false, 110301)->getName());
    // No map in this build: the manor opens instead.
    Navigator::routes().mapScene = nullptr;
    EXPECT_EQ("manor", Navigator::firstScene(true, 110301)->getName());
    // No manor that can be built: nothing to open, and the boot says why.
    Navigator::routes().manorScene = [](GoManorType) { return platform::ScenePtr(); };
    EXPECT_EQ(nullptr, Navigator::firstScene(false, 0));
}
