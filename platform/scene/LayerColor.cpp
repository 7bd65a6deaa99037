// The colour layer: one filled rectangle; the colour's alpha is the node's opacity, so it fades like any node.
#include "platform/scene/LayerColor.h"

#include "platform/scene/Canvas.h"

namespace platform {

LayerColor::LayerColor(Color4B color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

LayerColor::LayerColor(Color4B color, Size size) : LayerColor(color) { setContentSize(size); }

void LayerColor::draw(Canvas &canvas, const Transform &world) {
    std::uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    const Size &s = getContentSize();
    canvas.fillRect(Rect{0, 0, s.width, s.height}, world, Color4B(getColor(), alpha));
}

} // namespace platform
