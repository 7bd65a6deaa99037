// Turns SDL events into the game's input: one touch at a time (the first finger or the left mouse button) in
// design coordinates, Escape and the Android back key as the back key, typing into the focused text field,
// and minimise/restore as the application's background and foreground hooks.
#pragma once

#include <functional>

#include "platform/render/Application.h"
#include "platform/scene/Geometry.h"

union SDL_Event;

namespace platform {

class SdlInput {
  public:
    // `toDesign` maps a point in window coordinates to design coordinates; `windowSize` is the window's size
    // in the same coordinates (finger events come in 0..1 of it).
    SdlInput(Application &app, std::function<Vec2(float, float)> toDesign, std::function<Size()> windowSize);

    // False when the player closed the window.
    bool handle(const SDL_Event &e);
    bool inBackground() const { return background_; }

  private:
    Vec2 fingerPoint(const SDL_Event &e) const;
    void toBackground();
    void toForeground();

    Application &app_;
    std::function<Vec2(float, float)> toDesign_;
    std::function<Size()> windowSize_;
    bool down_ = false;
    bool byFinger_ = false;
    long long finger_ = 0;
    bool background_ = false;
};

} // namespace platform
