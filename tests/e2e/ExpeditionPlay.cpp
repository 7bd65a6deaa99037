// Playing an expedition headless: the save of a player who may depart, and taps on the map beside the party.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/TestLanguage.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/TMXTiledMap.h"
#include "tests/support/PrivateState.h"
#include "tests/support/TestPaths.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::testing::Player;

namespace testing_support {

namespace {

// The tasks whose results unlock the preparation panel's swipe and its departure button.
constexpr int OPENS_PANEL = 100107;
constexpr int OPENS_DEPARTURE = 100112;

// Searches depth first and returns the first match, which may be `node` itself. A hidden node ends
// the search of its whole branch, so a test can't tap a button the player doesn't see.
platform::Node *findUnder(platform::Node *node, const std::string &name) {
    if (!node || !node->isVisible()) return nullptr;
    if (node->getName() == name) return node;
    for (const platform::NodePtr &c : node->getChildren())
        if (platform::Node *hit = findUnder(c.get(), name)) return hit;
    return nullptr;
}

// Returns the parent of the matching "name" label, not the label itself, so `tapInRow` can then
// look for the buttons beside it. The shown text must equal `name` exactly.
platform::Node *rowUnder(platform::Node *node, const std::string &name) {
    if (!node || !node->isVisible()) return nullptr;
    for (const platform::NodePtr &c : node->getChildren()) {
        if (c->isVisible() && c->getName() == "name" && Player::textOf(c.get()) == name) return node;
        if (platform::Node *hit = rowUnder(c.get(), name)) return hit;
    }
    return nullptr;
}

} // namespace

// Works through the data singletons, so a game must already be running. Heroes are added one per
// call, and a `food` of zero or less adds none.
void openExpedition(int recruits, int food, int rid) {
    data::User::getInstance()->setGuide(true);
    data::Task::getInstance()->achieve(OPENS_PANEL);
    data::Task::getInstance()->achieve(OPENS_DEPARTURE);
    for (int i = 0; i < recruits; ++i)
        data::Role::getInstance()->addRole(rid);
    if (food > 0) data::Item::getInstance()->userItemPlus(data::Item::FOOD, food);
}

// Boots twice: the first run only supplies a save to prepare, and the restart lets the manor open
// on the prepared data. Any step that fails returns false at once, leaving the game wherever it
// had got to.
bool departFromManor(GameSession &game, int food, int heroes, int rid) {
    game.launch();
    if (!game.bootToManor()) return false;
    // Five rations more than will be loaded: with `food` 5, ten are put at home, five are loaded
    // and five stay behind, which the departure test counts on.
    openExpedition(heroes, food + 5, rid);
    // Rows are found by the text they show, so the names come from the game's data rather than
    // being spelled out here.
    const std::string hero = data::Role::getInstance()->getRoleByRID(rid).get("name").asString();
    const std::string rations = data::Item::getInstance()->getItemByIID(data::Item::FOOD).get("name").asString();
    game.restart();
    if (!game.bootToManor()) return false;
    Player::stepSeconds(3);
    swipeToVenture();
    for (int i = 0; i < food; ++i) {
        if (!tapInRow(rowNamed("ventureLayer", rations), "increaseBtnArea")) return false;
        // A tap on plus takes effect only as its highlight fades (0.3 s), so 0.4 s lets each one
        // count before the next. The row is looked up afresh for every tap.
        Player::stepSeconds(0.4f);
    }
    for (int i = 0; i < heroes; ++i) {
        if (!tapInRow(rowNamed("ventureLayer", hero), "increaseBtnArea")) return false;
        Player::stepSeconds(0.4f);
    }
    screenshot("venture");
    if (!Player::tap("crusadeBtnArea") || !waitForMap()) return false;
    // The first arrival's summary of the stage.
    Player::stepSeconds(2);
    screenshot("map-summary");
    Player::stepSeconds(4);
    return true;
}

platform::Node *rowNamed(const std::string &list, const std::string &name) {
    return rowUnder(Player::find(list), name);
}

bool tapInRow(platform::Node *row, const std::string &child) {
    platform::Node *target = row ? findUnder(row, child) : nullptr;
    if (!target) return false;
    Player::tapAt(Player::centreOf(target));
    return true;
}

void swipeToVenture() {
    Player::dragAt({200, 700}, 500, 0);
    Player::stepSeconds(0.5f);
}

platform::Vec2 partyOnScreen() {
    CrusadeMap *map = CrusadeMap::current();
    // Without a map or a marker the caller gets a default point, which it can't tell from a real
    // position.
    if (!map || !map->getPlayer()) return {};
    return map->getPlayer()->getWorldPosition();
}

void tapBesideParty(float degrees, float cells) {
    CrusadeMap *map = CrusadeMap::current();
    const float scale = map && map->getTiledMap() ? map->getTiledMap()->getScale() : 1.0f;
    // The distance follows the map's current scale: at scale 0.5 one cell is 58 units on the
    // screen, and 90 degrees puts all of it into y, which grows upwards.
    const float d = 116.0f * cells * scale;
    const float r = degrees * 3.14159265f / 180.0f;
    const platform::Vec2 at = partyOnScreen();
    Player::tapAt({at.x + d * std::cos(r), at.y + d * std::sin(r)});
}

// A breadth-first search, so the path found has the fewest steps. The starting cell is never
// offered to `goal`, and an empty result can't be told apart from a path of no steps.
std::vector<float> pathTo(const std::function<bool(const platform::VariantMap &cell)> &goal) {
    data::Crusade *crusade = data::Crusade::getInstance();
    const platform::VariantList rows = crusade->getStageMap();
    // Rows are indexed by y, then x. The result points into `rows` and is null outside the stage,
    // which keeps the search within its edges.
    auto cellAt = [&rows](int x, int y) -> const platform::VariantMap * {
        if (y < 0 || y >= static_cast<int>(rows.size())) return nullptr;
        const platform::VariantList &row = rows[static_cast<std::size_t>(y)].asList();
        if (x < 0 || x >= static_cast<int>(row.size())) return nullptr;
        return &row[static_cast<std::size_t>(x)].asMap();
    };
    struct Step {
        int dx, dy;
        float angle;
    };
    const Step steps[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, -90}};
    // Maps each reached cell to the cell it was reached from and the angle of that step. It also
    // marks cells as visited; the start is entered as its own origin so that it isn't entered
    // again.
    std::map<std::pair<int, int>, std::pair<std::pair<int, int>, float>> from;
    const std::pair<int, int> start{crusade->getX(), crusade->getY()};
    std::deque<std::pair<int, int>> open{start};
    from[start] = {start, 0.0f};
    while (!open.empty()) {
        const auto at = open.front();
        open.pop_front();
        for (const Step &s : steps) {
            const std::pair<int, int> next{at.first + s.dx, at.second + s.dy};
            const platform::VariantMap *cell = cellAt(next.first, next.second);
            if (!cell || from.count(next)) continue;
            from[next] = {at, s.angle};
            // Tested before the check for an empty cell below, so a field can be the goal although
            // no path leads through one.
            if (goal(*cell)) {
                std::vector<float> path;
                // Follows the origins back from the goal, putting each angle in front. From (3,3)
                // to (4,4) it collects 90, then 0, and returns {0, 90}: east, then north.
                for (auto c = next; c != start; c = from[c].first)
                    path.insert(path.begin(), from[c].second);
                return path;
            }
            if (cell->at("fid").asInt() == 0) open.push_back(next);
        }
    }
    return {};
}

