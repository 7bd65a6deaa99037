// What the loading bar knows of the boot screen: start the boot's jobs, and open the first scene.
#pragma once

class GateWayDelegate {
  public:
    virtual ~GateWayDelegate() = default;
    virtual void gameInit() = 0;
    virtual void gotoManor() = 0;
};
