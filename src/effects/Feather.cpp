/*
 * Computes a feather's place directly from its age: an eased throw, plus a steady sink and a
 * widening sway. Only the frame position is accumulated from tick to tick, because its speed
 * changes over the life. The constructor draws the random values once, and tick reads them until
 * the lifetime has passed.
 */
#include "effects/Feather.h"

#include <algorithm>
#include <cmath>

#include "core/InterpolationCurve.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "render/NamedResources.h"
#include "render/Texture.h"

namespace {

constexpr float SINK_SPEED = 64.0f;   // units per second
constexpr float SWAY_WIDTH = 16.0f;   // at the end of the life
constexpr double SHRINK_FROM = 0.85;  // of the lifetime

// x wrapped into [0, 1).
float wrapUnit(float x) {
  // fmod keeps the sign of x, so -0.25 stays -0.25 and the next line turns it into 0.75. Feathers
  // with a negative frame speed need this.
  float wrapped = std::fmod(x, 1.0f);
  if (wrapped < 0.0f) wrapped += 1.0f;
  // A tiny negative rounds up to exactly 1 when 1 is added: that is the cycle's start.
  return wrapped < 1.0f ? wrapped : 0.0f;
}

}  // namespace

Feather::Feather(const Vector3f& position, float angle, float distance)
    : start(position), end(position + Vector3f(std::cos(angle), std::sin(angle), 0.0f) * distance) {
  lifetime = 1.5 + 1.5 * localRandomFraction();
  swayFrequency = 2.0 + 2.0 * localRandomFraction();
  swayPhase = FULL_TURN * localRandomFraction();
  size = 1.0f + 0.4f * localRandomFraction();
  frames = findTexture(u"feather");
  const float sign = (localRandom() & 1u) ? 1.0f : -1.0f;
  frameSpeed = sign * (0.5f + 2.5f * localRandomFraction());
  framePosition = localRandomFraction();
  bSkipVisibility = true;
}

void Feather::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const double age = timeInState;
  if (age > lifetime) {
    bDeleted = true;
    return;
  }
  Vector3f base;
  // The throw reaches its end after one second whatever the lifetime; from then on only sink and
  // sway move the feather.
  base.setInterpolated(start, end, static_cast<float>(std::min(age, 1.0)), InterpolationCurve::EASE_OUT);
  const double lived = lifetime > 0.0 ? age / lifetime : 0.0;
  const auto sway =
      static_cast<float>(SWAY_WIDTH * std::clamp(lived, 0.0, 1.0) * std::cos(swayFrequency * age + swayPhase));
  position = base + Vector3f(sway, static_cast<float>(-SINK_SPEED * age), 0.0f);
  // For a lifetime of 2 seconds the shrinking starts at 1.7, and at 1.85 the factor is 0.5.
  const float k = remapClamped(1.0f, 0.0f, static_cast<float>(SHRINK_FROM * lifetime), static_cast<float>(lifetime),
                               static_cast<float>(age));
  scale = Vector3f(size * k, size * k, 1.0f);

  // Older feathers have already returned above, so lived is at most 1 and the spin slows to a stop
  // without reversing. At half the life, a speed of 2 counts as 1.
  framePosition = wrapUnit(framePosition + static_cast<float>(dt * frameSpeed * (1.0 - lived)));
  const auto count = static_cast<std::int32_t>(frames->skins.size());
  const auto frame = static_cast<std::int32_t>(static_cast<float>(count - 1) * framePosition);
  // An empty texture or a null entry leaves the previous skin in place.
  if (frame >= 0 && frame < count && frames->skins[static_cast<std::size_t>(frame)])
    pSkin = frames->skins[static_cast<std::size_t>(frame)].get();
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}
