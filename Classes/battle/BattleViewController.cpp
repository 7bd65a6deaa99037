// What the player sees of the battle's events.
#include "Classes/battle/BattleViewController.h"

#include "Classes/battle/BattleController.h"
#include "Classes/battle/BattleLayer.h"
#include "Classes/battle/BattleTextManager.h"
#include "Classes/battle/Monster.h"
#include "Classes/battle/Player.h"
#include "Classes/battle/Rules.h"
#include "Classes/battle/SkillCaption.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/LoadingAction.h"
#include "Classes/shell/ProgressTimerAction.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ProgressTimer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace {

// Turns the battle's events into motion, sound and text on the layer. init looks up the screen's
// nodes once and hooks the layer's two buttons; setController must follow before attacks or those
// buttons have any effect. An attack runs in two stages: a play call checks that it may start and
// sends a particle off, and when the flight time is over a callback shows the impact and tells the
// Monster or Player to attack. The hurt, heal and miss calls only show an outcome, sending their
// figures to the text manager, and change no battle state.
constexpr float kFlight = battle_rules::kFlight;
// Flights and bursts fly over the screen's widgets and under the floating labels.
constexpr int kFlightZ = 90;

void sound(int id) { SoundManager::getInstance()->playEffect(id); }

} // namespace

std::shared_ptr<BattleViewController> BattleViewController::create(BattleLayer *layer) {
    auto view = std::make_shared<BattleViewController>();
    return view->init(layer) ? view : nullptr;
}

// Fails only without a layer. Nodes are searched for by name in the layer's tree, so the layer
// must have loaded its screen first; most nodes that are not found stay null and are skipped where
// they are used.
bool BattleViewController::init(BattleLayer *l) {
    layer = l;
    if (!layer) return false;
    platform::Node *root = layer;
    mskillBtn = QuilUtils::seekChildByName(root, "mskillBtn");
    monster = QuilUtils::seekChildByName(root, "monster");
    panel = QuilUtils::seekChildByName(root, "Panel_1");
    monsterRing = platform::ui::ProgressTimer::create("difangcd.png");
    monsterRing->setAnchorPoint({0.5f, 0.5f});
    monsterRing->setPosition(56.5f, 57);
    monsterRing->setPercentage(0);
    monsterRing->setName("monsterRing");
    // As a child of the button, the ring takes its position in the button's own coordinates and
    // moves with it.
    if (mskillBtn) mskillBtn->addChild(monsterRing);

    layer->setBreadFunc([this] { onTouchBreadBtn(); });
    layer->setAutoFunc([this] { onPressedAutoBtn(); });

    auto widget = [root](const char *name) {
        return QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(root, name);
    };
    textManager = BattleTextManager::create();
    textManager->setTargetAndModel(widget("lifeDecreaseFlag"), widget("playermiss"), widget("lifeRecoverFlag"),
                                   widget("monsterDecrease"), widget("monstermiss"));
    // At 100 the labels lie over the flights (90), the popups (60) and the spoils (10).
    layer->addChild(textManager, 100, "battleTexts");

    // The nodes that shake together when the monster is hit. The order matters, because shake
    // derives each node's action tag from its place here.
    monsterSide = {QuilUtils::seekChildByName(root, "monstername"), QuilUtils::seekChildByName(root, "monsterlife"),
                   QuilUtils::seekChildByName(root, "monsterLifeBar"), monster};
    // The team has only three nodes, so the last place is null and gets skipped. Place 1, the life
    // text, also marks where the blood bursts in playPlayerHurt.
    teamSide = {QuilUtils::seekChildByName(root, "Text_6"), QuilUtils::seekChildByName(root, "ourLife"),
                QuilUtils::seekChildByName(root, "ourLifeBar"), nullptr};
    return true;
}

void BattleViewController::setSkillButtnFunc(std::function<void(int)> f) {
    for (const auto &button : layer->getSkillButtons())
        button->setAction(f);
}

void BattleViewController::setSkillBtnTouch(bool on) {
    for (const auto &button : layer->getSkillButtons())
        button->setTouchResponse(on);
}

void BattleViewController::setParticles(platform::Node *monsterHeal, platform::Node *teamHeal) {
    textManager->setParticles(monsterHeal, teamHeal);
}

