// The tips layer: one-line messages in a bubble at the middle of the screen that drift down and fade out, at
// most one new bubble every half second. Bubbles take no touch, and one that would drift over the spot the
// player pressed last starts above it instead, so the button just pressed stays in view.
#pragma once

#include "Classes/shell/MsgQueue.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/Layout.h"

#include <cstdint>
#include <memory>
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
    void onExit() override;

  private:
    void showExe();
    // Where a bubble of that height starts: the window's middle, or above the last press when the bubble's
    // way down would cross it.
    platform::Vec2 startFor(float bubbleHeight) const;

    MsgQueue queue;
    std::int64_t lastShown = 0;
    std::shared_ptr<platform::TouchListener> pressWatch;
    bool pressed = false;
    platform::Vec2 lastPress;
    // Runs showExe `seconds` from now, unless a run is already waiting.
    void showLater(double seconds);
    bool pending = false;
};
