/*
 * Places a particle afresh on each tick: its age picks a point between two ends fixed at
 * construction, and an accumulated spin angle adds a turning offset.
 */
#include "effects/Particle.h"

#include <cmath>

#include "core/CoreServices.h"
#include "core/InterpolationCurve.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/ResourceManager.h"
#include "render/NamedResources.h"
#include "render/Skin.h"

Particle::Particle(const Vector3f& position, float distance, float angle, UColor colour, double rate)
    : start(position),
      end(position + Vector3f(std::cos(angle), std::sin(angle), 0.0f) * distance),
      rate(rate),
      spin(FULL_TURN * localRandomFraction()) {
  color = colour;
  bSkipVisibility = true;
  setSkin(findSkin(u"particle1:0"));
}

void Particle::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const float t = static_cast<float>(timeInState * rate);
  if (t > 1.0f) {
    bDeleted = true;
    return;
  }
  const float left = 1.0f - t;
  // The size falls from 1.4 at t = 0 through about 0.46 at t = 0.5 to 0.15 at t = 1.
  const float size = 0.15f + 1.25f * left * left;
  // Scaling by rate makes the offset turn 4 radians over a life of any length.
  spin += static_cast<float>(4.0 * dt * rate);
  position.setInterpolated(start, end, t, InterpolationCurve::EASE_OUT);
  position += Vector3f(std::cos(spin), std::sin(spin), 0.0f) * (20.0f * t);
  scale = Vector3f(size, size, 1.0f);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}
