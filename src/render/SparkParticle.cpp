/*
 * Animates a streak that shoots out from a start point along a fixed angle, its tail chasing its
 * head until it overtakes and the particle is deleted.
 */
#include "render/SparkParticle.h"

#include <algorithm>
#include <cmath>

#include "render/Skin.h"

namespace {

// The quadratic ease-out of an age clamped to [0, 1].
float easeOut(float t) {
  const float left = 1.0f - std::clamp(t, 0.0f, 1.0f);
  return 1.0f - left * left;
}

}  // namespace

SparkParticle::SparkParticle(Skin* skin, float x, float y, float z, float distance, float angle, UColor colour,
                             double rate)
    : start(x, y, z), angle(angle), distance(distance), rate(rate), direction(std::cos(angle), std::sin(angle), 0.0f) {
  bSkipVisibility = true;
  pSkin = skin;
  rotation.z = angle;
  color = colour;
  // Zero scale keeps the streak collapsed until the first tick sizes it.
  scale.x = 0.0f;
  scale.y = 0.0f;
  updateXformOf(XFORM_LINEAR);
}

void SparkParticle::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const float t = static_cast<float>(rate * timeInState);
  const float head = distance * easeOut(t);
  // The tail starts 0.25 later but aims 1.25 times as far: for a positive distance both reach
  // 0.9375 of it at t = 0.75, and the streak ends just after.
  const float tail = 1.25f * distance * easeOut(t - 0.25f);
  position = start + direction * head;
  scale.x = (head - tail) / pSkin->width;
  scale.y = scale.x / 2.0f > 0.25f ? scale.x / 2.0f : 0.25f;
  scale.z = 1.0f;
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  if (tail > head) bDeleted = true;
}
