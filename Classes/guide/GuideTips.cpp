// The map's lesson tips: veil, texts, the 3 s wait and the touch that reports the tip as read.
#include "Classes/guide/GuideTips.h"

#include "Classes/data/Guid.h"
#include "Classes/data/TextIds.h"
#include "Classes/guide/GuideMask.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/Text.h"

namespace {

// Shows one map tip and reports it as read. init hangs the veil and the texts on the scene, not on
// the tip node, and keeps only weak pointers to them, so the destructor has to take them down
// through removeTips. A timer on the tip text shows the continue line and enables the touch
// listener together. From then on a finished touch goes to the tutorial, which decides when the
// tip disappears. The listener is registered only while the node is on a scene.
void detach(const std::weak_ptr<platform::Node> &part) {
    if (auto node = part.lock(); node && node->getParent()) node->removeFromParent();
}

} // namespace

std::shared_ptr<GuideTips> GuideTips::create(platform::Node *target, platform::Node *scene, int textId) {
    std::shared_ptr<GuideTips> tip(new GuideTips());
    if (!tip->init(target, scene, textId)) return nullptr;
    return tip;
}

bool GuideTips::init(platform::Node *target, platform::Node *host, int id) {
    textId = id;
    scene = host ? host : platform::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    setName("guideTips");
    createMask(target, id);
    const platform::Size w = guide_mask::window();
    const float u = guide_mask::unit();
    // The texts hang from the target's own position, while the hole sits on the centre of its
    // content.
    const float yt = target ? target->getWorldPosition().y : w.height / 2;
    platform::Vec2 tipAt{w.width / 2, yt - 50 * u}, continueAt{w.width / 2, yt - 100 * u};
    // A target in the screen's header (the ration count): the lines go under the header, clear of its title.
    if (yt > w.height - 120 * u) {
        tipAt.y = yt - 150 * u;
        continueAt.y = yt - 200 * u;
    }
    if (id == data::text::TIP_SHELTER) continueAt.y = yt - 150 * u;
    if (id == data::text::TIP_MOVING) {
        tipAt = {w.width / 2, w.height / 2};
        continueAt = {w.width / 2, w.height / 2 - 100 * u};
    }
    // A target above or below the window (a cell the map has scrolled away): the lines stay inside it, under
    // the header.
    const float top = w.height - 150 * u, bottom = 60 * u;
    // The upper line is tested against the top and the lower one against the bottom, and both move
    // by the same amount to keep their spacing. In a 1280 high window a target at y = 100 puts
    // them at 50 and 0; the shift is 60, giving 110 and 60.
    const float shift = tipAt.y > top ? top - tipAt.y : continueAt.y < bottom ? bottom - continueAt.y : 0;
    tipAt.y += shift;
    continueAt.y += shift;
    auto tip = guide_mask::addText(scene, "guideTipText", id, tipAt);
    auto more = guide_mask::addText(scene, "guideContinue", data::text::TAP_TO_CONTINUE, continueAt);
    more->setVisible(false);
    guide_mask::blink(more.get());
    tipText = tip;
    continueText = more;
    if (id == data::text::TIP_SHELTER)
        extraText = guide_mask::addText(scene, "guideTipExtra", data::text::TIP_SHELTER_REST,
                                        {w.width / 2, yt - 100 * u + shift});

    listener = platform::TouchListener::create();
    listener->swallow = true;
    listener->enabled = false;
    // Until the wait is over the touch is refused here, so this listener does not claim it.
    listener->onTouchBegan = [this](const platform::Touch &) { return isVisible() && isReady(); };
    // Nothing may touch this object after the call.
    listener->onTouchEnded = [this](const platform::Touch &) {
        // The tutorial advances and takes this tip away; the call may destroy it.
        data::Guid::getInstance()->updateGuidInfo(textId);
    };
    // The action belongs to the text, which the scene owns. Weak pointers keep it from prolonging
    // the life of the listener or the continue line.
    std::weak_ptr<platform::TouchListener> weakListener = listener;
    std::weak_ptr<platform::Node> weakMore = more;
    tip->runAction(platform::Sequence::create(platform::DelayTime::create(WAIT),
                                              platform::CallFunc::create([weakListener, weakMore] {
                                                  if (auto m = weakMore.lock()) m->setVisible(true);
                                                  if (auto l = weakListener.lock()) l->enabled = true;
                                              })));
    return true;
}

GuideTips::~GuideTips() {
    // The listener's callbacks hold this, so it must not stay registered. It is null when init
    // found no scene.
    if (listener) platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
    removeTips();
}

void GuideTips::onEnter() {
    Node::onEnter();
    // The enabled flag lives in the listener, so entering again does not restart the wait.
    platform::Director::getInstance()->getEventDispatcher().addListener(listener, this);
}

void GuideTips::onExit() {
    platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
    Node::onExit();
}

bool GuideTips::isReady() const { return listener && listener->enabled; }

// Needs scene to be set, so init assigns it first.
void GuideTips::createMask(platform::Node *target, int id) {
    const bool slit = id == data::text::TIP_MOVING;
    mask = guide_mask::create(target, scene, slit ? guide_mask::Hole::Slit : guide_mask::Hole::Circle);
}

// Can be called repeatedly: parts already gone or detached are skipped. The listener and the tip
// node itself are left alone.
void GuideTips::removeTips() {
    detach(mask);
    detach(tipText);
    detach(continueText);
    detach(extraText);
}
