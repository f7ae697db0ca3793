#pragma once
// A burst of small glowing particles thrown out of one point over a fan of directions (a hit of the
// neutron gun, a tentacle's shot). It holds its particles as children and removes itself once the
// last one is gone; one of count 0 or less goes at its first tick.

#include <cstdint>

#include "core/UColor.h"
#include "core/Vector3f.h"
#include "render/EffectBurst.h"

class ParticleBurst : public EffectBurst {
 public:
  // count Particles from position, each placed by EffectBurst::drawFan (direction and spread in
  // radians), in the colour, living 1 / rate seconds.
  ParticleBurst(std::int32_t count, const Vector3f& position, float distanceMin, float distanceMax, float direction,
                float spread, UColor colour, double rate);
};
