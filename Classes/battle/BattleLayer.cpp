// Builds the battle screen and serves its two controls: the auto-battle switch and the ration button.
#include "Classes/battle/BattleLayer.h"

#include "Classes/battle/BattleController.h"
#include "Classes/battle/BattleViewController.h"
#include "Classes/battle/Monster.h"
#include "Classes/battle/Player.h"
#include "Classes/battle/SkillCaption.h"
#include "Classes/data/Achievement.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/shell/DoubleClickExit.h"
#include "Classes/shell/PressAndHold.h"
#include "Classes/shell/ProgressTimerAction.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TouchEffect.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ProgressTimer.h"
#include "platform/ui/Text.h"

namespace {

// Turns the loaded layout and the expedition's party into a battle screen, then hands the fight to
// two child objects: a view controller that plays it and a battle controller that runs it. Setup
// order matters: hero buttons are cloned from a widget of the layout, controls move onto the layer
// before the heal effects are placed, and the controller needs the view. The ration button and the
// auto switch also release the pauses that the tutorial puts on both sides. When the expedition
// announces another monster, the screen opens the next battle with the same exits.
constexpr int kRationCounter = 110505;
constexpr int kSlots = 6;
// How long a finger stays on a hero button before the button shows its whole skill instead of attacking.
constexpr float kSkillTipHold = 0.5f;
// Over the floating numbers, under the tutorial.
constexpr int kSkillTipZ = 120;
constexpr int kResultZ = 8;
const platform::Vec2 kAway{-1280, -1280};

platform::Node *seek(platform::Node *root, const char *name) { return QuilUtils::seekChildByName(root, name); }

void setText(platform::Node *node, const std::string &text) {
    if (auto *label = dynamic_cast<platform::ui::Text *>(node)) label->setString(text);
}

platform::ui::WidgetPtr widgetOf(platform::Node *node) {
    return node ? std::dynamic_pointer_cast<platform::ui::Widget>(node->self()) : nullptr;
}

// Moves a widget out of its panel onto the layer, keeping where it shows.
void lift(platform::Node *node, platform::Node *layer, int z) {
    if (!node || !node->getParent()) return;
    // Holds the node between its two parents; without this reference, leaving the old one could
    // destroy it.
    platform::NodePtr keep = node->self();
    const platform::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
    node->removeFromParent(false);
    node->setPosition(layer->convertToNodeSpace(world));
    layer->addChild(keep, z);
}

std::shared_ptr<platform::ui::ProgressTimer> ring(const char *name) {
    auto timer = platform::ui::ProgressTimer::create("zidongzhandou.png");
    timer->setAnchorPoint({0.5f, 0.5f});
    timer->setPosition(56.5f, 57);
    timer->setPercentage(0);
    timer->setName(name);
    return timer;
}

} // namespace

// ---- SkillButton ----

std::shared_ptr<BattleLayer::SkillButton> BattleLayer::SkillButton::create(const platform::Variant &row,
                                                                           BattleLayer *layer) {
    auto button = std::make_shared<SkillButton>();
    return button->init(row, layer) ? button : nullptr;
}

bool BattleLayer::SkillButton::init(const platform::Variant &r, BattleLayer *l) {
    row = r;
    layer = l;
    platform::ui::Widget *model = layer ? layer->getSkillTemplate() : nullptr;
    if (!model) return false;
    // The button is a clone, so the template must stay alive in the layer after it leaves the
    // layout.
    button = model->cloneAs<platform::ui::Widget>();
    if (!button) return false;
    button->setPosition(0, 0);
    button->setTouchEnabled(false);
    addChild(button);
    setContentSize(button->getContentSize());
    // The leading colons are needed: inside the class, ring is the member, which hides the helper
    // of the same name.
    ring = ::ring("cdRing");
    ring->setVisible(false);
    button->addChild(ring, 5);
    skillText = seek(button.get(), "SkillText");
    setText(skillText, skill_caption::shortName(row));
    setText(seek(button.get(), "heroName"), row.get("name").asString());
    area = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(button.get(), "skillBtnArea");
    if (area) {
        // Invisible but still touchable: the area serves just as the place to press.
        area->setOpacity(0);
        // The press plays its own click, and only when it launches something.
        PressAndHold::attach(area, {kSkillTipHold, nullptr, nullptr, false, false},
                             {nullptr, [this] { layer->showSkillTip(skill_caption::fullText(row)); },
                              [this](bool held) {
                                  // The same release ends both gestures: after a hold of half a
                                  // second or more it merely closes the tip, while a shorter one
                                  // counts as an attack press.
                                  layer->hideSkillTip();
                                  if (!held) onPress();
                              },
                              [this] { layer->hideSkillTip(); }});
    }
    return true;
}

