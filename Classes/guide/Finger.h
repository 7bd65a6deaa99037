// The tutorial's pointing finger: bobs over the button to press (plain), pulses a ring with "点击这里" beside
// it (press-here), or stands on the party with a blinking arrow under it (map). Its sprites live in the
// target's parent, so they move and vanish with the target; the finger node itself sits in the tutorial layer.
//
// The finger sprite is named "guideFinger"; under it a transparent label "guideTarget" reads
// "<target's name> <x>,<y>": where on screen (design coordinates) a tap presses what the finger points at, so
// anything that reads the visible tree can follow the lesson; " hold" follows when the lesson asks for a long
// press there instead of a tap.
#pragma once

#include "platform/scene/Node.h"

#include <memory>

namespace platform::ui {
class Text;
}

class Finger : public platform::Node {
  public:
    enum Direction { PLAIN = 0, PRESS_HERE = 2, MAP_PLAYER = 3 };
    static constexpr const char *SPRITE_NAME = "guideFinger";
    static constexpr const char *TARGET_LABEL = "guideTarget";

    // The finger at `position` (in `parent`'s space) of that direction; null when the parent is missing.
    static std::shared_ptr<Finger> create(platform::Vec2 position, platform::Node *parent, int direction);
    ~Finger() override;

    void fingerAction(platform::Node *parent);
    void removeFinger();

    // What a tap must hit to follow the finger (a widget, or the party on the map) and where that tap lands.
    void setTarget(platform::Node *target);
    // The tap goes where the fingertip is rather than to the target's centre (a finger that points at a place
    // inside a panel, not at a button).
    void setTapAtTip(bool atTip) {
        tapAtTip = atTip;
        refreshLabel();
    }
    platform::Node *getTarget() const { return target.lock().get(); }
    platform::Vec2 tapPoint() const;
    int getDirection() const { return direction; }
    platform::Node *getSprite() const { return sprite.lock().get(); }

    void update(float dt) override;

  private:
    Finger() = default;
    void refreshLabel();

    int direction = PLAIN;
    bool tapAtTip = false;
    std::weak_ptr<platform::Node> sprite, arrow, ring, label, target;
    std::weak_ptr<platform::ui::Text> targetLabel;
};
