// The go-home hint of the expedition map: when the party's energy runs low the screen darkens around the
// energy count, a finger points at the home button and three lines say to go home and restock. The first
// touch anywhere puts it away until the game starts again (a touch on the home button goes home as well).
#pragma once

#include "platform/scene/Node.h"

#include <memory>

namespace platform {
class TouchListener;
}

class Finger;

class Finger_Tips : public platform::Node {
  public:
    // Finger on `homeButton`, hole around `target` (the energy count), veil and texts in `scene` (the running
    // scene when null); null without any scene.
    static std::shared_ptr<Finger_Tips> create(platform::Node *homeButton, platform::Node *target,
                                               platform::Node *scene);
    ~Finger_Tips() override;

    void createMask(platform::Node *target);
    void removeTips();

    void onEnter() override;
    void onExit() override;

  private:
    Finger_Tips() = default;
    bool init(platform::Node *homeButton, platform::Node *target, platform::Node *scene);
    void dismiss();

    platform::Node *scene = nullptr;
    std::shared_ptr<Finger> finger;
    std::weak_ptr<platform::Node> button, mask, mainText, secondText, thirdText, continueText;
    std::shared_ptr<platform::TouchListener> listener;
};
