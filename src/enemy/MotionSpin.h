#pragma once
// An endless turn on the spot: the heading grows by angularSpeed per second, wrapped into [0, 2π),
// while the position stays where the Navigator is. Its progress stays 0, so it never finishes: it
// ends when the queue is cleared or the owner goes away. Its weight stays 0 as well, so a spinning
// Navigator follows nothing. A formation group's spin turns its whole formation.

#include "core/RuntimeClass.h"
#include "enemy/NavigatorStep.h"

class MotionSpin : public NavigatorStep {
  XAF_DECLARE_CLASS(MotionSpin)

 public:
  MotionSpin() = default;

  // --- operations replaced ---
  void tick(double time, double dt) override;
  // The step's fields, then angularSpeed (16-bit float).
  void serializeFields(Packet& packet) override;

  // --- remote call on every machine ---
  // Both travel as 16-bit floats.
  void setSpin(float newHeading, float newAngularSpeed);
  void local_setSpin(float newHeading, float newAngularSpeed) { heading = newHeading, angularSpeed = newAngularSpeed; }

  float angularSpeed = 0.0f;  // radians per second
};
