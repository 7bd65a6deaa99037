// The sudden-event popup. Whether an event can still be answered is the task module's to say (it grants an
// event once); the popup answers at most once itself and tells a missing amount apart from an event that was
// already answered.
#include "Classes/manor/Sudden.h"

#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Director.h"
#include "platform/ui/TextBase.h"

namespace {

// Gives the map stored under a key, or an empty one when the value is missing or of another type,
// so lookups can be nested without checks. The empty map is static because a reference to it is
// returned.
const platform::VariantMap &mapOf(const platform::VariantMap &map, const char *key) {
    static const platform::VariantMap empty;
    const platform::Variant &value = platform::lookup(map, key);
    return value.isMap() ? value.asMap() : empty;
}

} // namespace

using screenkit::setText;

// Gives null when the task has no id or the layout cannot be loaded, so callers must check before
// adding the popup.
std::shared_ptr<Sudden> Sudden::create(const platform::VariantMap &taskMap) {
    auto popup = std::make_shared<Sudden>();
    if (!popup->init(taskMap)) return nullptr;
    return popup;
}

int Sudden::tid() const { return platform::lookup(task, "tid").asInt(); }

bool Sudden::init(const platform::VariantMap &taskMap) {
    // The popup keeps its own copy: tid() reads from it on the next line, and the answer needs it
    // long after the caller's map may be gone.
    task = taskMap;
    if (tid() == 0) return false;
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    addChild(BlackMask::createClear());
    layout = screenkit::loadWindowLayout("sudden.csb");
    if (!layout) return false;
    addChild(layout);

    platform::Node *panel = QuilUtils::seekChildByName(layout.get(), "panel");
    const platform::VariantMap &sudden = mapOf(task, "sudden");
    setText(QuilUtils::seekChildByName(panel, "cueText"), platform::lookup(sudden, "cue").asString());
    setText(QuilUtils::seekChildByName(panel, "messageText"), platform::lookup(sudden, "message").asString());

    platform::Node *confirm = QuilUtils::seekChildByName(panel, "confirm");
    platform::Node *cancel = QuilUtils::seekChildByName(panel, "cancel");
    // An event that names an item shows the amount and the name on the button, joined without a
    // space: 50 of "Wood" reads "50Wood". Otherwise the button carries the general word for
    // accepting.
    if (platform::lookup(sudden, "iid").asInt() != 0)
        setText(QuilUtils::seekChildByName(confirm, "text"),
                std::to_string(platform::lookup(sudden, "num").asInt64()) +
                    platform::lookup(mapOf(sudden, "item"), "name").asString());
    else
        setText(QuilUtils::seekChildByName(confirm, "text"), data::Lang::getInstance()->getWord(data::text::ACCEPT));

    if (platform::Node *rmb = QuilUtils::seekChildByName(panel, "rmb")) rmb->setVisible(false);
    // Only the horizontal position is taken over, so confirm lines up with cancel and keeps its
    // own height.
    if (confirm && cancel) confirm->setPositionX(cancel->getPositionX());
    if (platform::Node *tip = QuilUtils::seekChildByName(panel, "tipText")) tip->setVisible(false);

    // Both buttons share this wiring; accept decides which answer is given, and only the cancel
    // button is also bound to the back key.
    auto wire = [this](platform::Node *holder, bool accept) {
        auto *btn = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(holder, "btn");
        if (!btn) return;
        if (!accept) back_key::setButton(btn);
        btn->setTouchEnabled(true);
        btn->addTouchEventListener([this, accept](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            // Either answer ends in close(), which takes the popup off its parent while this
            // listener is still running, so it is held until the listener returns.
            platform::NodePtr keep = self();
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            if (accept)
                confirmExe();
            else
                cancelExe();
        });
    };
    wire(confirm, true);
    wire(cancel, false);
    // The tutorial leads a new player through the popup when it comes in the middle of a lesson.
    auto button = [](platform::Node *holder) {
        auto *btn = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(holder, "btn");
        return btn ? std::static_pointer_cast<platform::ui::Widget>(btn->self()) : platform::ui::WidgetPtr();
    };
    tutorial::attach(this, tutorial::SUDDEN,
                     {{tutorial::SUDDEN_CONFIRM, button(confirm)}, {tutorial::SUDDEN_CANCEL, button(cancel)}});
    return true;
}

// Gives the accepting answer and closes the popup whether or not the task module agrees. The flag
// is set before the module is called and is shared with cancelExe(), so one popup sends one answer
// at most.
void Sudden::confirmExe() {
    if (answered) return;
    answered = true;
    const int id = tid();
    data::Task *tasks = data::Task::getInstance();
    if (!tasks->suddenConfirm(id)) {
        // Refused for want of the named amount: say so. Refused because it was answered already: say nothing.
        const platform::Variant catalogue = tasks->getTaskByTID(id);
        // This refers into the catalogue variable above, which therefore has to stay in scope for
        // as long as the map is read.
        const platform::VariantMap &named = mapOf(catalogue.asMap(), "sudden");
        const int iid = platform::lookup(named, "iid").asInt();
        // With 50 needed, an owner of 30 gets the tip. An owner of 60 was refused for another
        // reason and sees nothing, as does an event that names no item.
        if (iid > 0 &&
            data::Item::getInstance()->getUserItemAmountByIID(iid) < platform::lookup(named, "num").asInt64())
            Notice::getInstance()->postTips(platform::lookup(mapOf(mapOf(task, "sudden"), "item"), "name").asString() +
                                                data::Lang::getInstance()->getWord(data::text::NOT_ENOUGH),
                                            0);
    }
    close();
}

// Declining goes through the same flag, so a cancel after a confirm is dropped, and the reverse.
void Sudden::cancelExe() {
    if (answered) return;
    answered = true;
    data::Task::getInstance()->suddenCancel(tid());
    close();
}

void Sudden::close() {
    // Keeps the popup alive to the end of this method even when the parent held the last
    // reference.
    platform::NodePtr keep = self();
    removeFromParent();
}
