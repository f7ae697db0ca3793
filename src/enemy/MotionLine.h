#pragma once
// A timed straight move from wherever the Navigator is when the step starts to a target, keeping the
// Navigator's angle of that moment as its heading. A speed is measured against the target as the
// Navigator will see it: in the followed object's frame when the move is relative to one.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/MotionProgress.h"

class MotionLine : public MotionProgress {
  XAF_DECLARE_CLASS(MotionLine)

 public:
  MotionLine() = default;

  // --- operations replaced ---
  // First tick: start and heading from the Navigator's local placement, the rate; then the common
  // rule; then the point at progress between start and target.
  void tick(double time, double dt) override;
  // The progress fields, then start and target x and y (z reads as 0 on both ends).
  void serializeFields(Packet& packet) override;
  // One line from start to target, grey to white, in the followed object's frame when there is one.
  void render() override;

  // --- remote call on every machine ---
  // speed and target travel as 16-bit floats; the target's z as 0.
  void setTarget(float newSpeed, bool isRate, const Vector3f& newTarget);
  void local_setTarget(float newSpeed, bool isRate, const Vector3f& newTarget);

  // --- fields, in their documented order ---
  Vector3f start;  // taken on the first tick
  Vector3f target;
};
