#pragma once
// A timed move along a circular arc around a centre, from wherever the Navigator is when the step
// starts, through a sweep (counter-clockwise, or clockwise with bReverse), heading along the
// circle. The sweep is the one motion parameter that travels as a full 32-bit float.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/MotionProgress.h"

class MotionArc : public MotionProgress {
  XAF_DECLARE_CLASS(MotionArc)

 public:
  MotionArc() = default;

  // --- operations replaced ---
  // First tick: the start and end angles and the radius from the Navigator's local position, the
  // rate (speed / arc length); then the common rule; then the point and heading at progress.
  void tick(double time, double dt) override;
  // The progress fields, then centre x and y (z reads as 0), sweep, bReverse (bit), radius,
  // startAngle and endAngle, all 16-bit floats.
  void serializeFields(Packet& packet) override;
  // One line from the centre to the current position, grey to white, in the followed frame.
  void render() override;

  // --- remote call on every machine ---
  // The sweep travels as its raw 32 bits, the rest as 16-bit floats and a bit.
  void setArc(float newSpeed, bool isRate, const Vector3f& newCentre, float newSweep, bool reverse);
  void local_setArc(float newSpeed, bool isRate, const Vector3f& newCentre, float newSweep, bool reverse);

  // --- fields, in their documented order ---
  Vector3f centre;
  float sweep = 0.0f;  // radians
  bool bReverse = false;
  // Fixed on the first tick.
  float startAngle = 0.0f;
  float endAngle = 0.0f;
  float radius = 0.0f;
};
