/*
 * Advances the position by the velocity and the animation by a phase that wraps at 1, both scaled
 * by dt and so independent of the frame rate.
 */
#include "effects/cutscene/CutsceneLavaAsteroid.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "effects/cutscene/CutsceneFrames.h"
#include "render/NamedResources.h"

CutsceneLavaAsteroid::CutsceneLavaAsteroid(float x, float y, float z, const Vector3f& velocity) : velocity(velocity) {
  phase = localRandomFraction();
  rate = 0.5f + 0.5f * localRandomFraction();
  frames = findTexture(u"asteroidLava");
  setPosition(x, y, z);
}

void CutsceneLavaAsteroid::tick(double time, double dt) {
  XafBase::tick(time, dt);
  position += velocity * static_cast<float>(dt);
  updateXformOf(XFORM_POSITION);
  phase = std::fmod(static_cast<float>(phase + rate * dt), 1.0f);
  const auto n = cutsceneFrameCount(frames);
  // Truncated to an index: nine frames at phase 0.5 give 8 × 0.5 = 4.
  Skin* frame = cutsceneFrame(frames, static_cast<std::int32_t>(static_cast<float>(n - 1) * phase));
  if (frame && frame != pSkin) setSkin(frame);
}
