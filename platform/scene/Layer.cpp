// A layer takes the window's size when made.
#include "platform/scene/Layer.h"

#include "platform/scene/Director.h"

namespace platform {

Layer::Layer() { setContentSize(Director::getInstance()->getVisibleSize()); }

} // namespace platform