void BattleLayer::SkillButton::onPress() {
    // In auto mode the heroes attack on their own, and a button still cooling down ignores the
    // press.
    if (data::User::getInstance()->isAutoBattle() || !ready) return;
    // In the wait before the fight begins a press does nothing, and the button stays ready for the start.
    BattleController *controller = layer->getController();
    if (!controller || !controller->hasBegun()) return;
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
    if (!action) return;
    // Cleared before the action runs, so a second press cannot launch the same attack again; CDEnd
    // sets it back once the cooldown is over.
    ready = false;
    action(index);
}

void BattleLayer::SkillButton::runCDAction(float seconds) {
    ring->setVisible(true);
    // An unfinished earlier run would otherwise reach its own CDEnd and release the button before
    // the new cooldown is over.
    ring->stopAllActions();
    // With seconds at 3 the ring fills from 0 to 100 in three seconds, and then CDEnd makes the
    // button ready.
    ring->runAction(platform::Sequence::create(ProgressTimerAction::create(seconds, 0, 100),
                                               platform::CallFunc::create([this] { CDEnd(); })));
}

void BattleLayer::SkillButton::CDEnd() {
    ready = true;
    if (skillText) skillText->setOpacity(255);
    ring->setVisible(false);
    if (area) area->setTouchEnabled(true);
}

void BattleLayer::SkillButton::setTouchResponse(bool on) {
    // Switches touch alone; ready is left as it is, so onPress can still turn a press down.
    if (area) area->setTouchEnabled(on);
}

// ---- BattleLayer ----

std::shared_ptr<BattleLayer> BattleLayer::create(const platform::VariantMap &params, BattleExits exits) {
    auto layer = std::make_shared<BattleLayer>();
    return layer->init(params, std::move(exits)) ? layer : nullptr;
}

BattleLayer::~BattleLayer() = default;

