#pragma once
// Two spinning glints thrown out of one point over a fan of directions: a further constructor of
// SpriteBurst that adds nothing to it.

#include "core/UColor.h"
#include "render/SpriteBurst.h"

class GlintBurst : public SpriteBurst {
 public:
  // Two GlintParticles from (x, y, z), each placed by EffectBurst::drawFan (angles in radians) and
  // appended as it is made, both with the colour and rate.
  GlintBurst(float x, float y, float z, float distMin, float distMax, float angleCentre, float angleSpread,
             UColor colour, double rate);
};