void walk(const std::vector<float> &path) {
    // Each tap is aimed from where the marker then stands, and arrival isn't checked: a step that
    // fails shifts all the later ones.
    for (float angle : path) {
        tapBesideParty(angle);
        Player::stepSeconds(1.3f);
    }
}

bool waitForMap(float capSeconds) {
    // The cap counts simulated seconds, turned into frames, so a slow machine doesn't shorten the
    // wait.
    const int frames = static_cast<int>(capSeconds / Player::kFrame);
    for (int i = 0; i < frames; ++i) {
        Player::stepFrames(1);
        if (!platform::Director::getInstance()->isInTransition() && CrusadeMap::current() &&
            CrusadeMap::current()->isRunning())
            return true;
    }
    return false;
}

bool waitForManor(float capSeconds) {
    const int frames = static_cast<int>(capSeconds / Player::kFrame);
    for (int i = 0; i < frames; ++i) {
        Player::stepFrames(1);
        if (!platform::Director::getInstance()->isInTransition() && Player::find("ManorMainLayer")) return true;
    }
    return false;
}

bool runHeadlessAndKill(const std::vector<std::string> &args, const std::string &marker, std::string &out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; the read end is closed in the
    // child because only this process reads.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string program = std::string(MANOR_BIN_DIR) + "/headless";
    // In the tests' language whatever the machine's locale (a later --language in `args` wins).
    const std::string language = testLanguage();
    // These pointers borrow from `program`, `language` and `args`, which must stay alive and
    // unchanged until the spawn.
    std::vector<char *> argv{const_cast<char *>(program.c_str()), const_cast<char *>("--language"),
                             const_cast<char *>(language.c_str())};
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const PrivateState folders;
    std::vector<std::string> env = folders.environment();
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or `read` would never report the end of the output
    // once the child has exited.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    char buf[4096];
    bool seen = false;
    // A game that never shows the marker is killed all the same, after a minute of wall time at most.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!seen && std::chrono::steady_clock::now() < giveUp) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        // Waits a second at most, so a silent child can't keep the loop from checking its
        // deadline.
        if (poll(&ready, 1, 1000) <= 0) continue;
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // Searches all the output so far, not just the last chunk, because a marker may be split
        // between two reads: "drop", then "list".
        seen = out.find(marker) != std::string::npos;
    }
    // Sent even if the child has already exited: it stays unreaped until `waitpid`, so the pid is
    // still its own. Its status then shows a normal exit, and the result is false even if the
    // marker was seen.
    kill(pid, SIGKILL);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return seen && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void screenshot(const std::string &name) {
    // Only the variable's presence counts; even an empty value turns the pictures on.
    if (!std::getenv("MANOR_SCREENSHOTS")) return;
    // MANOR_SCREENSHOT_DIR paints them elsewhere (the English ones into docs/screenshots/en).
    const char *dir = std::getenv("MANOR_SCREENSHOT_DIR");
    platform::Screenshot::save(
        (dir ? std::string(dir) : std::string(MANOR_SOURCE_DIR) + "/docs/screenshots") + "/" + name + ".png", 0.5f);
}

} // namespace testing_support
