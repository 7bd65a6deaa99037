// A window-sized grouping node for one screen or panel.
#pragma once

#include "platform/scene/Node.h"

namespace platform {

class Layer : public Node {
  public:
    Layer();
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
};

} // namespace platform
