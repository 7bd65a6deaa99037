// The tutorial's pointing finger: bobs over the button to press (plain), pulses a ring with "点击这里" beside
// it (press-here), or stands on the party with a blinking arrow under it (map). The hand and its ring and words
// are drawn in a layer over the whole scene, so nothing of the screen (a tip, a neighbouring button) hides them;
// each frame they follow the point in the target's parent, and they vanish while that is hidden, off the window
// or under something that would take the tap (a popup). A hand that would hang below the window points down from
// above instead. The finger node itself sits in the tutorial layer.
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
    // Where it points, in the space of the node it was put up in.
    platform::Vec2 getPoint() const { return point; }
    // The layer over the whole scene the hands are drawn in.
    static constexpr const char *LAYER_NAME = "guideFingers";

    void update(float dt) override;
    void onExit() override;

  private:
    Finger() = default;
    void refreshLabel();
    // The hand, ring and words moved to where the point is on screen now, shown when the player can press there.
    void follow();
    void setFlipped(bool flip);
    void bobHand();
    void placeWords();

    int direction = PLAIN;
    bool tapAtTip = false;
    bool flipped = false;
    // Where the finger points, in the space of `anchor` (the target's parent, or the party for the map's hand).
    platform::Vec2 point;
    std::weak_ptr<platform::Node> anchor, holder, sprite, arrow, ring, label, target;
    std::weak_ptr<platform::ui::Text> targetLabel;
};
