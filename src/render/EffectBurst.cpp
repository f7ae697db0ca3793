/*
 * Ends a burst once its children are gone, and draws random flight paths for particles.
 */
#include "render/EffectBurst.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "core/MathUtils.h"

EffectBurst::~EffectBurst() = default;

void EffectBurst::tick(double time, double dt) {
  XafBase::tick(time, dt);
  if (!firstChild) bDeleted = true;
}

EffectBurst::FanDraw EffectBurst::drawFan(float distMin, float distMax, float angleCentre, float angleSpread) {
  const float a = 2.0f * localRandomFraction() - 1.0f;
  FanDraw fan;
  fan.angle = angleCentre + angleSpread / 2.0f * a;
  fan.distance = distMin + (distMax - distMin) * localRandomFraction();
  // At a = 0.5 the factor is cos(45°), about 0.71; at the fan's edge it nears 0.
  if (angleSpread < FULL_TURN) fan.distance *= std::cos(a * QUARTER_TURN);
  return fan;
}
