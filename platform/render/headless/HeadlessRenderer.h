// The backend of tests, benchmarks and the headless runner: frames are drawn into a canvas that paints
// nothing (it only counts), and screenshots are painted on demand by the software renderer.
#pragma once

#include "platform/render/RenderBackend.h"

namespace platform {

class HeadlessRenderer : public RenderBackend {
  public:
    Canvas &canvas() override { return canvas_; }
    void present() override {}
    const NullCanvas &counts() const { return canvas_; }

  private:
    NullCanvas canvas_;
};

} // namespace platform
