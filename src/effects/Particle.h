#pragma once
// One glowing particle of a particle burst: flies from its start towards its end point on a
// quadratic ease-out while a spiral offset, growing to 20 units, turns around that path, and
// shrinks from 1.4 to 0.15 over its life of 1 / rate seconds. Its colour holds for the whole life.

#include "core/UColor.h"
#include "core/Vector3f.h"
#include "render/Renderable.h"

class Particle : public Renderable {
 public:
  // Flies distance units along angle (radians) from position; the spiral's starting angle is one
  // draw from localRandom. The skin is "particle1:0", which must be registered.
  Particle(const Vector3f& position, float distance, float angle, UColor colour, double rate);

  // Age t = rate × timeInState: past 1 the particle marks itself deleted; otherwise it moves to its
  // eased point plus the spiral offset and takes its size for the age.
  void tick(double time, double dt) override;

  Vector3f start;
  Vector3f end;
  double rate;  // life per second
  float spin;   // angle of the spiral offset, radians
};
