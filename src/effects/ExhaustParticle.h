#pragma once
// One sprite of the super missile's exhaust trail ("exhaust:0"), blown backwards from the tail.
// Its Exhaust owns, ticks and draws it.

#include "core/Vector3f.h"
#include "render/Renderable.h"

class ExhaustParticle : public Renderable {
 public:
  // The skin "exhaust:0", out of the visibility tests.
  ExhaustParticle();

  float phase = 0.0f;  // life progress, 0 to 1
  float size = 1.0f;   // its uniform scale
  Vector3f velocity;   // units per second
  float rate = 0.0f;   // phase per second
};
