// The space around a stage and the frame on its border.
#include "Classes/crusade/MapEdge.h"

#include "platform/scene/DrawNode.h"

#include <cstdint>

namespace map_edge {

namespace {

constexpr platform::Color4B NIGHT{24, 27, 42, 255};
constexpr platform::Color4B RIM{44, 48, 68, 255};
constexpr platform::Color4B LINE{176, 128, 40, 255};
constexpr int STARS = 140;
// The frame: a dark rim over the fog that overhangs the stage, and a gold line just outside the tiles.
constexpr float RIM_WIDTH = 40;
constexpr float LINE_WIDTH = 8;

// The same sky every time: a small fixed sequence, not the game's random generator.
std::uint32_t nextStar(std::uint32_t &seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

void band(platform::DrawNode &node, float left, float bottom, float right, float top, float width,
          platform::Color4B colour) {
    node.drawSolidRect({left - width, bottom - width}, {right + width, bottom}, colour);
    node.drawSolidRect({left - width, top}, {right + width, top + width}, colour);
    node.drawSolidRect({left - width, bottom}, {left, top}, colour);
    node.drawSolidRect({right, bottom}, {right + width, top}, colour);
}

} // namespace

platform::NodePtr spaceBackdrop(platform::Size window) {
    auto sky = platform::DrawNode::create();
    sky->setContentSize(window);
    sky->drawSolidRect({0, 0}, {window.width, window.height}, NIGHT);
    std::uint32_t seed = 29;
    for (int i = 0; i < STARS; ++i) {
        const float x = static_cast<float>(nextStar(seed) % 10000) / 10000.0f * window.width;
        const float y = static_cast<float>(nextStar(seed) % 10000) / 10000.0f * window.height;
        const float size = 2.0f + static_cast<float>(nextStar(seed) % 3);
        const auto alpha = static_cast<std::uint8_t>(90 + nextStar(seed) % 140);
        sky->drawSolidRect({x, y}, {x + size, y + size}, {233, 234, 208, alpha});
    }
    return sky;
}

platform::NodePtr edgeFrame(platform::Size mapSize) {
    auto frame = platform::DrawNode::create();
    band(*frame, -LINE_WIDTH, -LINE_WIDTH, mapSize.width + LINE_WIDTH, mapSize.height + LINE_WIDTH, RIM_WIDTH, RIM);
    band(*frame, 0, 0, mapSize.width, mapSize.height, LINE_WIDTH, LINE);
    return frame;
}

} // namespace map_edge
