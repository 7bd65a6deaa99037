// The training popup. The heroes module trains in one change of the save (items, the hero trained from and
// the new hero together) and refuses without changing anything; the popup only shows what happened.
#include "Classes/shell/HeroFigures.h"
#include "Classes/manor/RecruitAsk.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/Role.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/HeroChoicePopup.h"
#include "Classes/manor/HeroLayer.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TrainingShortfall.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Director.h"

namespace {

// Builds a window-sized popup from a hero row and, on confirmation, asks data::Role to train the
// hero with that row's rid. create hands out the popup only if init found its panel; init fills
// the labels and wires two touch areas, one leading to sureAct and one to quitAct, and both of
// these end in close. The row is copied, so the labels, the training and the message all use the
// figures the popup was opened with. An owner has to be set before the player answers, because
// close reads it to decide which node leaves the scene.
std::string field(const platform::VariantMap &row, const char *key) { return platform::lookup(row, key).asString(); }

} // namespace

std::shared_ptr<RecruitAsk> RecruitAsk::create(const platform::VariantMap &heroRow) {
    auto popup = std::make_shared<RecruitAsk>();
    if (!popup->init(heroRow)) return nullptr;
    return popup;
}

bool RecruitAsk::init(const platform::VariantMap &heroRow) {
    hero = heroRow;
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    addChild(BlackMask::createDimmed());
    platform::NodePtr loaded = screenkit::loadWindowLayout("recruitAsk.csb");
    platform::ui::WidgetPtr panel = loaded ? screenkit::takeOut(loaded.get(), "Panel") : nullptr;
    // Without the panel there is nothing to answer, so init fails and create returns null; callers
    // have to check for it.
    if (!panel) return false;
    addChild(panel);
    doLayout();

    data::Lang *lang = data::Lang::getInstance();
    screenkit::setText(QuilUtils::seekChildByName(panel.get(), "askTitle"),
                       custom::formatText(lang->getWord(data::text::TRAIN_ONE), {field(hero, "name")}));
    screenkit::setText(QuilUtils::seekChildByName(panel.get(), "skillText"),
                       heroFigure(data::text::SKILL, field(hero, "skill")));
    const platform::Variant &effect = platform::lookup(hero, "effect");
    // asMap is called only after isMap has confirmed a map; a hero without one goes on with an
    // empty effect name.
    const std::string effectName = effect.isMap() ? platform::lookup(effect.asMap(), "name").asString() : "";
    screenkit::setText(QuilUtils::seekChildByName(panel.get(), "efficte"), QuilUtils::effectLine(effectName));
    std::string power = screenkit::figure(hero, "power");
    // A leading minus is cut so that only the size of the power is shown: "-15" becomes "15",
    // while "15" and an empty text stay as they are.
    if (!power.empty() && power[0] == '-') power.erase(0, 1);
    screenkit::setText(QuilUtils::seekChildByName(panel.get(), "attribute"),
                       heroFiguresLine(screenkit::figure(hero, "life"), power, screenkit::figure(hero, "speed")));

    const int rid = platform::lookup(hero, "rid").asInt();
    if (platform::Node *price = QuilUtils::seekChildByName(panel.get(), "price")) {
        // Only the basic hero shows its costs here; for every other rid the price node is hidden.
        if (rid != HeroLayer::BASIC_HERO)
            price->setVisible(false);
        else
            screenkit::setText(
                price, custom::formatText(lang->getWord(data::text::COSTS), {HeroChoicePopup::conditionText(rid)}));
    }

    auto wire = [this](const char *name, bool sure) -> platform::ui::WidgetPtr {
        platform::Node *found = QuilUtils::seekChildByName(this, name);
        auto area = found ? std::dynamic_pointer_cast<platform::ui::Widget>(found->self()) : nullptr;
        if (!area) return nullptr;
        area->setTouchEnabled(true);
        area->setSwallowTouches(false);
        area->addTouchEventListener([this, sure](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            // The area is switched off at the first finished tap, so a quick second tap cannot
            // start the action again while the popup is leaving.
            sender->setTouchEnabled(false);
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            if (sure)
                sureAct();
            else
                quitAct();
        });
        return area;
    };
    platform::ui::WidgetPtr sure = wire("sureBtnArea", true);
    platform::ui::WidgetPtr quit = wire("quitBtnArea", false);
    back_key::setButton(quit.get());
    tutorial::attach(this, tutorial::HERO_RECRUIT, {{SURE_GUIDE, sure}, {QUIT_GUIDE, quit}});
    return true;
}

void RecruitAsk::sureAct() {
    // One popup makes at most one training attempt. The flag is never cleared, so a refused
    // attempt uses it up too and the player has to open a new popup.
    if (answered) return;
    answered = true;
    const int rid = platform::lookup(hero, "rid").asInt();
    const data::Outcome trained = data::Role::getInstance()->train(rid);
    if (trained) {
        // Only a recruit made is the lesson's step; a refused one leaves the lesson where it is.
        data::Guid::getInstance()->updateGuidInfo(data::lesson_step::RECRUITED);
        SoundManager::getInstance()->playEffect(data::sound::FINISHED);
        Notice::getInstance()->postBoard(
            custom::formatText(data::Lang::getInstance()->getWord(data::text::TRAINED_ONE), {field(hero, "name")}));
        data::Guid::getInstance()->showGuid(data::lesson::RATIONS);
    } else {
        // Nothing was trained and nothing spent. A missing item is named; any other refusal (the hero to promote
        // is gone, the save refused the change) still gets a tip rather than a popup that closes in silence.
        SoundManager::getInstance()->playEffect(data::sound::LACKING);
        // The shortfall text is empty when no missing item explains the refusal, and then the
        // general failure text takes its place.
        std::string text = trainingShortfallText(trained.shortfall(), /*nameHero=*/false);
        if (text.empty()) text = data::Lang::getInstance()->getWord(data::text::TRAINING_FAILED);
        Notice::getInstance()->postTips(text, 1);
    }
    close();
}

void RecruitAsk::quitAct() { close(); }

void RecruitAsk::close() {
    // The removal below may drop the last other reference while this method, called from a child's
    // touch callback, is still running; keep holds the popup until close returns.
    platform::NodePtr keep = self();
    if (owner) {
        platform::NodePtr keepOwner = owner->self();
        // Removing the owner takes down the popup nested in it as well, so only one of the two
        // removals is needed.
        owner->removeFromParent();
    } else {
        removeFromParent();
    }
}
