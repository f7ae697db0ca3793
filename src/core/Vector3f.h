#pragma once
// Three single-precision floats: a point or a direction in world units.

#include <cstdint>

class Vector3f {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3f() = default;
  constexpr Vector3f(float x, float y, float z) : x(x), y(y), z(z) {}

  // ---- measures ----
  // x * x + y * y + z * z.
  float lengthSquared() const { return x * x + y * y + z * z; }
  float length() const;
  // The length of the difference of the two vectors.
  float distance(const Vector3f& other) const { return (*this - other).length(); }
  // True when the other point lies strictly closer than radius; a point exactly at the radius
  // is outside.
  bool isWithin(const Vector3f& other, float radius) const;

  // ---- derived vectors ----
  // A vector of length 1 in the same direction; the zero vector for a zero vector.
  Vector3f getNormalized() const;
  float dot(const Vector3f& other) const { return x * other.x + y * other.y + z * other.z; }
  Vector3f cross(const Vector3f& other) const {
    return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
  }

  // ---- curves ----
  // The point between from and to at t (clamped to [0, 1]) along an easing curve
  // (InterpolationCurve), component by component. An unknown type leaves this vector unchanged.
  void setInterpolated(const Vector3f& from, const Vector3f& to, float t, std::int32_t type);
  // The point at t (clamped to [0, 1]) on the cubic Bezier curve with the control points start,
  // start + startTangent, end - endTangent and end.
  void setBezier(const Vector3f& start, const Vector3f& startTangent, const Vector3f& end, const Vector3f& endTangent,
                 float t);

  // ---- arithmetic ----
  Vector3f operator+(const Vector3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3f operator-(const Vector3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3f operator-() const { return {-x, -y, -z}; }
  Vector3f operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3f& operator+=(const Vector3f& o) { return *this = *this + o; }
  Vector3f& operator-=(const Vector3f& o) { return *this = *this - o; }
  Vector3f& operator*=(float s) { return *this = *this * s; }
  bool operator==(const Vector3f& o) const = default;
};
