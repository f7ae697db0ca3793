/*
 * Animates a number or an angle along an easing curve. set and setTarget place the two ends and
 * reset the progress; tick then advances it and recomputes value from the ends, so a new end shows
 * only after the next tick. For angles the ends may lie outside one turn, which lets plain
 * interpolation follow the chosen arc.
 */
#include "render/InterpolatedValue.h"

#include <algorithm>
#include <cmath>

#include "core/ErrorManager.h"
#include "core/InterpolationCurve.h"
#include "core/Packet.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 6.28318530717959f;

}  // namespace

InterpolatedValue::InterpolatedValue(std::int32_t type, float speed, bool bClamp, bool bAngle)
    : speed(speed), type(type), bClamp(bClamp), bAngle(bAngle) {}

float InterpolatedValue::interpolate(std::int32_t type, float from, float to, float t) {
  if (!InterpolationCurve::isKnown(type)) XAF_FATAL(formatString(u"Unknown InterpolatedValue type (%d)", type));
  return InterpolationCurve::apply(type, from, to, t);
}

float InterpolatedValue::wrapAngle(float a) {
  // fmod keeps the sign of a, so -1 leaves -1 and becomes 5.283; a negative whole turn gives 2 pi,
  // not 0.
  float wrapped = std::fmod(a, TWO_PI);
  return a < 0.0f ? wrapped + TWO_PI : wrapped;
}

float InterpolatedValue::nearestTurn(float a, float reference) {
  // An infinite value stays infinite when a turn is taken off, so the loops below would not end.
  if (!std::isfinite(a) || !std::isfinite(reference)) return a;
  // Far away, whole turns no longer change a float one at a time: reduce in one step first.
  if (std::fabs(a - reference) > 64.0f * TWO_PI) a = reference + std::remainder(a - reference, TWO_PI);
  while (a - reference > PI) a -= TWO_PI;
  while (a - reference < -PI) a += TWO_PI;
  return a;
}

float InterpolatedValue::lerpAngle(float a, float b, float f) {
  a = wrapAngle(a);
  b = wrapAngle(b);
  if (b - a > PI)
    a += TWO_PI;
  else if (a - b > PI)
    a -= TWO_PI;
  return a + (b - a) * f;
}

void InterpolatedValue::tick(double, double dt) {
  progress = static_cast<float>(progress + speed * dt);
  // setTarget can store 6.2 as -0.083 to take the short way. The end is wrapped only on arrival;
  // wrapping it earlier would send the blend round the long way.
  if (bAngle && progress >= 1.0f) to = wrapAngle(to);
  if (bClamp) progress = std::clamp(progress, 0.0f, 1.0f);
  value = interpolate(type, from, to, progress);
}

void InterpolatedValue::setTarget(float target, float newSpeed) {
  if (newSpeed > 0.0f) speed = newSpeed;
  // Starting from the value reached so far keeps an interrupted transition from jumping.
  from = value;
  if (bAngle) {
    target = wrapAngle(target);
    const float d = target - from;
    if (d > PI)
      target -= TWO_PI;
    else if (d < -PI)
      target += TWO_PI;
  }
  to = target;
  progress = 0.0f;
}

void InterpolatedValue::setTargetIfChanged(float target) {
  if (target != to) setTarget(target, 0.0f);
}

void InterpolatedValue::moveTarget(float target) { to = bAngle ? nearestTurn(target, to) : target; }

void InterpolatedValue::set(float v) {
  if (bAngle) v = wrapAngle(v);
  value = to = from = v;
  progress = 0.0f;
}

void InterpolatedValue::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  packet.doFloat16(speed);
  packet.doFloat16(from);
  packet.doFloat16(to);
  packet.doFloat16(progress);
}

void InterpolatedValue::serializeWithType(Packet& packet) {
  serializeFields(packet);
  std::int32_t wireType = type;
  packet.doInt(wireType);
  if (packet.isWriting()) return;
  // A curve this side does not know would end the program at the next tick: the peer's packet is
  // dropped instead and the value keeps its curve.
  if (InterpolationCurve::isKnown(wireType))
    type = wireType;
  else
    packet.markMalformed();
}

void InterpolatedValue::addPropertiesTo(PropertyContainer* container) {
  XafBase::addPropertiesTo(container);
  XAF_FATAL(u"Unimplemented.");
}