void BattleViewController::playMonsterCD(float seconds) {
    // Ends a cool-down still running, so that two actions never drive the same percentage. The tag
    // equals one used by the shakes, but on a different node, and tags are looked up per node.
    monsterRing->stopActionByTag(MONSTER_CD_TAG);
    auto ring = ProgressTimerAction::create(seconds, 0, 100);
    ring->setTag(MONSTER_CD_TAG);
    monsterRing->runAction(ring);
}

void BattleViewController::playSkillCD(int i, float seconds) {
    const auto &buttons = layer->getSkillButtons();
    // Heroes count from 1 and the vector from 0: hero 3 is buttons[2], and index 0 or one past the
    // last button is ignored.
    if (i < 1 || i > static_cast<int>(buttons.size())) return;
    buttons[static_cast<std::size_t>(i - 1)]->runCDAction(seconds);
}

void BattleViewController::burst(const char *file, platform::Vec2 at, bool bloody) {
    auto particle = platform::ui::ParticleSystem::create(file);
    if (!particle) return;
    // Blood overrides the speed from the particle file: 300 with a variance of 100, so roughly 200
    // to 400.
    if (bloody) {
        particle->setSpeed(300);
        particle->setSpeedVar(100);
    }
    particle->setPosition(at);
    // Nothing here keeps a reference to the burst, so it has to remove itself when it ends.
    particle->setAutoRemoveOnFinish(true);
    layer->addChild(particle, kFlightZ);
}

// Starts the monster's attack but does not resolve it. Nothing happens without a monster, during
// its attack pause, or without mskillBtn, which gives the flight its starting point.
void BattleViewController::playMonsterAttack() {
    Monster *foe = controller ? controller->getMonster() : nullptr;
    if (!foe || foe->getAttackPause() || !mskillBtn) return;
    sound(data::sound::ENEMY_ATTACK);
    // The panel's position is added to turn a place inside the panel into one on the layer, where
    // the flight is added.
    const platform::Vec2 start = mskillBtn->getPosition() + (panel ? panel->getPosition() : platform::Vec2{});
    platform::Node *ourLife = QuilUtils::seekChildByName(layer, "ourLife");
    // Aims one text width to the left of the life text's position: at x 500 with a width of 120,
    // the flight ends at x 380. The fixed point serves when the text is not found.
    const platform::Vec2 end =
        ourLife ? platform::Vec2{ourLife->getPositionX() - ourLife->getContentSize().width, ourLife->getPositionY()}
                : platform::Vec2{480, 470};
    if (auto flight = platform::ui::ParticleSystem::create("difanggongji.plist")) {
        flight->setRotation(180.0f - QuilUtils::getAngleTwoPoint(start, end));
        flight->setPosition(start);
        layer->addChild(flight, kFlightZ);
        flight->runAction(
            platform::Sequence::create(platform::MoveTo::create(kFlight, end), platform::RemoveSelf::create()));
    }
    // The delay runs on this node and not on the particle, so the attack is still resolved when
    // the particle could not be created. Using the same kFlight as the move makes the impact
    // coincide with the arrival.
    runAction(platform::Sequence::create(platform::DelayTime::create(kFlight), platform::CallFunc::create([this, end] {
                                             burst("direnzhakai.plist", end, false);
                                             sound(data::sound::HIT);
                                             // A monster that fell while this flight was under way does nothing on
                                             // arrival (Monster::attack).
                                             if (controller) controller->getMonster()->attack();
                                         })));
}

// Does not check i itself: both playPlayerAttack versions make sure it lies between 1 and the
// number of buttons and that the hero can attack.
void BattleViewController::flyHeroAttack(int i) {
    const auto &buttons = layer->getSkillButtons();
    sound(data::sound::HERO_ATTACK);
    const platform::Vec2 start = buttons[static_cast<std::size_t>(i - 1)]->getPosition();
    const platform::Vec2 end = (monster ? monster->getPosition() : platform::Vec2{480, 860}) +
                               (panel ? panel->getPosition() : platform::Vec2{});
    if (auto flight = platform::ui::ParticleSystem::create("wofanggongji.plist")) {
        flight->setRotation(360.0f - QuilUtils::getAngleTwoPoint(start, end));
        flight->setPosition(start);
        layer->addChild(flight, kFlightZ);
        flight->runAction(
            platform::Sequence::create(platform::MoveTo::create(kFlight, end), platform::RemoveSelf::create()));
    }
    runAction(
        platform::Sequence::create(platform::DelayTime::create(kFlight), platform::CallFunc::create([this, i, end] {
                                       burst("wofangzhakai.plist", end, false);
                                       sound(data::sound::HIT);
                                       // The damage belongs to the arrival, not the press, so the
                                       // hero's attack is resolved kFlight seconds after launch.
                                       // The controller is read again here, at that later moment.
                                       if (controller) controller->getPlayer()->attack(i);
                                   })));
}

