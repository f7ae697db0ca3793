#pragma once
// The front end's persistent background: a normal Starfield under a camera that rises 16 units a
// second, so the stars drift down the screen. It is never pushed: menu screens name it as their
// underlay, so it is ticked (and moves) only while one of them is on top, and goes on from where
// it stopped when one comes back. The application globals make it once (by its screen name) and
// own it.

#include "render/ContextBlender.h"

class BackgroundStarfieldContext : public ContextBlender {
 public:
  // Units per second the camera rises.
  static constexpr float DRIFT_SPEED = 16.0f;

  // With its one child, a normal Starfield at the default placement.
  BackgroundStarfieldContext();

  // The children, then the camera's home moved up by the drift of this step.
  void tickContents(double time, double dt) override;
};
