// The tips layer: one-line messages in a bubble at the middle of the screen that drift down and fade out, at
// most one new bubble every half second.
#pragma once

#include "Classes/shell/MsgQueue.h"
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

  private:
    void showExe();
    // Runs showExe `seconds` from now, unless a run is already waiting.
    void showLater(double seconds);

    MsgQueue queue;
    std::int64_t lastShown = 0;
    bool pending = false;
};
