/*
 * Blends between two angles: setRange first moves the ends by whole turns until their plain
 * difference is the turn wanted, so getValueAt can interpolate them as ordinary numbers and wrap
 * only the result.
 */
#include "render/InterpolatedAngle.h"

#include <algorithm>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "render/InterpolatedValue.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 6.28318530717959f;

}  // namespace

InterpolatedAngle::InterpolatedAngle(std::int32_t type, bool bClamp) : type(type), bClamp(bClamp) {}

void InterpolatedAngle::setRange(float a, float b, bool bShortest) {
  if (bShortest) {
    a = InterpolatedValue::wrapAngle(a);
    b = InterpolatedValue::wrapAngle(b);
    // From 0.1 to 6.2 the gap is 6.1, so the start becomes 6.383 and the blend turns back by
    // 0.183.
    if (b - a > PI)
      a += TWO_PI;
    else if (a - b > PI)
      a -= TWO_PI;
  } else {
    a = InterpolatedValue::nearestTurn(a, from);
    b = InterpolatedValue::nearestTurn(b, to);
  }
  from = a;
  to = b;
}

float InterpolatedAngle::getValueAt(float t) const {
  if (bClamp) t = std::clamp(t, 0.0f, 1.0f);
  return InterpolatedValue::wrapAngle(InterpolatedValue::interpolate(type, from, to, t));
}

void InterpolatedAngle::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  packet.doFloat16(from);
  packet.doFloat16(to);
}

void InterpolatedAngle::addPropertiesTo(PropertyContainer* container) {
  XafBase::addPropertiesTo(container);
  XAF_FATAL(u"Unimplemented.");
}
