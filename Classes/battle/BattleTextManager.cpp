// The two streams of floating battle labels.
#include "Classes/battle/BattleTextManager.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/TextBase.h"

#include <algorithm>

namespace {

// Runs two separate queues of labels, one falling and one rising. An add call clones a template
// and only queues the clone; update then runs step on both streams, which starts at most one
// waiting label per stream, moves the started ones and fades them out. setTargetAndModel has to
// come before the add calls, since an add without its template is dropped. Nothing moves until the
// node enters the scene and onEnter schedules update.
const platform::Vec2 kAway{-1280, -1280};

std::string numberText(int id, float value) {
    return custom::formatText(data::Lang::getInstance()->getWord(id), {static_cast<double>(value)});
}

// Opacity drops by one per unit travelled, so 100 units leave 155. The clamp must precede the
// cast: a label's last step can pass 255, and a negative value does not fit the unsigned byte.
std::uint8_t fade(float distance) { return static_cast<std::uint8_t>(std::clamp(255.0f - distance, 0.0f, 255.0f)); }

} // namespace

std::shared_ptr<BattleTextManager> BattleTextManager::create() {
    auto manager = std::make_shared<BattleTextManager>();
    manager->init();
    return manager;
}

bool BattleTextManager::init() {
    // The falling stream is measured from the top of the screen (a visible height of 1136 gives
    // 776); the rising one starts at a fixed height.
    monsterStream.start = platform::Director::getInstance()->getVisibleSize().height - 360;
    monsterStream.direction = -1;
    teamStream.start = 560;
    teamStream.direction = 1;
    return true;
}

void BattleTextManager::onEnter() {
    platform::Node::onEnter();
    scheduleUpdate();
}

void BattleTextManager::setTargetAndModel(platform::ui::Widget *teamDamage, platform::ui::Widget *monsterMissed,
                                          platform::ui::Widget *teamHealed, platform::ui::Widget *monsterDamage,
                                          platform::ui::Widget *heroMissed) {
    models = {{TEAM_DAMAGE, teamDamage},
              {MONSTER_MISSED, monsterMissed},
              {TEAM_HEALED, teamHealed},
              {MONSTER_DAMAGE, monsterDamage},
              {HERO_MISSED, heroMissed}};
}

void BattleTextManager::setParticles(platform::Node *monster, platform::Node *team) {
    monsterHeal = monster;
    teamHeal = team;
    // The homes are read once, here, so the particles must already stand where they are to show.
    if (monsterHeal) monsterHealHome = monsterHeal->getPosition();
    if (teamHeal) teamHealHome = teamHeal->getPosition();
}

void BattleTextManager::add(Stream &stream, int model, const std::string &text) {
    auto found = models.find(model);
    if (found == models.end() || !found->second) return;
    platform::NodePtr label = found->second->clone();
    if (!label) return;
    label->setVisible(true);
    // An empty text, as the misses pass, keeps the wording of the template.
    if (auto *t = dynamic_cast<platform::ui::TextBase *>(label.get()); t && !text.empty()) t->setString(text);
    label->setPosition(found->second->getPositionX(), stream.start);
    stream.queued.push_back(label);
}

void BattleTextManager::addMonsterHurt(float value) {
    add(monsterStream, MONSTER_DAMAGE, numberText(data::text::DAMAGE_FIGURE, value));
}
void BattleTextManager::addPlayerMiss() { add(monsterStream, HERO_MISSED, ""); }
void BattleTextManager::addPlayerHurt(float value) {
    add(teamStream, TEAM_DAMAGE, numberText(data::text::DAMAGE_FIGURE, value));
}
void BattleTextManager::addMonsterMiss() { add(teamStream, MONSTER_MISSED, ""); }

void BattleTextManager::addPlayerHeal(float value) {
    add(teamStream, TEAM_HEALED, numberText(data::text::HEAL_FIGURE, value));
    if (!teamHeal) return;
    teamHeal->setPosition(teamHealHome);
    // Restarts the one-second showing. Without this, a second heal 0.6 s after the first would
    // lose its particle at 1.0 s instead of 1.6 s.
    teamHeal->stopActionByTag(1);
    auto away = platform::Sequence::create(platform::DelayTime::create(1.0f),
                                           platform::CallFunc::create([node = teamHeal] { node->setPosition(kAway); }));
    away->setTag(1);
    teamHeal->runAction(away);
}

void BattleTextManager::update(float) {
    step(monsterStream);
    step(teamStream);
}

void BattleTextManager::step(Stream &s) {
    if (!s.queued.empty()) {
        bool clear = s.active.empty();
        if (!clear) {
            const platform::Node &last = *s.active.back();
            const float h = last.getContentSize().height;
            const float ay = last.getAnchorPoint().y;
            // Down: the last label's top edge has gone 20 below the start; up: its bottom edge 20 above.
            clear = s.direction < 0 ? last.getPositionY() + (1 - ay) * h < s.start - 20
                                    : last.getPositionY() - ay * h > s.start + 20;
        }
        if (clear) {
            platform::NodePtr next = s.queued.front();
            s.queued.pop_front();
            addChild(next);
            s.active.push_back(next);
        }
    }
    // Counted after a label has left the queue: with two still waiting, speed is 2 * 3 = 6. It is
    // applied per call, not per second, because update ignores its time argument.
    s.speed = BASE_SPEED * static_cast<float>(s.queued.size() + 1);
    for (auto it = s.active.begin(); it != s.active.end();) {
        platform::Node &label = **it;
        label.setPositionY(label.getPositionY() + s.speed * static_cast<float>(s.direction));
        // Multiplying by the direction makes the distance positive for both streams.
        const float travelled = (label.getPositionY() - s.start) * static_cast<float>(s.direction);
        label.setOpacity(fade(travelled));
        if (travelled > 255) {
            label.removeFromParent();
            it = s.active.erase(it);
        } else {
            ++it;
        }
    }
}
