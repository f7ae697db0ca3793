#pragma once
// One soft puff of a ship's exhaust trail ("circleBlur:4"): it flies from its spawn point to the
// end of the trail and fades. Its ExhaustSpaceship owns, ticks and draws it.

#include <cstdint>

#include "core/Vector3f.h"
#include "render/Renderable.h"

class ExhaustSpaceshipParticle : public Renderable {
 public:
  // The skin "circleBlur:4", out of the visibility tests; inactive until first spawned.
  ExhaustSpaceshipParticle();

  float phase = 0.0f;          // life progress, 0 to 1
  std::uint8_t peakAlpha = 0;  // alpha at phase 0
  Vector3f start;              // spawn point
  Vector3f end;                // end point of the flight
  float speed = 1.3f;          // phase per second
  bool bActive = false;        // drawn only when set
};
