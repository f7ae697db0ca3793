#pragma once
// A sprite burst of the texture "smoke": SpriteBurst's constructor with that texture as its frames.

#include <cstdint>

#include "core/UColor.h"
#include "render/SpriteBurst.h"

class SmokeBurst : public SpriteBurst {
 public:
  // As SpriteBurst, with the frames of "smoke" (found by name; a missing texture is fatal).
  SmokeBurst(std::int32_t count, float x, float y, float z, float distMin, float distMax, float angleCentre,
             float angleSpread, float scaleMin, float scaleMax, UColor colour, double rateMin, double rateMax);
};
