#pragma once
// A point animated from `from` to `to` along an easing curve, component by component. Replicated
// positions are smoothed between network ticks with one whose speed is the network tick rate.

#include <cstdint>

#include "core/Vector3f.h"
#include "core/XafBase.h"

class InterpolatedVector : public XafBase {
 public:
  InterpolatedVector(std::int32_t type, float speed);

  // Advances the progress (kept unclamped) and evaluates the curve at it, clamped to [0, 1] with
  // bClamp; children and the state machine do not tick.
  void tick(double time, double dt) override;
  // Starts a transition from the current value to (x, y, z) at the same speed.
  void setTarget(float x, float y, float z);

  // The base fields, then from.x, from.y, to.x, to.y and progress as 16-bit floats. Only the
  // plane travels: the z of both ends becomes 0 on both sides.
  void serializeFields(Packet& packet) override;
  // Adds the base properties, then ends the program: vectors have no property interface.
  void addPropertiesTo(PropertyContainer* container) override;

  Vector3f value;
  // Progress per second.
  float speed;
  std::int32_t type;
  bool bClamp = true;
  Vector3f from;
  Vector3f to;
  float progress = 0.0f;
};
