#pragma once
// One timed move of a BlenderCamera, queued as its child: after delay seconds the camera travels
// to position along an easing curve in duration seconds. The cutscene screens make them.
//
// Not a registered class: it answers with Camera's record.

#include <cstdint>

#include "render/Camera.h"

class CameraMove : public Camera {
 public:
  CameraMove() = default;
  ~CameraMove() override;

  // While progress is below 1, elapsed grows by dt and progress becomes elapsed / duration (1 for
  // a duration of 0), clamped to [0, 1].
  void tick(double time, double dt) override;

  std::int32_t curveType = 6;  // an InterpolationCurve type
  double duration = 1.0;
  double elapsed = 0.0;
  float progress = 0.0f;
  double delay = 0.0;  // seconds before the move starts
};
