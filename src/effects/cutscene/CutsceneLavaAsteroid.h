#pragma once
// A glowing lava asteroid drifting at a fixed velocity and cycling through "asteroidLava" at its own
// random rate. Its skin is set on the first tick.

#include "render/Renderable.h"

class Texture;

class CutsceneLavaAsteroid : public Renderable {
 public:
  // At the point; the phase, then the rate, from localRandom.
  CutsceneLavaAsteroid(float x, float y, float z, const Vector3f& velocity);

  void tick(double time, double dt) override;

  Vector3f velocity;
  float phase = 0.0f;
  float rate = 0.5f;  // cycles per second
  Texture* frames = nullptr;
};
