/*
 * Turns a one-second phase into a frame index that runs up through the texture and back.
 */
#include "effects/cutscene/CutsceneFryingPan.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "effects/cutscene/CutsceneFrames.h"
#include "render/NamedResources.h"

CutsceneFryingPan::CutsceneFryingPan() {
  frames = findTexture(u"fryingPan");
  phase = localRandomFraction();
}

void CutsceneFryingPan::tick(double time, double dt) {
  XafBase::tick(time, dt);
  phase = std::fmod(static_cast<float>(phase + dt), 1.0f);
  const auto n = cutsceneFrameCount(frames);
  // With five frames, phase 0.25 gives frame 2 and phase 0.5 the last, frame 4.
  Skin* frame =
      cutsceneFrame(frames, static_cast<std::int32_t>(static_cast<float>(n - 1) * 2.0f * cutscenePingPong(phase)));
  if (frame && frame != pSkin) setSkin(frame);
}
