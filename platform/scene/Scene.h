// The root of what is on screen; the Director runs one at a time. A scene is window-sized.
#pragma once

#include "platform/scene/Node.h"

namespace platform {

class Scene : public Node {
  public:
    Scene();
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
};

using ScenePtr = std::shared_ptr<Scene>;

} // namespace platform
