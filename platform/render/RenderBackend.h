// Where the Director's frames go: a window that shows them, or nowhere (headless). Either can take a
// screenshot of the current frame through the software renderer, with no display needed.
#pragma once

#include <string>

#include "platform/scene/Canvas.h"

namespace platform {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // The surface the Director draws each frame into.
    virtual Canvas &canvas() = 0;
    // Shows the frame just drawn (nothing headless).
    virtual void present() = 0;
    // Paints what the Director shows now into a PNG of the visible design size.
    virtual bool saveScreenshot(const std::string &path);
};

} // namespace platform
