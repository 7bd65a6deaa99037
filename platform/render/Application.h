// What the game gives the host: launch, and going to and coming back from the background. The hooks run on
// the main thread.
#pragma once

namespace platform {

class Application {
  public:
    virtual ~Application() = default;
    // False stops the start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace platform
