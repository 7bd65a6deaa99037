// Solid black, touch enabled, nothing passed on.
#include "Classes/shell/BlackMask.h"

#include "platform/scene/Director.h"

// Makes an opaque panel whose size is read once, at creation; a popup such as Sudden adds it
// before its own layout so that it lies beneath.
std::shared_ptr<BlackMask> BlackMask::create() {
    auto mask = std::make_shared<BlackMask>();
    mask->setContentSize(platform::Director::getInstance()->getVisibleSize());
    mask->setBackGroundColor(platform::Color3B{0, 0, 0});
    mask->setBackGroundColorOpacity(255);
    mask->setTouchEnabled(true);
    mask->setSwallowTouches(true);
    mask->setPropagateTouchEvents(false);
    return mask;
}
