// The veil fades in and the outer ring turns once a second from the moment the spinner is on screen.
#include "Classes/manor/RankTranslate.h"

#include "platform/scene/Actions.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Sprite.h"

// Builds a transparent veil with two ring images centred on it and leaves their motion to onEnter,
// which needs the veil and outer ring that init creates.
std::shared_ptr<RankTranslate> RankTranslate::create(platform::Size size) {
    auto spinner = std::make_shared<RankTranslate>();
    spinner->init(size);
    return spinner;
}

void RankTranslate::init(platform::Size size) {
    setName("rankTranslate");
    setContentSize(size);
    veil = platform::LayerColor::create({0, 0, 0, 0}, size);
    addChild(veil);
    auto inner = platform::ui::Sprite::create("loading-nei.png");
    inner->setName("loading-nei");
    inner->setPosition(size.width / 2, size.height / 2);
    addChild(inner);
    outer = platform::ui::Sprite::create("loading-wai.png");
    outer->setName("loading-wai");
    outer->setPosition(size.width / 2, size.height / 2);
    addChild(outer);
}

void RankTranslate::onEnter() {
    Layout::onEnter();
    veil->stopAllActions();
    veil->runAction(platform::FadeIn::create(0.7f));
    // onEnter runs again if the node is put back on screen. Without this stop a second endless
    // rotation would add to the first, and the ring would turn 720 degrees a second.
    outer->stopAllActions();
    outer->runAction(platform::RepeatForever::create(platform::RotateBy::create(1.0f, 360)));
}