bool BattleLayer::init(const platform::VariantMap &p, BattleExits e) {
    params = p;
    exits = std::move(e);
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    platform::Node *loaded = screenkit::addWindowLayout(this, "encounter.csb");
    if (!loaded) return false;
    root = loaded->self();

    // Half the height beyond 1280: a window of 1480 moves the picture and the mask down by 100,
    // while one of 1136 gives -72 and moves them up by 72.
    const float drop = (window.height - 1280) * 0.5f;
    if (auto *picture = dynamic_cast<platform::ui::ImageView *>(seek(root.get(), "monster"))) {
        const std::string img = platform::lookup(params, "img").asString();
        if (!img.empty()) picture->loadTexture(img);
        picture->setPositionY(picture->getPositionY() - drop);
    }
    if (platform::Node *mask = seek(root.get(), "mask")) mask->setPositionY(mask->getPositionY() - drop);
    if (auto *name = dynamic_cast<platform::ui::Text *>(seek(root.get(), "monstername")))
        name->setString(platform::lookup(params, "name").asString());
    if (auto *summary = dynamic_cast<platform::ui::Text *>(seek(root.get(), "monsterDes")))
        summary->setString(platform::lookup(params, "summary").asString());

    buildSkillButtons();
    // Has to run before setUpParticles: it moves the team's life bar onto the layer, and the
    // sparkles placed there use the bar's position in the layer's coordinates.
    setUpControls();
    setUpParticles();
    setUpOverlays();

    data::Crusade *crusade = data::Crusade::getInstance();
    addEventPool(crusade->addListener(data::Crusade::ENCOUNTER,
                                      [this](const platform::Variant &monster) {
                                          // Copied, because the next fight opens 0.3 s later, when
                                          // the announced value may be gone. The exits go along,
                                          // so that battle can leave in the same ways.
                                          const platform::VariantMap next = monster.asMap();
                                          runAction(platform::Sequence::create(platform::DelayTime::create(0.3f),
                                                                               platform::CallFunc::create([this, next] {
                                                                                   Navigator::toBattle(next, exits);
                                                                               })));
                                      }),
                 crusade);
    addChild(TouchEffect::create(), 155);
    addChild(DoubleClickExit::create());

    // Made before the battle controller, which takes a plain pointer to it; the link back follows
    // once both exist.
    viewController = BattleViewController::create(this);
    if (!viewController) return false;
    addChild(viewController);
    // Handed over while the effects still stand at the ends of the bars; the two lines below then
    // park them off screen. The other way round, the view would find them at kAway.
    viewController->setParticles(monsterHeal.get(), teamHeal.get());
    if (monsterHeal) monsterHeal->setPosition(kAway);
    if (teamHeal) teamHeal->setPosition(kAway);

    controller = BattleController::create(params, viewController.get(), exits);
    if (!controller) return false;
    addChild(controller);
    viewController->setController(controller.get());

    // The tutorial's battle lessons point at these and hold the battle in the controller's pauses.
    const platform::ui::WidgetPtr bread = widgetOf(breadBtn), autoSwitch = widgetOf(autoBtn);
    tutorial::Anchors &guide = tutorial::attach(
        this, tutorial::BATTLE, {{tutorial::BREAD_BUTTON, bread}, {tutorial::AUTO_BATTLE, autoSwitch}}, 10000);
    std::vector<tutorial::SkillAnchor> skills;
    for (const auto &b : skillButtons) {
        guide.anchor(b->getIndex(), widgetOf(b->getArea()));
        SkillButton *button = b.get();
        platform::Node *target = button->getArea() ? static_cast<platform::Node *>(button->getArea()) : button;
        skills.push_back({button->getIndex(), b, target, [button](bool on) { button->setTouchResponse(on); }});
    }
    guide.setSpot(tutorial::Spot::BreadText, breadBtn ? seek(breadBtn, "breadText") : nullptr);
    guide.setSpot(tutorial::Spot::Monster, controller->getMonster());
    guide.setSpot(tutorial::Spot::Hero, controller->getPlayer());
    guide.setSkills(std::move(skills));
    return true;
}

platform::Vec2 BattleLayer::slotOf(int index) const {
    if (slots.empty()) return {};
    // A party holds at most six heroes; any further one shares the last place.
    const int k = std::min(std::max(index, 1), static_cast<int>(slots.size()));
    // Index 1 is slots[0]; 0 is raised to 1, and 8 is lowered to 6 and lands on slots[5].
    return slots[static_cast<std::size_t>(k - 1)];
}

void BattleLayer::buildSkillButtons() {
    platform::Node *model = seek(root.get(), "skillBtn");
    if (!model) return;
    // Keeps the template alive after it is taken out of the layout below; SkillButton::init clones
    // it.
    skillTemplate = std::dynamic_pointer_cast<platform::ui::Widget>(model->self());
    const float y = model->getPositionY();
    auto x = [this, model](const char *marker) {
        platform::Node *m = std::string(marker) == "skillBtn" ? model : seek(root.get(), marker);
        return m ? m->getPositionX() : model->getPositionX();
    };
    // Places are listed in the order heroes fill them: odd ones lie in the upper row, even ones
    // 152 below. The first hero stands at skillBtn2, the second in the column of skillBtn5. The
    // markers must be read here, since they are removed right after.
    slots = {{x("skillBtn2"), y},       {x("skillBtn5"), y - 152}, {x("skillBtn1"), y},
             {x("skillBtn4"), y - 152}, {x("skillBtn"), y},        {x("skillBtn3"), y - 152}};
    model->removeFromParent(false);
    for (const char *marker : {"skillBtn1", "skillBtn2", "skillBtn3", "skillBtn4", "skillBtn5"})
        if (platform::Node *m = seek(root.get(), marker)) m->removeFromParent();

    for (const platform::Variant &row : data::Crusade::getInstance()->getCarriage().asList()) {
        // A row yields as many buttons as its current value: rows with 2 and 1 give buttons 1, 2
        // and 3, and a row with 0 gives none.
        const int current = row.get("current").asInt();
        for (int i = 0; i < current; ++i) {
            if (static_cast<int>(skillButtons.size()) >= kSlots) return;
            auto button = SkillButton::create(row, this);
            if (!button) continue;
            // The size before the push plus one, so the indexes run from 1 without gaps even when
            // a button could not be made.
            button->setIndex(static_cast<int>(skillButtons.size()) + 1);
            button->setName("skillButton" + std::to_string(button->getIndex()));
            button->setPosition(slotOf(button->getIndex()));
            addChild(button, 2);
            skillButtons.push_back(button);
        }
    }
}

