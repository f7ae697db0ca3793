#pragma once
// A burst of frame-animated sprites (smoke, explosions) thrown out of one point over a fan of
// directions. Each particle takes five draws from localRandom, in this order: the fan's angle and
// distance, its rate, its scale, and its own roll. SmokeBurst, ExplosionBurst and GlintBurst are
// further constructors of this burst: they add nothing to it.

#include <cstdint>

#include "core/UColor.h"
#include "render/EffectBurst.h"

class Texture;

class SpriteBurst : public EffectBurst {
 public:
  // count SpriteParticles of the frames texture from (x, y, z), each appended as it is made: the
  // fan of EffectBurst::drawFan (angles in radians), a rate between rateMin and rateMax (computed in
  // floats), a scale between scaleMin and scaleMax, and the colour.
  SpriteBurst(std::int32_t count, float x, float y, float z, float distMin, float distMax, float angleCentre,
              float angleSpread, float scaleMin, float scaleMax, UColor colour, Texture* frames, double rateMin,
              double rateMax);

 protected:
  // An empty burst, for the variants that spread other particles.
  SpriteBurst() = default;
};