// Nothing flies before the fight has begun, whether a hero button or the auto switch asks.
void BattleViewController::playPlayerAttack(int i) {
    Player *team = controller && controller->hasBegun() ? controller->getPlayer() : nullptr;
    if (!team || team->getAttackPause()) return;
    // The range is tested first, so isCanAttack is asked only about a hero that has a button.
    if (i <= 0 || i > static_cast<int>(layer->getSkillButtons().size()) || !team->isCanAttack(i)) return;
    flyHeroAttack(i);
}

// Launches every hero that can attack within one call, so their flights leave together and land
// together.
void BattleViewController::playPlayerAttack() {
    Player *team = controller && controller->hasBegun() ? controller->getPlayer() : nullptr;
    if (!team || team->getAttackPause()) return;
    const int count = static_cast<int>(layer->getSkillButtons().size());
    for (int i = 1; i <= count; ++i)
        if (team->isCanAttack(i)) flyHeroAttack(i);
}

// Moves each node around a small square: left, up, right and down by 10, back to its start after
// 0.4 s. Tags run from firstTag upwards, 301 to 304 for the monster's side and 305 to 307 for the
// team's.
void BattleViewController::shake(const std::array<platform::Node *, 4> &nodes, int firstTag,
                                 std::optional<std::array<platform::Vec2, 4>> &homes) {
    // Resting places are recorded on the first shake only, while the nodes are still at rest.
    // Recording them on each shake could take a displaced position for home.
    if (!homes) {
        homes.emplace();
        for (std::size_t k = 0; k < nodes.size(); ++k)
            if (nodes[k]) (*homes)[k] = nodes[k]->getPosition();
    }
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        platform::Node *node = nodes[k];
        if (!node) continue;
        const int tag = firstTag + static_cast<int>(k);
        // A shake that starts over an unfinished one starts from the resting place.
        node->stopActionByTag(tag);
        // The moves are relative, so the start must be exact. A hit 0.15 s into a shake finds the
        // node 10 left and 5 up, and without this reset it would stay that far off.
        node->setPosition((*homes)[k]);
        auto moves = platform::Sequence::create(
            platform::MoveBy::create(0.1f, {-10, 0}), platform::MoveBy::create(0.1f, {0, 10}),
            platform::MoveBy::create(0.1f, {10, 0}), platform::MoveBy::create(0.1f, {0, -10}));
        moves->setTag(tag);
        node->runAction(moves);
    }
}

// Ends the shakes of both sides. Stopping an action leaves its node wherever it was, so each one
// is also put back; a side that never shook has no homes and is not moved.
void BattleViewController::stopShakes() {
    auto settle = [](const std::array<platform::Node *, 4> &nodes, int firstTag,
                     const std::optional<std::array<platform::Vec2, 4>> &homes) {
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            if (!nodes[k]) continue;
            nodes[k]->stopActionByTag(firstTag + static_cast<int>(k));
            if (homes) nodes[k]->setPosition((*homes)[k]);
        }
    };
    settle(monsterSide, 301, monsterHomes);
    settle(teamSide, 305, teamHomes);
}

void BattleViewController::playMonsterHurt(float amount) {
    runAction(platform::Sequence::create(platform::DelayTime::create(0.1f),
                                         platform::CallFunc::create([] { sound(data::sound::ENEMY_HURT); })));
    // The text manager prints the value as given, so the sign is turned here: a hit of 12 arrives
    // as -12.
    textManager->addMonsterHurt(-amount);
    shake(monsterSide, 301, monsterHomes);
    phoneVibrate();
    if (monster)
        burst("blood1.plist", monster->getPosition() + (panel ? panel->getPosition() : platform::Vec2{}), true);
}

void BattleViewController::playPlayerHurt(float amount) {
    runAction(platform::Sequence::create(platform::DelayTime::create(0.1f),
                                         platform::CallFunc::create([] { sound(data::sound::HERO_HURT); })));
    textManager->addPlayerHurt(-amount);
    shake(teamSide, 305, teamHomes);
    phoneVibrate();
    if (teamSide[1]) burst("blood1.plist", teamSide[1]->getPosition(), true);
}

