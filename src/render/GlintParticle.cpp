/*
 * Fixes a glint's whole path at construction; tick then derives scale and position from the age
 * alone, while the roll accumulates from dt.
 */
#include "render/GlintParticle.h"

#include <cmath>
#include <cstdint>

#include "core/InterpolationCurve.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "render/NamedResources.h"

GlintParticle::GlintParticle(float x, float y, float z, float distance, float angle, UColor colour, double rate)
    : start(x, y, z), end(start + Vector3f(std::cos(angle), std::sin(angle), 0.0f) * distance), rate(rate) {
  color = colour;
  bSkipVisibility = true;
  roll = localRandomFraction() * FULL_TURN;
  setSkin(findSkin(u"glint:0"));
}

void GlintParticle::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const float t = static_cast<float>(timeInState * rate);
  // At exactly t = 1 the glint is still posed, with scale 0; past it the transform is left as it
  // was.
  if (t > 1.0f) {
    bDeleted = true;
    return;
  }
  // Squaring t makes the shrinking slow at first: 1.5 at t = 0, 1.125 at t = 0.5, 0 at t = 1.
  const float s = 1.5f - 1.5f * t * t;
  roll = static_cast<float>(roll + dt * 4.0 * rate);
  rotation = Vector3f(0.0f, 0.0f, roll);
  scale = Vector3f(s, s, 1.0f);
  position.setInterpolated(start, end, t, InterpolationCurve::EASE_OUT);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}
