/*
 * Each pass of the constructor turns the given ranges into one concrete particle and hands it to
 * addChild; from then on the particle's own tick moves and ends it.
 */
#include "render/SpriteBurst.h"

#include "core/LocalRandom.h"
#include "render/SpriteParticle.h"

SpriteBurst::SpriteBurst(std::int32_t count, float x, float y, float z, float distMin, float distMax, float angleCentre,
                         float angleSpread, float scaleMin, float scaleMax, UColor colour, Texture* frames,
                         double rateMin, double rateMax) {
  const float slowest = static_cast<float>(rateMin), fastest = static_cast<float>(rateMax);
  for (std::int32_t i = 0; i < count; ++i) {
    // The draws are taken one statement at a time: their order is part of the effect.
    const FanDraw fan = drawFan(distMin, distMax, angleCentre, angleSpread);
    // The bounds may be equal, which gives a constant; from 0.5 to 1.5 a fraction of 0.25 gives
    // 0.75.
    const float rate = slowest + (fastest - slowest) * localRandomFraction();
    const float scale = scaleMin + (scaleMax - scaleMin) * localRandomFraction();
    addChild(new SpriteParticle(Vector3f(x, y, z), fan.distance, fan.angle, scale, colour, frames, rate));
  }
}
