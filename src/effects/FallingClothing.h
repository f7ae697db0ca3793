#pragma once
// A piece of clothing torn off a boss: thrown up and sideways, spinning one to two turns a second
// either way, it falls under gravity until it is below the screen's bottom edge and was not drawn
// in its last frame, and then marks itself deleted. It keeps no clock: only its own integrator
// moves it.

#include "core/Vector3f.h"
#include "render/Renderable.h"

class Skin;

class FallingClothing : public Renderable {
 public:
  static constexpr float GRAVITY = 256.0f;  // units per second²

  // The caller's skin at the position. Draws from localRandom, in order: the upward speed in
  // [128, 256), the sideways speed in [-256, 256), the spin's direction (the parity of a draw) and
  // its speed.
  FallingClothing(Skin& skin, const Vector3f& position);

  // Spin, then velocity, then position over dt; deleted once below the bottom edge and unseen.
  void tick(double time, double dt) override;

  Vector3f velocity;       // units per second
  float spinAngle = 0.0f;  // radians
  float spinSpeed;         // radians per second
};
