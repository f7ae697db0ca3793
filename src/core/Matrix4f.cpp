/*
 * Builds, combines, inverts and applies 4x4 matrices for row vectors. The builders begin with an
 * identity or a zero-filled matrix and set just the elements that differ, so an element not
 * mentioned keeps its 0 or 1. Results are put together in a local matrix and handed back by value
 * or, for the inverse, copied out at the end. The device conversions are plain copies of the
 * sixteen floats.
 */
#include "core/Matrix4f.h"

#include <cmath>
#include <cstring>

#include "platform/GraphicsTypes.h"

// toDeviceMatrix and fromDeviceMatrix copy raw bytes between the two types, so a difference in
// size has to stop the build.
static_assert(sizeof(platform::D3DMATRIX) == sizeof(Matrix4f));

Matrix4f Matrix4f::identity() { return scaling(1.0f, 1.0f, 1.0f); }

// The elements not set here are 0 from the initialiser of m.
Matrix4f Matrix4f::scaling(float sx, float sy, float sz) {
  Matrix4f r;
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  r.m[3][3] = 1.0f;
  return r;
}

Matrix4f Matrix4f::translation(float tx, float ty, float tz) {
  Matrix4f r = identity();
  r.m[3][0] = tx;
  r.m[3][1] = ty;
  r.m[3][2] = tz;
  return r;
}

// A quarter turn takes +y to +z: the row (0, 1, 0) picks out the second row, (0, c, s), which is
// then (0, 0, 1).
Matrix4f Matrix4f::rotationX(float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  Matrix4f r = identity();
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

// The signs are mirrored against the other two axes: a quarter turn takes +z to +x, and +x to -z.
Matrix4f Matrix4f::rotationY(float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  Matrix4f r = identity();
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

// A quarter turn takes +x to +y.
Matrix4f Matrix4f::rotationZ(float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  Matrix4f r = identity();
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

namespace {

// The sine and cosine of an angle; an angle of zero (either sign) is its own sine, with cosine 1,
// as the library gives them, without the call: a turn about one axis costs one sine and cosine.
void sineCosine(float angle, float& s, float& c) {
  if (angle == 0.0f) {
    s = angle;
    c = 1.0f;
    return;
  }
  s = std::sin(angle);
  c = std::cos(angle);
}

}  // namespace

Matrix4f Matrix4f::rotationYawPitchRoll(float yaw, float pitch, float roll) {
  // The product rotationZ(roll) * rotationX(pitch) * rotationY(yaw), written out.
  float sy, cy, sp, cp, sr, cr;
  sineCosine(yaw, sy, cy);
  sineCosine(pitch, sp, cp);
  sineCosine(roll, sr, cr);
  Matrix4f r = identity();
  // With yaw and roll 0 the nine terms reduce to rotationX(pitch): the second row becomes (0, cp,
  // sp) and the third (0, -sp, cp). Any change to a sign here must keep agreeing with the three
  // single-axis functions.
  r.m[0][0] = cr * cy + sr * sp * sy;
  r.m[0][1] = sr * cp;
  r.m[0][2] = sr * sp * cy - cr * sy;
  r.m[1][0] = cr * sp * sy - sr * cy;
  r.m[1][1] = cr * cp;
  r.m[1][2] = sr * sy + cr * sp * cy;
  r.m[2][0] = cp * sy;
  r.m[2][1] = -sp;
  r.m[2][2] = cp * cy;
  return r;
}

// The eye's axes become the columns of the result. eye and at must differ and up must not be
// parallel to the line between them, or an axis has no direction.
Matrix4f Matrix4f::lookAtLH(const Vector3f& eye, const Vector3f& at, const Vector3f& up) {
  Vector3f zAxis = (at - eye).getNormalized();
  Vector3f xAxis = up.cross(zAxis).getNormalized();
  // Needs no normalizing: zAxis and xAxis are unit vectors at right angles, so their cross product
  // has length 1.
  Vector3f yAxis = zAxis.cross(xAxis);
  Matrix4f r;
  const Vector3f* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int column = 0; column < 3; ++column) {
    r.m[0][column] = axes[column]->x;
    r.m[1][column] = axes[column]->y;
    r.m[2][column] = axes[column]->z;
    // Moves the eye to the origin. An eye at (0, 0, -5) looking at the origin has the z axis (0,
    // 0, 1), so this gives 5 and the origin lands at depth 5.
    r.m[3][column] = -axes[column]->dot(eye);
  }
  r.m[3][3] = 1.0f;
  return r;
}

// width and height must not be 0, and zNear and zFar must differ, since each is divided by.
Matrix4f Matrix4f::perspectiveLH(float width, float height, float zNear, float zFar) {
  Matrix4f r;
  r.m[0][0] = 2.0f * zNear / width;
  r.m[1][1] = 2.0f * zNear / height;
  r.m[2][2] = zFar / (zFar - zNear);
  // Makes w the view depth z, so that the later division by w shrinks distant things. m[3][3] must
  // stay 0 for this.
  r.m[2][3] = 1.0f;
  // With zNear 1 and zFar 101, m[2][2] is 1.01 and this is -1.01: z = 1 gives 0 / 1 = 0, and z =
  // 101 gives 101 / 101 = 1.
  r.m[3][2] = zNear * zFar / (zNear - zFar);
  return r;
}

Matrix4f Matrix4f::operator*(const Matrix4f& other) const {
  // A separate result keeps both operands intact while they are still being read, so a matrix can
  // be multiplied by itself.
  Matrix4f r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j] + m[i][3] * other.m[3][j];
  return r;
}

bool Matrix4f::getInverse(Matrix4f& result) const {
  // Cofactors from the 2x2 sub-determinants of the upper and lower row pairs.
  const float(&a)[4][4] = m;
  float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  // For scaling(2, 4, 5), s0 is 8 and c5 is 5, so det is 40 and r.m[0][0] becomes 4 * 5 / 40 =
  // 0.5.
  float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Just an exact 0 counts as singular; a tiny determinant is still inverted. The second test
  // refuses elements that are NaN or infinite and products that overflow.
  if (det == 0.0f || !std::isfinite(det)) return false;
  float k = 1.0f / det;
  Matrix4f r;
  r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
  r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
  r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
  r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
  r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
  r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
  r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
  r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
  r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
  r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
  r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
  r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
  r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
  r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
  r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
  r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
  // Written last, so result may be the very matrix being inverted, and a refused matrix leaves it
  // alone.
  result = r;
  return true;
}

Vector3f Matrix4f::transformCoord(const Vector3f& p) const {
  float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
  float z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
  float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
  // An affine matrix gives w = 1: the division would change nothing.
  if (w == 0.0f || w == 1.0f) return {x, y, z};
  // Reached for projections: with perspectiveLH, w is the view depth, and the division yields the
  // screen position and the 0..1 depth.
  float k = 1.0f / w;
  return {x * k, y * k, z * k};
}

platform::D3DMATRIX Matrix4f::toDeviceMatrix() const {
  platform::D3DMATRIX result;
  // Both sides hold rows in the same order, so nothing is transposed.
  std::memcpy(result.m, m, sizeof m);
  return result;
}

Matrix4f Matrix4f::fromDeviceMatrix(const platform::D3DMATRIX& matrix) {
  Matrix4f result;
  std::memcpy(result.m, matrix.m, sizeof result.m);
  return result;
}
