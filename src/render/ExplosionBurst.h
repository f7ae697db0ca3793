#pragma once
// A sprite burst of the texture "explosion": SpriteBurst's constructor with that texture as its frames.

#include <cstdint>

#include "core/UColor.h"
#include "render/SpriteBurst.h"

class ExplosionBurst : public SpriteBurst {
 public:
  // As SpriteBurst, with the frames of "explosion" (found by name; a missing texture is fatal).
  ExplosionBurst(std::int32_t count, float x, float y, float z, float distMin, float distMax, float angleCentre,
                 float angleSpread, float scaleMin, float scaleMax, UColor colour, double rateMin, double rateMax);
};