void BattleLayer::setUpControls() {
    autoBtn = QuilUtils::seekChildByNameWithRetType<platform::ui::CheckBox>(root.get(), "autoBtn");
    if (autoBtn) {
        // Set before the listener is attached, so restoring the stored choice cannot run
        // onAutoSelected with its click and its attack.
        autoBtn->setSelected(data::User::getInstance()->isAutoBattle());
        autoBtn->addEventListener([this](platform::ui::CheckBox *, platform::ui::CheckBoxEvent event) {
            onAutoSelected(event == platform::ui::CheckBoxEvent::Selected);
        });
    }
    breadBtn = QuilUtils::seekChildByNameWithRetType<platform::ui::Button>(root.get(), "breadBtn");
    if (breadBtn) {
        breadLoad = ring("breadLoad");
        breadLoad->setVisible(false);
        breadBtn->addChild(breadLoad, 5);
        breadBtn->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase == platform::ui::TouchPhase::Ended) onBreadTouched();
        });
    }
    refreshBread();
    // With no ration in the pack there is nothing to eat: the button is off from the start.
    if (breadBtn && data::Crusade::getInstance()->getPackageCurrent(data::Crusade::FOOD_IID) <= 0)
        breadBtn->setEnabled(false);

    for (const char *name : {"lifeDecreaseFlag", "lifeRecoverFlag", "playermiss"})
        if (platform::Node *n = seek(root.get(), name)) n->setVisible(false);
    // In drawing order: the team's life text over its bar.
    int z = 1;
    // z runs from 1 to 8 and is raised even for a name the layout lacks, so the others keep their
    // places in the order.
    for (const char *name : {"autoBtn", "Text_6", "ourLifeBar", "ourLife", "breadBtn", "lifeDecreaseFlag",
                             "lifeRecoverFlag", "playermiss"})
        lift(seek(root.get(), name), this, z++);
}

void BattleLayer::setUpParticles() {
    platform::Node *panel = seek(root.get(), "Panel_1");
    // Finds an end of a bar from its anchor: at x 300, width 200 and anchor 0.5 the right end is
    // 400 and the left 200; with anchor 0 they are 500 and 300.
    auto edge = [](platform::Node *bar, bool right) {
        const float w = bar->getContentSize().width, ax = bar->getAnchorPoint().x;
        return platform::Vec2{bar->getPositionX() + (right ? (1 - ax) * w : -ax * w), bar->getPositionY()};
    };
    // The heal sparkles sit at the end of each life bar: the monster's right end, the team's left end.
    platform::Node *monsterBar = seek(root.get(), "monsterLifeBar");
    if (panel && monsterBar) {
        monsterHeal = platform::ui::ParticleSystem::create("bloodadd.plist");
        if (monsterHeal) {
            monsterHeal->setName("monsterHeal");
            monsterHeal->setPosition(edge(monsterBar, true));
            panel->addChild(monsterHeal, 5);
        }
    }
    platform::Node *teamBar = seek(this, "ourLifeBar");
    if (teamBar) {
        teamHeal = platform::ui::ParticleSystem::create("bloodadd.plist");
        if (teamHeal) {
            teamHeal->setName("teamHeal");
            teamHeal->setPosition(edge(teamBar, false));
            addChild(teamHeal, 5);
        }
    }
}

