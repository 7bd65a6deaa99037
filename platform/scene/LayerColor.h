// A window-sized layer filled with one colour; its opacity fades like any node's.
#pragma once

#include "platform/scene/Layer.h"

namespace platform {

class LayerColor : public Layer {
  public:
    explicit LayerColor(Color4B color = {0, 0, 0, 0});
    LayerColor(Color4B color, Size size);
    static std::shared_ptr<LayerColor> create(Color4B color = {0, 0, 0, 0}) {
        return std::make_shared<LayerColor>(color);
    }
    static std::shared_ptr<LayerColor> create(Color4B color, Size size) {
        return std::make_shared<LayerColor>(color, size);
    }

    void draw(Canvas &canvas, const Transform &world) override;
};

} // namespace platform
