// The window's frames of a fixed length: the real time between two turns of the loop becomes whole frames, the
// rest carried to the next turn, so the game steps the frames a recording can name and a replay steps again
// with the same length. A stall (a slow load, a window held by its title bar) is cut to a few frames rather
// than run as a burst; the time cut is returned, so the recording can note what the game's frames missed.
#pragma once

namespace platform {

class FixedStep {
  public:
    // `frame` seconds a frame; at most `longest` seconds of real time are run in one turn.
    FixedStep(double frame, double longest) : frame_(frame), longest_(longest) {}

    struct Turn {
        int frames = 0;
        double cut = 0; // real seconds beyond `longest` that no frame will run
    };
    // The frames to step for `elapsed` real seconds since the last turn (a negative time counts as none).
    Turn take(double elapsed);
    double frame() const { return frame_; }

  private:
    double frame_, longest_;
    double carried_ = 0;
};

} // namespace platform
