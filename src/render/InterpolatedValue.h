#pragma once
// A number animated from `from` to `to` along one of the easing curves (InterpolationCurve) as
// its progress grows by `speed` per second. Game objects keep these as members to fade colours,
// scale sprites and turn angles; `interpolate` is also used on its own by effects. In angle mode
// the value is in radians, kept in [0, 2 pi), and transitions take the short way round.

#include <cstdint>

#include "core/XafBase.h"

class InterpolatedValue : public XafBase {
 public:
  InterpolatedValue(std::int32_t type, float speed, bool bClamp, bool bAngle);

  // from + (to - from) * s(t) for the curve type; any other type ends the program.
  static float interpolate(std::int32_t type, float from, float to, float t);
  // a modulo 2 pi, plus 2 pi when a is negative.
  static float wrapAngle(float a);
  // a moved by whole turns until it lies within pi of reference.
  static float nearestTurn(float a, float reference);
  // a + (b - a) * f along the shorter arc: both wrapped first, then a moved by a turn when they lie
  // more than pi apart. The result is not wrapped again.
  static float lerpAngle(float a, float b, float f);

  // Advances the progress and evaluates the curve; children and the state machine do not tick.
  void tick(double time, double dt) override;
  // Starts a transition from the current value; a speed above 0 replaces the current one.
  void setTarget(float target, float newSpeed);
  // setTarget with the current speed, only when the target differs from the current end.
  void setTargetIfChanged(float target);
  // Changes the end without restarting: the running transition bends towards the new end.
  void moveTarget(float target);
  // Jumps to v.
  void set(float v);

  // The base fields, then speed, from, to and progress as 16-bit floats; the receiver recomputes
  // the value on its next tick.
  void serializeFields(Packet& packet) override;
  // serializeFields, then the curve type.
  virtual void serializeWithType(Packet& packet);
  // Adds the base properties, then ends the program: these values have no property interface.
  void addPropertiesTo(PropertyContainer* container) override;

  float value = 0.0f;
  // Progress per second.
  float speed;
  std::int32_t type;
  // The progress is kept in [0, 1].
  bool bClamp;
  // The value is an angle in radians.
  bool bAngle;
  float from = 0.0f;
  float to = 0.0f;
  // The curve parameter t.
  float progress = 0.0f;
};
