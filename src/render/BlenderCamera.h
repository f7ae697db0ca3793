#pragma once
// The camera of a ContextBlender: it rests at home, travels along its queued camera moves (its
// children) and can be shaken. A shake is started by setting shakeDuration and shakeAmplitude and
// clearing shakeElapsed; the roll then swings and dies away, ending at exactly 0.
//
// Not a registered class: it answers with Camera's record.

#include "core/Vector3f.h"
#include "render/Camera.h"

class BlenderCamera : public Camera {
 public:
  // At the default camera position, which is also home.
  BlenderCamera();
  ~BlenderCamera() override;

  // Home and position become (x, y, z), the target's x and y become x and y, and every queued
  // move is destroyed, the last first.
  void setPosition(float x, float y, float z);

  // From home along each move in list order (a move in its delay only counts the delay down; a
  // finished move deletes the move before it), then the position, the target's x and y, the
  // shake's roll, and eye and look without pixel snapping.
  void postTick(double time, double dt) override;

  Vector3f home;
  double shakeDuration = 0.0;
  double shakeElapsed = 0.0;
  double shakeAmplitude = 0.0;
};
