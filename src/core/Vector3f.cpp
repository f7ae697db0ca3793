/*
 * Implements the vector's measuring and interpolation methods; setBezier builds on
 * setInterpolated, which works out each component through InterpolationCurve.
 */
#include "core/Vector3f.h"

#include <algorithm>
#include <cmath>

#include "core/InterpolationCurve.h"

float Vector3f::length() const { return std::sqrt(lengthSquared()); }

// Compares squares, which needs no root; a distance equal to the radius is outside.
bool Vector3f::isWithin(const Vector3f& other, float radius) const {
  return radius * radius > (*this - other).lengthSquared();
}

Vector3f Vector3f::getNormalized() const {
  float len = length();
  if (len == 0.0f) return {};
  return *this * (1.0f / len);
}

void Vector3f::setInterpolated(const Vector3f& from, const Vector3f& to, float t, std::int32_t type) {
  // An unknown type leaves the vector unchanged.
  if (!InterpolationCurve::isKnown(type)) return;
  t = std::clamp(t, 0.0f, 1.0f);
  // Computed into a temporary: from or to may be this vector.
  Vector3f result(InterpolationCurve::apply(type, from.x, to.x, t), InterpolationCurve::apply(type, from.y, to.y, t),
                  InterpolationCurve::apply(type, from.z, to.z, t));
  *this = result;
}

void Vector3f::setBezier(const Vector3f& start, const Vector3f& startTangent, const Vector3f& end,
                         const Vector3f& endTangent, float t) {
  const Vector3f p1 = start + startTangent;
  // Subtracted, so that the curve arrives at end in the direction of endTangent.
  const Vector3f p2 = end - endTangent;
  // de Casteljau: three levels of linear interpolation.
  Vector3f a, b, c, d, e;
  a.setInterpolated(start, p1, t, 1);
  b.setInterpolated(p1, p2, t, 1);
  c.setInterpolated(p2, end, t, 1);
  d.setInterpolated(a, b, t, 1);
  e.setInterpolated(b, c, t, 1);
  // This vector is written last, so start or end may be this vector.
  setInterpolated(d, e, t, 1);
}
