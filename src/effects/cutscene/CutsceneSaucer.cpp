/*
 * Advances a looping phase by the frame time and shows the picture it points to, starting at a
 * random phase.
 */
#include "effects/cutscene/CutsceneSaucer.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "effects/cutscene/CutsceneFrames.h"
#include "render/NamedResources.h"

namespace {

constexpr float CYCLES_PER_SECOND = 2.0f;

}  // namespace

CutsceneSaucer::CutsceneSaucer() {
  frames = findTexture(u"flyingSaucer");
  phase = localRandomFraction();
}

void CutsceneSaucer::tick(double time, double dt) {
  XafBase::tick(time, dt);
  phase = std::fmod(static_cast<float>(phase + CYCLES_PER_SECOND * dt), 1.0f);
  const auto n = cutsceneFrameCount(frames);
  // With 9 frames, a phase of 0.5 picks index 8 × 0.5 = 4.
  Skin* frame = cutsceneFrame(frames, static_cast<std::int32_t>(static_cast<float>(n - 1) * phase));
  if (frame && frame != pSkin) setSkin(frame);
}
