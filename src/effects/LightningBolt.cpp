/*
 * Gives a BeamStrip irregular motion: the constructor draws each point's phase and speed, setShape
 * sets the radii and the bow, and tick rewrites the vertices once a shape exists.
 */
#include "effects/LightningBolt.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "render/NamedResources.h"
#include "render/Quad.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;

}  // namespace

LightningBolt::LightningBolt() : BeamStrip(findTexture(u"lightning"), POINT_COUNT) {
  for (Point& p : points) {
    // The draws are taken one statement at a time: their order is part of the effect.
    p.phase = TWO_PI * localRandomFraction();
    const float direction = (localRandom() & 1u) != 0 ? 1.0f : -1.0f;
    p.speed = direction * TWO_PI * (1.0f + 7.0f * localRandomFraction());
  }
}

void LightningBolt::setShape(float length, float bend, bool) {
  // A bent bolt is laid out again on every call, even at the same length.
  if (isShaped() && length == strip->width && bend == 0.0f) return;
  for (std::int32_t i = 0; i < POINT_COUNT; ++i) {
    const float t = pointParameter(i);
    // At length 280 the middle point's radius falls between 5 and 10.
    points[i].radius = std::sin(PI * t) * length / 14.0f * (0.25f + 0.25f * localRandomFraction());
    points[i].offset = -(bend * length / 8.0f) * std::sin(PI * t);
  }
  layout(length);
}

void LightningBolt::tick(double, double dt) {
  if (bHidden || !isShaped()) return;
  writeVertices(dt, localRandomFraction(), true);
}
