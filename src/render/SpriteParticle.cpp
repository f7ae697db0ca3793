/*
 * The constructor fixes the end points, roll and size once; each tick works out age, place and
 * frame afresh from rate and timeInState.
 */
#include "render/SpriteParticle.h"

#include <cmath>
#include <cstdint>

#include "core/InterpolationCurve.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "render/Texture.h"

SpriteParticle::SpriteParticle(const Vector3f& start, float distance, float angle, float size, UColor colour,
                               Texture* frames, double rate)
    : pFrames(frames),
      start(start),
      end(start + Vector3f(std::cos(angle), std::sin(angle), 0.0f) * distance),
      rate(rate) {
  color = colour;
  bSkipVisibility = true;
  rotation.z = localRandomFraction() * FULL_TURN;
  scale.x = size;
  scale.y = size;
  // Roll and size keep their values for the whole life, so tick has just the position to refresh.
  updateXformOf(XFORM_LINEAR);
}

void SpriteParticle::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const float t = static_cast<float>(rate * timeInState);
  if (t > 1.0f) {
    bDeleted = true;
    return;
  }
  const std::int32_t frameCount = static_cast<std::int32_t>(pFrames->skins.size());
  // With 5 frames, t = 0.6 gives 2.4 and so frame 2. A texture without skins makes frameCount 0,
  // which fails the range check below.
  const std::int32_t frame = static_cast<std::int32_t>(t * static_cast<float>(frameCount - 1));
  position.setInterpolated(start, end, t, InterpolationCurve::EASE_OUT);
  // A frame outside the texture's skins, or a null one, keeps the skin shown.
  if (frame >= 0 && frame < frameCount && pFrames->skins[frame]) pSkin = pFrames->skins[frame].get();
  updateXformOf(XFORM_POSITION);
}
