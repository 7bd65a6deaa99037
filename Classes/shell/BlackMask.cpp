// Black (solid, dimming or clear), touch enabled, nothing passed on; a popup's mask is quiet for its first half second on screen,
// counted on the director's stepped clock. A popup shown again (the warehouse is hidden, not removed) is quiet
// again.
#include "Classes/shell/BlackMask.h"

#include "platform/scene/Director.h"

std::shared_ptr<BlackMask> BlackMask::make(bool quiet, std::uint8_t opacity) {
    auto mask = std::make_shared<BlackMask>();
    mask->quiet = quiet;
    mask->setContentSize(platform::Director::getInstance()->getVisibleSize());
    mask->setBackGroundColor(platform::Color3B{0, 0, 0});
    mask->setBackGroundColorOpacity(opacity);
    mask->setTouchEnabled(true);
    mask->setSwallowTouches(true);
    mask->setPropagateTouchEvents(false);
    return mask;
}

std::shared_ptr<BlackMask> BlackMask::create() { return make(true, 255); }

std::shared_ptr<BlackMask> BlackMask::createDimmed() { return make(true, DIM_OPACITY); }

std::shared_ptr<BlackMask> BlackMask::createClear() { return make(true, 0); }

std::shared_ptr<BlackMask> BlackMask::createBackdrop() { return make(false, 255); }

BlackMask::~BlackMask() { release(); }

bool BlackMask::isShown() const {
    for (const platform::Node *n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void BlackMask::hold() {
    shownFor = 0;
    holding = true;
    platform::Director::getInstance()->getEventDispatcher().holdTouches(this);
}

void BlackMask::release() {
    if (!holding) return;
    holding = false;
    platform::Director::getInstance()->getEventDispatcher().releaseTouches(this);
}

void BlackMask::onEnter() {
    Layout::onEnter();
    if (!quiet) return;
    wasShown = isShown();
    if (wasShown) hold();
    scheduleUpdate();
}

void BlackMask::onExit() {
    unscheduleUpdate();
    release();
    Layout::onExit();
}

void BlackMask::update(float dt) {
    Layout::update(dt);
    const bool shown = isShown();
    if (shown && !wasShown) hold();
    wasShown = shown;
    if (!holding) return;
    shownFor += dt;
    if (!shown || shownFor + 1e-4f >= QUIET_SECONDS) release();
}
