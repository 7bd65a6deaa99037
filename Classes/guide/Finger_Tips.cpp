// The go-home hint: veil, finger on the home button, the three lines, dismissed by one touch.
#include "Classes/guide/Finger_Tips.h"

#include "Classes/data/Guid.h"
#include "Classes/data/TextIds.h"
#include "Classes/guide/Finger.h"
#include "Classes/guide/GuideMask.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace {

// The parts may already be gone or detached by an earlier call; those are passed over.
void detach(const std::weak_ptr<platform::Node> &part) {
    if (auto node = part.lock(); node && node->getParent()) node->removeFromParent();
}

} // namespace

std::shared_ptr<Finger_Tips> Finger_Tips::create(platform::Node *homeButton, platform::Node *target,
                                                 platform::Node *scene) {
    std::shared_ptr<Finger_Tips> hint(new Finger_Tips());
    if (!hint->init(homeButton, target, scene)) return nullptr;
    return hint;
}

bool Finger_Tips::init(platform::Node *homeButton, platform::Node *target, platform::Node *host) {
    scene = host ? host : platform::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    setName("guideHomeHint");
    createMask(target);
    // Without a home button on screen the hint still shows its veil and lines, and a touch still
    // dismisses it.
    if (homeButton && homeButton->getParent()) {
        // On the button itself (the finger turns to point down at it from above when it sits low).
        platform::Node *parent = homeButton->getParent();
        // The button's centre is converted into its parent's space, because Finger::create() reads
        // the point in the space of the node it is given.
        finger = Finger::create(parent->convertToNodeSpace(guide_mask::centreOf(homeButton)), parent, Finger::PLAIN);
        if (finger) {
            finger->setTarget(homeButton);
            // The finger must be in the tree to be updated each frame; only its hand is drawn
            // elsewhere.
            addChild(finger);
        }
        button = homeButton->self();
    }
    // The lines step down from the middle by 50 units each: in a window 1000 high with a unit of 1
    // they stand at 450, 400, 350 and 300.
    const platform::Size w = guide_mask::window();
    const float u = guide_mask::unit();
    auto first =
        guide_mask::addText(scene, "guideTipText", data::text::TIP_ENERGY_LOW, {w.width / 2, w.height / 2 - 50 * u});
    secondText =
        guide_mask::addText(scene, "guideTipSecond", data::text::TIP_GO_HOME, {w.width / 2, w.height / 2 - 100 * u});
    thirdText =
        guide_mask::addText(scene, "guideTipThird", data::text::TIP_RESUPPLY, {w.width / 2, w.height / 2 - 150 * u});
    auto more =
        guide_mask::addText(scene, "guideContinue", data::text::TAP_TO_CONTINUE, {w.width / 2, w.height / 2 - 200 * u});
    more->setVisible(false);
    guide_mask::blink(more.get());
    mainText = first;
    continueText = more;
    // The delayed call holds the line weakly, so a hint dismissed within the three seconds leaves
    // nothing to show and nothing kept alive. Touches are answered from the start, not only once
    // this line appears.
    std::weak_ptr<platform::Node> weakMore = more;
    first->runAction(
        platform::Sequence::create(platform::DelayTime::create(3.0f), platform::CallFunc::create([weakMore] {
                                       if (auto m = weakMore.lock()) m->setVisible(true);
                                   })));

    listener = platform::TouchListener::create();
    listener->swallow = true;
    listener->onTouchBegan = [this](const platform::Touch &t) {
        if (!isVisible()) return false;
        // A press on the home button the finger shows goes home at once.
        auto *home = dynamic_cast<platform::ui::Widget *>(button.lock().get());
        if (home && home->hitTestWorld(t.getLocation())) {
            dismiss();
            // Returning false leaves the touch unclaimed, so it can go on to the button; any other
            // touch is claimed and dismisses the hint when it ends.
            return false;
        }
        return true;
    };
    listener->onTouchEnded = [this](const platform::Touch &) { dismiss(); };
    return true;
}

void Finger_Tips::dismiss() {
    data::Guid::getInstance()->setHomeHintDismissed(true);
    // The hint stays in the tree until the deferred removal below, so the listener is switched off
    // now to take no further touch.
    listener->enabled = false;
    removeTips();
    setVisible(false);
    // Gone from its layer once this touch is over (the director counts a hidden hint as absent already).
    auto keep = self();
    if (scene) scene->runAction(platform::CallFunc::create([keep] { keep->removeFromParent(); }));
}

Finger_Tips::~Finger_Tips() {
    // The listener is null when init() stopped for want of a scene.
    if (listener) platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
    removeTips();
}

void Finger_Tips::onEnter() {
    Node::onEnter();
    // Registered only while the hint is in the running tree; onExit() takes it out again, so the
    // swallowing listener does not outlast its screen.
    platform::Director::getInstance()->getEventDispatcher().addListener(listener, this);
}

void Finger_Tips::onExit() {
    platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
    // The veil and lines are not children of the hint, so they do not leave with it and must be
    // removed by hand.
    removeTips();
    Node::onExit();
}

void Finger_Tips::createMask(platform::Node *target) {
    mask = guide_mask::create(target, scene, guide_mask::Hole::Circle);
}

// Called from dismiss(), onExit(), the destructor and the tutorial layer, often more than once for
// one hint, so it must stay harmless when repeated.
void Finger_Tips::removeTips() {
    detach(mask);
    detach(mainText);
    detach(secondText);
    detach(thirdText);
    detach(continueText);
    if (finger) finger->removeFinger();
}
