#pragma once
// A 4x4 single-precision matrix in the engine's convention: left-handed, points are row vectors
// transformed as p * M (the translation is the fourth row), and projections map depth to 0..1.
// A product A * B applies A first, then B.

#include "core/Vector3f.h"

namespace platform {
struct D3DMATRIX;
}

class Matrix4f {
 public:
  float m[4][4] = {};

  // ---- construction ----
  static Matrix4f identity();
  static Matrix4f scaling(float sx, float sy, float sz);
  static Matrix4f translation(float tx, float ty, float tz);
  // Rotations about one axis, clockwise when looking along the axis towards the origin.
  static Matrix4f rotationX(float angle);
  static Matrix4f rotationY(float angle);
  static Matrix4f rotationZ(float angle);
  // Roll about z first, then pitch about x, then yaw about y.
  static Matrix4f rotationYawPitchRoll(float yaw, float pitch, float roll);
  // The view transform of an eye at `eye` looking at `at`, with `up` the upward direction.
  static Matrix4f lookAtLH(const Vector3f& eye, const Vector3f& at, const Vector3f& up);
  // A perspective projection whose view volume is width x height at the near plane; depth runs
  // from 0 at the near plane to 1 at the far plane.
  static Matrix4f perspectiveLH(float width, float height, float zNear, float zFar);

  // ---- operations ----
  Matrix4f operator*(const Matrix4f& other) const;
  // Writes the inverse into result and returns true; returns false (result untouched) when the
  // matrix is singular.
  [[nodiscard]] bool getInverse(Matrix4f& result) const;
  // The point (p, 1) * M divided by its w; left undivided when w is 0.
  Vector3f transformCoord(const Vector3f& p) const;

  // ---- the graphics device's form, which has the same layout ----
  platform::D3DMATRIX toDeviceMatrix() const;
  static Matrix4f fromDeviceMatrix(const platform::D3DMATRIX& matrix);

  bool operator==(const Matrix4f& other) const = default;
};
