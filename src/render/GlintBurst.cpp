/*
 * Calls drawFan once for each glint, so the two share origin, colour and rate while distance and
 * angle are drawn separately.
 */
#include "render/GlintBurst.h"

#include "render/GlintParticle.h"

GlintBurst::GlintBurst(float x, float y, float z, float distMin, float distMax, float angleCentre, float angleSpread,
                       UColor colour, double rate) {
  for (int i = 0; i < 2; ++i) {
    const FanDraw fan = drawFan(distMin, distMax, angleCentre, angleSpread);
    addChild(new GlintParticle(x, y, z, fan.distance, fan.angle, colour, rate));
  }
}
