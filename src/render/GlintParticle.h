#pragma once
// One of the two glints of a glint burst: a spinning sparkle that flies from its start to its end
// point on a quadratic ease-out while it shrinks from 1.5 times its size to nothing and turns four
// radians, over a life of 1 / rate seconds; then it marks itself deleted.

#include "core/UColor.h"
#include "core/Vector3f.h"
#include "render/Renderable.h"

class GlintParticle : public Renderable {
 public:
  // Flies distance units along angle (radians) from (x, y, z), tinted, with the skin "glint:0" and
  // a random starting roll (one draw from localRandom).
  GlintParticle(float x, float y, float z, float distance, float angle, UColor colour, double rate);

  // Age t = timeInState × rate: past 1 the glint marks itself deleted; otherwise its scale is
  // 1.5 - 1.5 t², its roll advances by 4 × rate radians per second, and it moves to its eased point.
  void tick(double time, double dt) override;

  Vector3f start;
  Vector3f end;
  double rate;  // life per second
  float roll;   // the current spin in radians
};