void BattleViewController::playPlayerHeal(float amount) { textManager->addPlayerHeal(amount); }
void BattleViewController::playMonsterMiss() { textManager->addMonsterMiss(); }
void BattleViewController::playPlayerMiss() { textManager->addPlayerMiss(); }

// Freezes the actions of the monster, its button and the ring, so the cool-down ring stands still
// and later goes on from the same point. The timer runs on this node because a paused node would
// not advance its own actions and could never wake itself.
void BattleViewController::playMonsterStun(float seconds) {
    if (monster) monster->pause();
    if (mskillBtn) mskillBtn->pause();
    monsterRing->pause();
    runAction(platform::Sequence::create(platform::DelayTime::create(seconds), platform::CallFunc::create([this] {
                                             if (monster) monster->resume();
                                             if (mskillBtn) mskillBtn->resume();
                                             monsterRing->resume();
                                         })));
}

void BattleViewController::setMonsterHP(float current, float maximum) {
    platform::Node *root = layer;
    if (auto *text = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(root, "monsterlife"))
        text->setString(QuilUtils::autoKeepToString(current) + "/" + QuilUtils::autoKeepToString(maximum));
    // A maximum of zero shows an empty bar instead of dividing by zero; 30 of 120 gives 25
    // percent.
    if (auto *bar = QuilUtils::seekChildByNameWithRetType<platform::ui::LoadingBar>(root, "monsterLifeBar"))
        bar->setPercent(maximum > 0 ? current / maximum * 100 : 0);
}

// A loss shows at once, while a gain fills the bar over half a second. Which one applies depends
// on what the bar shows now, not on the previous life value.
void BattleViewController::setPlayerHP(float current, float maximum) {
    platform::Node *root = layer;
    if (auto *text = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(root, "ourLife"))
        text->setString(QuilUtils::autoKeepToString(current) + "/" + QuilUtils::autoKeepToString(maximum));
    auto *bar = QuilUtils::seekChildByNameWithRetType<platform::ui::LoadingBar>(root, "ourLifeBar");
    if (!bar) return;
    // A fill still in progress would go on overwriting the percentage set below.
    bar->stopAllActions();
    const float target = maximum > 0 ? current / maximum * 100 : 0;
    // Turns the shown percentage back into life: a bar at 40 percent of 200 stands for 80, so a
    // current value of 120 fills it up to 60 percent, while 70 drops it straight to 35.
    if (current > bar->getPercent() / 100 * maximum)
        bar->runAction(LoadingAction::create(0.5f, bar->getPercent(), target));
    else
        bar->setPercent(target);
}

void BattleViewController::playMonsterLost() {
    sound(data::sound::ENEMY_DIES);
    if (mskillBtn) mskillBtn->stopAllActions();
    // Stopping the button's actions does not reach its children, so the ring is stopped
    // separately.
    monsterRing->stopAllActions();
    stopShakes();
}

void BattleViewController::showResult(int textId) {
    auto *flag = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(layer, "resultFlag");
    // Without the label the plate stays hidden too, so no empty plate is shown.
    if (!flag) return;
    flag->setString(data::Lang::getInstance()->getWord(textId));
    flag->setVisible(true);
    if (platform::Node *plate = QuilUtils::seekChildByName(layer, "resultBack")) plate->setVisible(true);
}

void BattleViewController::playPlayerWin() { showResult(data::text::VICTORY); }

void BattleViewController::playPlayerLost() { sound(data::sound::HERO_DIES); }

// The result is worded from the player's side, so a win for the monster reads as defeat.
void BattleViewController::playMonsterWin() { showResult(data::text::DEFEAT); }

void BattleViewController::showSpoils(const platform::NodePtr &spoils) {
    // The floating numbers sit above the screen's popups; the fight is over, so they go.
    textManager->setVisible(false);
    layer->addChild(spoils, 10, "settlement");
}

void BattleViewController::showPopup(const platform::NodePtr &popup, const std::string &name) {
    // At 60 the popup covers the spoils screen at 10, yet stays under the flights at 90. A null
    // popup adds nothing.
    if (popup) layer->addChild(popup, 60, name);
}

void BattleViewController::onTouchBreadBtn() {
    // The layer's button can call this before setController has run; the press is then ignored.
    if (controller) controller->onTouchBreadBtn();
}

void BattleViewController::onPressedAutoBtn() {
    if (controller) controller->onPressedAutoBattleBtn();
}
