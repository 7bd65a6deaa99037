// Playing an expedition headless: the save of a player who may depart, and taps on the map beside the party.
#include "tests/e2e/ExpeditionPlay.h"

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

#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>

using platform::testing::Player;

namespace testing_support {

namespace {

constexpr int BASIC_RECRUIT = 110001;
// The tasks whose results unlock the preparation panel's swipe and its departure button.
constexpr int OPENS_PANEL = 100107;
constexpr int OPENS_DEPARTURE = 100112;

platform::Node *findUnder(platform::Node *node, const std::string &name) {
    if (!node || !node->isVisible()) return nullptr;
    if (node->getName() == name) return node;
    for (const platform::NodePtr &c : node->getChildren())
        if (platform::Node *hit = findUnder(c.get(), name)) return hit;
    return nullptr;
}

platform::Node *rowUnder(platform::Node *node, const std::string &name) {
    if (!node || !node->isVisible()) return nullptr;
    for (const platform::NodePtr &c : node->getChildren()) {
        if (c->isVisible() && c->getName() == "name" && Player::textOf(c.get()) == name) return node;
        if (platform::Node *hit = rowUnder(c.get(), name)) return hit;
    }
    return nullptr;
}

} // namespace

void openExpedition(int recruits, int food) {
    data::User::getInstance()->setGuide(true);
    data::Task::getInstance()->achieve(OPENS_PANEL);
    data::Task::getInstance()->achieve(OPENS_DEPARTURE);
    for (int i = 0; i < recruits; ++i)
        data::Role::getInstance()->addRole(BASIC_RECRUIT);
    if (food > 0) data::Item::getInstance()->userItemPlus(data::Item::FOOD, food);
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
    if (!map || !map->getPlayer()) return {};
    return map->getPlayer()->getWorldPosition();
}

void tapBesideParty(float degrees, float cells) {
    CrusadeMap *map = CrusadeMap::current();
    const float scale = map && map->getTiledMap() ? map->getTiledMap()->getScale() : 1.0f;
    const float d = 116.0f * cells * scale;
    const float r = degrees * 3.14159265f / 180.0f;
    const platform::Vec2 at = partyOnScreen();
    Player::tapAt({at.x + d * std::cos(r), at.y + d * std::sin(r)});
}

std::vector<float> pathTo(const std::function<bool(const platform::VariantMap &cell)> &goal) {
    data::Crusade *crusade = data::Crusade::getInstance();
    const platform::VariantList rows = crusade->getStageMap();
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
            if (goal(*cell)) {
                std::vector<float> path;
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
    for (float angle : path) {
        tapBesideParty(angle);
        Player::stepSeconds(1.3f);
    }
}

bool waitForMap(float capSeconds) {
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

void screenshot(const std::string &name) {
    if (!std::getenv("MANOR_SCREENSHOTS")) return;
    platform::Screenshot::save(std::string(MANOR_SOURCE_DIR) + "/docs/screenshots/" + name + ".png", 0.5f);
}

} // namespace testing_support
