/*
 * Runs a queued move's clock and turns it into progress; BlenderCamera::postTick does the
 * blending.
 */
#include "render/CameraMove.h"

#include <algorithm>

CameraMove::~CameraMove() = default;

void CameraMove::tick(double, double dt) {
  if (progress >= 1.0f) return;
  elapsed += dt;
  const double reached = duration == 0.0 ? 1.0 : elapsed / duration;
  progress = static_cast<float>(std::clamp(reached, 0.0, 1.0));
}
