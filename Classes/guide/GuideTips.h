// A lesson tip on the expedition map: the screen darkens around the thing the tip names (the base, the
// energy count, a cell, the shelter), the tip's text shows, and after 3 s "点击屏幕继续" blinks; a touch then
// tells the tutorial the tip was read. The tip stays until the tutorial takes it away.
#pragma once

#include "platform/scene/Node.h"

#include <memory>

namespace platform {
class TouchListener;
}

class GuideTips : public platform::Node {
  public:
    static constexpr float WAIT = 3.0f;

    // Over `target` in `scene` (the running scene when null); null when there is no scene at all.
    static std::shared_ptr<GuideTips> create(platform::Node *target, platform::Node *scene, int textId);
    ~GuideTips() override;

    void createMask(platform::Node *target, int textId);
    void removeTips();

    int getTextId() const { return textId; }
    // Touches are claimed (and reported) once the continue text shows.
    bool isReady() const;

    void onEnter() override;
    void onExit() override;

  private:
    GuideTips() = default;
    bool init(platform::Node *target, platform::Node *scene, int textId);

    int textId = 0;
    platform::Node *scene = nullptr;
    std::weak_ptr<platform::Node> mask, tipText, continueText, extraText;
    std::shared_ptr<platform::TouchListener> listener;
};
