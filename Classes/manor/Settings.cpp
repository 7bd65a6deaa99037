// The settings page. The reset itself is recoveryRun(); the popup only hands it to the main-thread queue, since
// it destroys the popup whose button asked for it.
#include "Classes/manor/Settings.h"

#include "Classes/data/Localized.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/User.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/Recovery.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Navigator.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/tasks/MainQueue.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Marks the delayed removal among the page's actions, so that removeSelf() can tell that one is
// already waiting.
constexpr int REMOVE_TAG = 0x5e7;
using screenkit::setText;

// The language each choice button of the page stands for.
struct LanguageButton {
    // Name of the button in the layout; the same name with "Plate" added is the picture behind it.
    const char *name;
    // The code handed to User::setLanguage() and compared with the current language.
    const char *language;
};
constexpr LanguageButton LANGUAGE_BUTTONS[] = {{"languageZhBtn", "zh-cn"}, {"languageEnBtn", "en-us"}};

// Every screen made so far says its texts in the language before: the manor and its overlays are made again,
// with this page open on top as the player left it.
void redrawInNewLanguage() { Navigator::remakeManor(Manor::SETTINGS); }

} // namespace

// ---- the page

std::shared_ptr<Settings> Settings::create() {
    auto layer = std::make_shared<Settings>();
    layer->init();
    return layer;
}

// Builds the page once. The rows are filled before setUpSlider() runs, because that call draws the
// stored volume at once through the widgets found here.
void Settings::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    addChild(BlackMask::createBackdrop());

    platform::NodePtr loaded = screenkit::loadWindowLayout("settings.csb");
    platform::Node *found = loaded ? QuilUtils::seekChildByName(loaded.get(), "panel") : nullptr;
    auto panel = found ? std::dynamic_pointer_cast<platform::ui::Widget>(found->self()) : nullptr;
    // Without the panel the page is left with its backdrop only, and the slider rows keep their
    // null pointers.
    if (!panel) return;
    // The panel moves from the loaded root to this page. The local shared pointer holds it while
    // it has no parent; the root itself is let go when init() ends.
    panel->removeFromParent(false);
    addChild(panel);
    panel->setContentSize(window);
    panel->doLayout();

    panel->setTouchEnabled(true);
    // The distance is signed and must exceed 320 points: from x 100, an end at 430 goes back,
    // while 420 or any move to the left does nothing.
    panel->addTouchEventListener([this](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
        if (phase != platform::ui::TouchPhase::Ended) return;
        // A swipe to the right of more than a third of the design width goes back.
        if (sender->getTouchEndPosition().x - sender->getTouchBeganPosition().x > 960.0f / 3) backReal();
    });

    setText(QuilUtils::seekChildByName(panel.get(), "version"), VERSION);
    wireBack(panel.get());
    wireLanguages(panel.get());

    if (auto *reset = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel.get(), "recoverBtnArea")) {
        reset->setTouchEnabled(true);
        reset->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            // The popup is added under this name, so a further tap while it is open does not stack
            // a second one.
            if (getChildByName("recoverAsk")) return;
            // Over the board too: the whole page is dimmed under the question.
            addChild(RecoverAsk::create(), Notice::BOARD_Z_ORDER + 1, "recoverAsk");
        });
    }

    data::User *user = data::User::getInstance();
    // The label starts as null because it is searched for under the slider, which this line has
    // yet to find. The flag at the end picks the music volume; the effects row passes false.
    musicRow = {QuilUtils::seekChildByNameWithRetType<platform::ui::Slider>(panel.get(), "musicSlider"), nullptr,
                QuilUtils::seekChildByName(panel.get(), "musicPercent"),
                QuilUtils::seekChildByName(panel.get(), "musicImage"), true};
    musicRow.label = musicTxt = QuilUtils::seekChildByName(musicRow.slider, "musicTxt");
    effectRow = {QuilUtils::seekChildByNameWithRetType<platform::ui::Slider>(panel.get(), "effectSlider"), nullptr,
                 QuilUtils::seekChildByName(panel.get(), "effectpercent"),
                 QuilUtils::seekChildByName(panel.get(), "effectimage"), false};
    effectRow.label = effectTxt = QuilUtils::seekChildByName(effectRow.slider, "effectTxt");
    // The stored volumes go in last, when both the slider and the label that rides on it are
    // known.
    setUpSlider(musicRow, user->getBGM());
    setUpSlider(effectRow, user->getSE());

    // The height is cut to whole points: a window 1136 high gives 1136 * 75 / 128 = 665.
    // Multiplying before dividing keeps the integer division from losing more than that fraction.
    if (auto *sparkles = QuilUtils::seekChildByNameWithRetType<platform::ui::ParticleSystem>(panel.get(), "Particle_1"))
        sparkles->setPosVar({window.width * 0.5f, static_cast<float>(static_cast<int>(window.height) * 75 / 128)});
}

void Settings::wireBack(platform::Node *panel) {
    auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "backBtnArea");
    if (!back) return;
    screenkit::wireBackArea(back, [this] {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        backReal();
    });
}

