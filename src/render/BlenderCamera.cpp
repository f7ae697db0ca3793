/*
 * Builds the camera's position anew on each postTick by folding the queued moves over home, each
 * move starting from the point the one before it produced. This runs after the context's contents
 * have ticked and replaces the eye that Camera::tick placed earlier in the turn.
 */
#include "render/BlenderCamera.h"

#include <algorithm>
#include <cmath>

#include "core/ChildIterator.h"
#include "render/CameraMove.h"

BlenderCamera::BlenderCamera() : home(position) {}

BlenderCamera::~BlenderCamera() = default;

void BlenderCamera::setPosition(float x, float y, float z) {
  home = position = Vector3f(x, y, z);
  target.x = x;
  target.y = y;
  while (BasicLink* move = lastChild) move->destroy();
}

void BlenderCamera::postTick(double time, double dt) {
  Vector3f point = home;
  for (ChildIterator it(this, 0); !it.bDone; it.next()) {
    auto* move = static_cast<CameraMove*>(it.current);
    if (move->delay > 0.0) {
      move->delay -= dt;
      continue;
    }
    move->tick(time, dt);
    point.setInterpolated(point, move->position, move->progress, move->curveType);
    // The finished move takes over as the start of the ones after it.
    if (move->progress >= 1.0f && move->prev) move->prev->destroy();
  }
  position = point;
  target.x = point.x;
  target.y = point.y;

  if (shakeDuration > shakeElapsed) {
    shakeElapsed = std::clamp(shakeElapsed + dt, 0.0, shakeDuration);
    // With duration 2, elapsed 1 and amplitude 0.1 the roll is cos(32) × 0.1, about 0.083 radians.
    roll = static_cast<float>(std::cos(32.0 * shakeElapsed) * (shakeDuration - shakeElapsed) * shakeAmplitude);
  }
  placeEye(false);
}
