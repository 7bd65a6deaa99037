// The mask fades in, the outer ring turns once a second, and on its own scene the map opens after a second.
#include "Classes/shell/Translate.h"

#include "Classes/shell/BlackMask.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Sprite.h"

namespace {
// A function-local static is built on first use, so the opener can be installed before any overlay
// exists. All overlays share it, and it stays empty until setCrusadeOpener() fills it.
std::function<void()> &crusadeOpener() {
    static std::function<void()> opener;
    return opener;
}
} // namespace

void Translate::setCrusadeOpener(std::function<void()> opener) { crusadeOpener() = std::move(opener); }

std::shared_ptr<Translate> Translate::create() {
    auto overlay = std::make_shared<Translate>();
    overlay->init();
    return overlay;
}

platform::ScenePtr Translate::getTransLateScene() {
    auto scene = platform::Scene::create();
    auto overlay = create();
    // Set before the overlay joins the scene, because onEnter() reads the flag; an overlay from
    // create() alone keeps it false and opens nothing.
    overlay->goCrusade = true;
    scene->addChild(overlay, 1);
    return scene;
}

void Translate::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    mask = BlackMask::createBackdrop();
    // Starts transparent so that the fade in onEnter() has something to do.
    mask->setOpacity(0);
    addChild(mask);
    inner = platform::ui::Sprite::create("loading-nei.png");
    outer = platform::ui::Sprite::create("loading-wai.png");
    for (const platform::NodePtr &ring : {inner, outer}) {
        // A picture that could not be made leaves its ring null; the overlay then works without
        // it.
        if (!ring) continue;
        ring->setAnchorPoint({0.5f, 0.5f});
        ring->setPosition(window.width / 2, window.height / 2);
        addChild(ring);
    }
}

void Translate::onEnter() {
    Layout::onEnter();
    if (mask) mask->runAction(platform::FadeIn::create(0.7f));
    if (outer) outer->runAction(platform::RepeatForever::create(platform::RotateBy::create(1.0f, 360)));
    if (!goCrusade) return;
    // The opener is looked up when the second has passed, not when the action is built, so one
    // installed in between is still used.
    runAction(platform::Sequence::create(platform::DelayTime::create(1.0f), platform::CallFunc::create([] {
                                             if (crusadeOpener())
                                                 crusadeOpener()();
                                             else
                                                 platform::log(platform::LogLevel::Info,
                                                               "the expedition map is not part of this build yet");
                                         })));
}