// Lights the button of the current language and leaves the other one open to touch. This is worked
// out once, when the page is built; a change of language builds a new page instead of updating
// these buttons.
void Settings::wireLanguages(platform::Node *panel) {
    for (const LanguageButton &choice : LANGUAGE_BUTTONS) {
        auto *button = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, choice.name);
        if (!button) continue;
        // The language shown is lit; the other one is the button to press.
        const bool shown = data::currentLanguage() == choice.language;
        if (auto *plate = QuilUtils::seekChildByNameWithRetType<platform::ui::ImageView>(
                button, std::string(choice.name) + "Plate"))
            plate->loadTexture(shown ? "btn_gold_normal.png" : "btn_pill_normal.png");
        button->setTouchEnabled(!shown);
        const std::string language = choice.language;
        button->addTouchEventListener([this, language](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            // Once a change is accepted, further taps are ignored until the queued redraw replaces
            // the page, so only one redraw is posted.
            if (phase != platform::ui::TouchPhase::Ended || switching) return;
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            // When the language is not accepted, the flag stays false and the button can be tried
            // again.
            if (!data::User::getInstance()->setLanguage(language)) return;
            switching = true;
            // The redraw destroys this page, whose button asked for it.
            platform::MainQueue::post([] { redrawInNewLanguage(); });
        });
    }
}

// Connects one slider to its volume and shows the stored value. A slider missing from the layout
// leaves its row without effect.
void Settings::setUpSlider(VolumeRow &row, int stored) {
    if (!row.slider) return;
    // The listener keeps this pointer for as long as the slider can report, so the row must be a
    // member of the page and never a local copy.
    const VolumeRow *which = &row;
    row.slider->addEventListener([this, which](platform::ui::Slider *slider, platform::ui::SliderEvent event) {
        using platform::ui::SliderEvent;
        SoundManager *sound = SoundManager::getInstance();
        // Each change is heard and shown at once but not stored; storing waits until the thumb is
        // let go, so a drag does not save at every step.
        if (event == SliderEvent::PercentChanged) {
            const int p = slider->getPercent();
            if (which->music)
                sound->setBackgroundMusicVolume(p);
            else
                sound->setEffectsVolume(p);
            showVolume(*which, p);
        } else if (event == SliderEvent::SlideBallUp || event == SliderEvent::SlideBallCancel) {
            // A drag that was cancelled moved the volume all the same: keep what the player hears.
            sound->saveVolume();
        }
    });
    row.slider->setPercent(stored);
    // The percent is read back from the slider, so the text matches where the thumb really stands,
    // and the first display does not depend on the slider sending an event.
    showVolume(row, row.slider->getPercent());
}

// Places the label in step with the thumb: 40 percent on a slider 300 wide gives x = 120. The icon
// changes only at zero, so even 1 percent shows the sounding picture.
void Settings::showVolume(const VolumeRow &row, int percent) {
    if (row.label && row.slider)
        row.label->setPositionX(static_cast<float>(percent) / 100.0f * row.slider->getContentSize().width);
    setText(row.percent, std::to_string(percent) + "%");
    if (auto *icon = dynamic_cast<platform::ui::ImageView *>(row.icon))
        icon->loadTexture(percent > 0 ? "shenyinyou.png" : "yinyueguanbi.png");
}

// Asks the manor for its main layer and removes nothing itself; without a manor it does nothing.
void Settings::backReal() {
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::MAIN);
}

void Settings::removeSelf() {
    // A second call during the delay would queue another removal, so it stops here.
    if (getActionByTag(REMOVE_TAG)) return;
    auto removal = platform::Sequence::create(platform::DelayTime::create(0.2f), platform::RemoveSelf::create());
    removal->setTag(REMOVE_TAG);
    runAction(removal);
}

// Turns the manor's touch change off while the page is on stage; onExit() turns it on again, so
// the two must stay a pair.
void Settings::onEnter() {
    Layout::onEnter();
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->setTouchChangeEnable(false);
}

void Settings::onExit() {
    Layout::onExit();
    // The manor may already be gone when the page leaves the stage, so it is looked for before it
    // is fetched.
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->setTouchChangeEnable(true);
}

// ---- the confirmation popup

std::shared_ptr<Settings::RecoverAsk> Settings::RecoverAsk::create() {
    auto popup = std::make_shared<RecoverAsk>();
    popup->init();
    return popup;
}

void Settings::RecoverAsk::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    // The popup keeps its touches: nothing of the page below is pressed through it.
    setTouchEnabled(true);
    platform::NodePtr loaded = screenkit::loadWindowLayout("recoverAsk.csb");
    if (!loaded) return;
    addChild(loaded);

    if (auto *sure = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(loaded.get(), "sureBtn"))
        sure->addTouchEventListener([this](platform::ui::Widget *button, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended || confirmed) return;
            // Set before the reset is queued. Both buttons test it, so the reset is posted once
            // and the popup cannot be dismissed while the reset waits.
            confirmed = true;
            button->setTouchEnabled(false);
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            // The reset destroys this popup and everything around it: it runs from the main-thread queue.
            platform::MainQueue::post([] { recoveryRun(); });
        });
    if (auto *quit = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(loaded.get(), "quitBtn")) {
        // Makes the device's back key answer with this button, which leaves the save as it is.
        back_key::setButton(quit);
        quit->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended || confirmed) return;
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            // Removal may drop the last other reference to the popup while its own button's
            // listener is still running; this one keeps it alive until the listener returns.
            platform::NodePtr keep = self();
            removeFromParent();
        });
    }
}
