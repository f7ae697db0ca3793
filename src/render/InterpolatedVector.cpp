/*
 * Moves a point along an easing curve with one shared progress for all three components, so they
 * start and arrive together. setTarget restarts the progress from the point reached so far, and
 * tick computes the next value.
 */
#include "render/InterpolatedVector.h"

#include <algorithm>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "render/InterpolatedValue.h"

InterpolatedVector::InterpolatedVector(std::int32_t type, float speed) : speed(speed), type(type) {}

void InterpolatedVector::tick(double, double dt) {
  progress = static_cast<float>(progress + speed * dt);
  const float t = bClamp ? std::clamp(progress, 0.0f, 1.0f) : progress;
  value.x = InterpolatedValue::interpolate(type, from.x, to.x, t);
  value.y = InterpolatedValue::interpolate(type, from.y, to.y, t);
  value.z = InterpolatedValue::interpolate(type, from.z, to.z, t);
}

void InterpolatedVector::setTarget(float x, float y, float z) {
  from = value;
  to = Vector3f(x, y, z);
  progress = 0.0f;
}

void InterpolatedVector::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  // The writer clears its own z too, so both sides go on to evaluate the same path.
  from.z = 0.0f;
  to.z = 0.0f;
  packet.doFloat16(from.x);
  packet.doFloat16(from.y);
  packet.doFloat16(to.x);
  packet.doFloat16(to.y);
  packet.doFloat16(progress);
}

void InterpolatedVector::addPropertiesTo(PropertyContainer* container) {
  XafBase::addPropertiesTo(container);
  XAF_FATAL(u"Unimplemented.");
}
