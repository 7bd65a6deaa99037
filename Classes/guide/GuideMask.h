// The darkened screen of a lesson tip: a black veil over the whole window with a pulsing hole over the thing
// the tip talks about. Shared by the map's tips and the go-home hint.
#pragma once

#include "platform/scene/Node.h"

#include <memory>
#include <string>

namespace platform::ui {
class Text;
}

namespace guide_mask {

enum class Hole { Circle, Slit };

// The window size and the unit u = H / 1280 the tips are laid out with.
platform::Size window();
float unit();
// The font size of the tips' texts, scaled to the window width.
float scaledFont();

// The veil with its hole centred on `target`'s content (world coordinates), added to `scene`; null without
// a scene. The hole pulses between 1 and 1.2 times its size.
std::shared_ptr<platform::Node> create(platform::Node *target, platform::Node *scene, Hole hole);
// The veil over the whole window with a still, square hole over `hole` (world coordinates): what a
// lesson's finger asks the player to press, and the finger itself, stay bright. Added to `parent` at `z`;
// null without a parent.
std::shared_ptr<platform::Node> createAround(const platform::Rect &hole, platform::Node *parent, int z);
// The centre of a node's content in world coordinates.
platform::Vec2 centreOf(const platform::Node *node);
// A centred tip text of the scaled font, named, added to `scene` at `at`.
std::shared_ptr<platform::ui::Text> addText(platform::Node *scene, const std::string &name, int textId,
                                            platform::Vec2 at);
// Fades a text between 150 and 255 forever (the "点击屏幕继续" line).
void blink(platform::Node *text);

} // namespace guide_mask