void BattleLayer::setUpOverlays() {
    skillTip = seek(root.get(), "skillTip");
    lift(skillTip, this, kSkillTipZ);
    hideSkillTip();
    // The result and its plate go over the hero buttons and under the spoils screen (z-order 10).
    lift(seek(root.get(), "resultBack"), this, kResultZ);
    lift(seek(root.get(), "resultFlag"), this, kResultZ + 1);
}

void BattleLayer::showSkillTip(const std::string &text) {
    if (!skillTip) return;
    setText(seek(skillTip, "skillTipText"), text);
    skillTip->setVisible(true);
}

void BattleLayer::hideSkillTip() {
    if (skillTip) skillTip->setVisible(false);
}

void BattleLayer::refreshBread() {
    if (auto *num = dynamic_cast<platform::ui::Text *>(seek(root.get(), "breadNum")))
        num->setString(std::to_string(data::Crusade::getInstance()->getPackageCurrent(data::Crusade::FOOD_IID)));
}

void BattleLayer::setAutoBattle(bool on) {
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
    data::User::getInstance()->setAutoBattle(on);
}

void BattleLayer::onAutoSelected(bool on) {
    // Switching off does not recall an attack under way: it stores the choice, and the controller
    // launches no further ones once it next checks it.
    if (!on) {
        setAutoBattle(false);
        return;
    }
    setAutoBattle(true);
    if (autoFunc) autoFunc();
    if (controller) {
        // A lesson may have frozen both sides; without this the attack below would start in a
        // paused battle.
        controller->getMonster()->setAttackPause(false);
        controller->getPlayer()->setAttackPause(false);
    }
    // Started here because heroes whose cooldown has already ended would get no further
    // onPlayerCDEnd to launch them.
    if (viewController) viewController->playPlayerAttack();
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::AUTO_BATTLE);
}

void BattleLayer::onBreadTouched() {
    if (!breadBtn || !breadBtn->isEnabled()) return;
    if (controller) {
        // Releases the pause that BattleController::onPlayerHurt sets for the ration lesson.
        controller->getMonster()->setAttackPause(false);
        controller->getPlayer()->setAttackPause(false);
    }
    // Checked before updateGuidInfo, which may move the lesson on. While the lesson is open,
    // eating also restores the auto-battle that the lesson turned off, ticks the switch to match,
    // and lets hero 1 attack.
    if (!data::Guid::getInstance()->getGuideTaskFinishState(data::lesson::BATTLE_BREAD)) {
        data::User::getInstance()->setAutoBattle(true);
        if (autoBtn) autoBtn->setSelected(true);
        if (controller) controller->getPlayer()->attack(1);
    }
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::BREAD);
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);

    // One ration at a time: the button takes no touch until the ring has filled, two seconds
    // later.
    breadBtn->setTouchEnabled(false);
    if (breadLoad) {
        breadLoad->setVisible(true);
        breadLoad->stopAllActions();
        platform::ui::Button *button = breadBtn;
        breadLoad->runAction(platform::Sequence::create(ProgressTimerAction::create(2.0f, 0, 100),
                                                        platform::CallFunc::create([this, button] {
                                                            breadLoad->setVisible(false);
                                                            button->setTouchEnabled(true);
                                                            if (platform::Node *text = seek(button, "breadText"))
                                                                text->setOpacity(255);
                                                        })));
    }
    // Runs before the count is refreshed, so the number and the empty check below see what this
    // call left in the pack.
    if (breadFunc) breadFunc();

    refreshBread();
    data::Achievement::getInstance()->count(kRationCounter, 1);
    data::Task::getInstance()->eatCheck();
    // The end of the ring turns touch back on, not the enabled state, so after the last ration
    // onBreadTouched still stops at its isEnabled check.
    if (data::Crusade::getInstance()->getPackageCurrent(data::Crusade::FOOD_IID) <= 0) breadBtn->setEnabled(false);
}

void BattleLayer::removeSelf() { removeFromParent(); }

void BattleLayer::updateProperty() { refreshBread(); }

void BattleLayer::onExit() {
    // Drops the ENCOUNTER listener, which captures this, so that the expedition does not call a
    // screen that has left.
    clearEventPool();
    platform::Layer::onExit();
}
