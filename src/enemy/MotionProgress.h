#pragma once
// A timed step: progress runs from 0 to 1 at a rate fixed on the first tick, from a speed in units
// per second along the step's way (each subclass measures its way) or given directly as progress
// per second (bIsRate). The weight moves from startWeight to targetWeight with the progress. The
// game never creates this base; Bezier, line and arc steps derive from it.

#include "core/RuntimeClass.h"
#include "enemy/NavigatorStep.h"

class MotionProgress : public NavigatorStep {
  XAF_DECLARE_CLASS(MotionProgress)

 public:
  MotionProgress() = default;

  // --- operations replaced ---
  // The common rule each subclass runs after its own first-tick work: the first-tick weights, then
  // progress + rate × dt (at most 1; an infinite rate, from a way of length 0, ends the step at
  // once whatever dt) and the weight along the way.
  void tick(double time, double dt) override;
  // The step's fields, then bIsRate (bit), speed and rate (16-bit floats).
  void serializeFields(Packet& packet) override;

  // --- remote call on every machine ---
  void setSpeed(float value, bool isRate);
  void local_setSpeed(float value, bool isRate) { speed = value, bIsRate = isRate; }

  // The rate for a way of this length: speed / distance, with a way of length 0 giving an infinite
  // rate for a positive speed and 0 for none (never 0 / 0).
  float rateOver(float distance) const;

  // --- fields, in their documented order ---
  // True: speed is progress per second; false: units per second along the way.
  bool bIsRate = false;
  float speed = 0.0f;
  // Progress per second, fixed on the first tick.
  float rate = 0.0f;
};
