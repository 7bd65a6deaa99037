// The scene root: sized to the window when made.
#include "platform/scene/Scene.h"

#include "platform/scene/Director.h"

namespace platform {

Scene::Scene() { setContentSize(Director::getInstance()->getVisibleSize()); }

} // namespace platform
