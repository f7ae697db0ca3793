#pragma once
// Paces the frames: at the end of each ticking engine turn it waits until the next frame may
// start. Its frame start times give every screen and network role the time step of the frame.

class TimeKeeper;

class XafTimer {
 public:
  explicit XafTimer(TimeKeeper& timeKeeper);

  // Starts timing from now with the given minimum seconds from one frame start to the next.
  void start(double interval);
  // Waits until the current frame's interval has passed, then starts the next frame. A frame that
  // ran long starts the next one at once; no time is made up, and lateness records by how much.
  void wait();

  double lateness = 0.0;            // how much later than planned the current frame started
  double frameStart = 0.0;          // game time at which the current frame started
  double previousFrameStart = 0.0;  // game time at which the previous frame started
  double frameInterval = 0.0;       // minimum seconds from one frame start to the next

 private:
  TimeKeeper& timeKeeper;
};
