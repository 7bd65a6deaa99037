// The tips layer: one-line messages in a bubble at the middle of the screen that drift down and fade out, at
// most one new bubble every half second of game time. Bubbles take no touch; a new one starts above those still
// on view, so none covers another, and off the way down that would cross the spot the player pressed last, so
// the button just pressed stays in view.
#pragma once

#include "Classes/shell/MsgQueue.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/Layout.h"

#include <memory>
#include <optional>
#include <string>

class Tips : public platform::ui::Layout {
  public:
    static const std::string white;  // plain
    static const std::string red;    // style 1
    static const std::string yellow; // style 2
    static constexpr float interval = 0.5f;
    static constexpr float bubbleSize = 35;

    static std::shared_ptr<Tips> create();
    void show(const std::string &text) { show(text, white); }
    void show(const std::string &text, const std::string &color);
    // Forgets what waits, removes the bubbles and their pending showings.
    void clear();
    // Removes the bubbles on view; what waits stays queued.
    void removeBubbles();
    int waiting() const { return queue.size(); }
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

  private:
    void showExe();
    // Where a bubble of that half height starts now: the window's middle, or higher to clear the bubbles on view
    // and the last press; none while there is no such room (the bubbles on view make it as they drift).
    std::optional<platform::Vec2> startFor(float half) const;
    // The bubble centres whose way down would cross the last press.
    struct Band {
        float low, high;
    };
    std::optional<Band> pressBand(float halfHeight) const;

    MsgQueue queue;
    std::shared_ptr<platform::TouchListener> pressWatch;
    bool pressed = false;
    platform::Vec2 lastPress;
    // Runs showExe `seconds` of game time from now, unless a run is already waiting; until then nothing shows.
    void showLater(double seconds);
    bool pending = false;
};
