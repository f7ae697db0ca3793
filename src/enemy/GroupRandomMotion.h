#pragma once
// A formation that keeps flying to random points of a rectangle: whenever its Navigator's queue is
// empty, the server queues a Bezier leg that leaves along the formation's heading and arrives at a
// new point drawn in the rectangle. Members keep their places relative to the group.

#include "core/RuntimeClass.h"
#include "enemy/Group.h"

class GroupRandomMotion : public Group {
  XAF_DECLARE_CLASS(GroupRandomMotion)

 public:
  // On the server with nothing queued, the next leg; then the group's tick.
  void tick(double time, double dt) override;

  // --- remote calls on every machine ---
  // Every value but the flag travels as a 16-bit float, which the sender also keeps.
  void construct(float speed, bool isRate, float tangent, float left, float right, float bottom, float top);
  void local_construct(float speed, bool isRate, float tangent, float left, float right, float bottom, float top);

  // --- fields, in their documented order (server side) ---
  float pathSpeed = 0.0f;  // as MotionProgress::setSpeed takes it
  bool bPathIsRate = false;
  float tangentLength = 0.0f;  // the curviness of each leg
  float xMin = 0.0f;
  float xMax = 0.0f;
  float yMin = 0.0f;
  float yMax = 0.0f;

 private:
  // Server: a registered Bezier leg from the Navigator's output to a random point, queued.
  void queueNextLeg();
};
