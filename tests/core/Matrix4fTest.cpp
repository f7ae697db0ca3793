/*
 * The conventions of Matrix4f are fixed by transforming simple points whose images can be worked
 * out by hand: row vectors, left-handed axes and depth from 0 to 1. Composite matrices are then
 * compared with products of simpler ones, with their inverses and with the platform's device
 * matrix. The expectNear overloads compare component by component with a tolerance, since the
 * trigonometry leaves rounding errors.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "core/Matrix4f.h"
#include "platform/GraphicsTypes.h"

namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2;

void expectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void expectNear(const Matrix4f& expected, const Matrix4f& actual, float tolerance = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance) << i << "," << j;
}

TEST(Matrix4f, RowVectorsApplyTheLeftMatrixFirst) {
  const Matrix4f m = Matrix4f::translation(1, 2, 3) * Matrix4f::scaling(2, 2, 2);
  // The origin moves to (1, 2, 3) and is then doubled. With the factors applied the other way
  // round it would end at (1, 2, 3).
  expectNear({2, 4, 6}, m.transformCoord({0, 0, 0}));
  expectNear({4, 4, 6}, m.transformCoord({1, 0, 0}));
}

TEST(Matrix4f, LeftHandedRotations) {
  expectNear({0, 1, 0}, Matrix4f::rotationZ(HALF_PI).transformCoord({1, 0, 0}));
  expectNear({0, 0, -1}, Matrix4f::rotationY(HALF_PI).transformCoord({1, 0, 0}));
  expectNear({0, 0, 1}, Matrix4f::rotationX(HALF_PI).transformCoord({0, 1, 0}));
}

TEST(Matrix4f, YawPitchRollRollsFirstThenPitchesThenYaws) {
  const float yaw = 0.3f, pitch = -1.1f, roll = 2.4f;
  // Three different angles, none of them zero, make a swapped order or a swapped argument show up.
  expectNear(Matrix4f::rotationZ(roll) * Matrix4f::rotationX(pitch) * Matrix4f::rotationY(yaw),
             Matrix4f::rotationYawPitchRoll(yaw, pitch, roll));
  // Yaw alone turns +z towards +x; roll alone turns +x towards +y.
  expectNear({1, 0, 0}, Matrix4f::rotationYawPitchRoll(HALF_PI, 0, 0).transformCoord({0, 0, 1}));
  expectNear({0, 1, 0}, Matrix4f::rotationYawPitchRoll(0, 0, HALF_PI).transformCoord({1, 0, 0}));
}

TEST(Matrix4f, LookAtAndPerspective) {
  const Matrix4f view = Matrix4f::lookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  // The eye stands at z = -10 looking towards +z, so the origin lies 10 in front of it.
  expectNear({0, 0, 10}, view.transformCoord({0, 0, 0}));
  expectNear({1, 2, 10}, view.transformCoord({1, 2, 0}));
  // Looking down +x with y up: +z is to the left, so it maps to -x in view space.
  const Matrix4f side = Matrix4f::lookAtLH({0, 0, 0}, {5, 0, 0}, {0, 1, 0});
  expectNear({-1, 0, 0}, side.transformCoord({0, 0, 1}));

  // A view volume 2 wide at the near plane 1: depth 0 at the near plane, 1 at the far plane.
  const Matrix4f projection = Matrix4f::perspectiveLH(2, 3, 1, 100);
  expectNear({1, 0, 0}, projection.transformCoord({1, 0, 1}));
  // The volume widens with distance: at z = 100 its edge is at x = 100, which the division by w
  // brings back to 1.
  expectNear({1, 0, 1}, projection.transformCoord({100, 0, 100}), 1e-4f);
  // The height is 3, so the upper edge at the near plane is y = 1.5.
  expectNear({0, 1, 0}, projection.transformCoord({0, 1.5f, 1}));
}

TEST(Matrix4f, InverseUndoesTheTransform) {
  // The perspective factor makes the last column differ from 0, 0, 0, 1, so an inverse that
  // handles only affine matrices would fail here.
  const Matrix4f m = Matrix4f::scaling(2, 3, 0.5f) * Matrix4f::rotationYawPitchRoll(0.4f, 1.2f, -0.7f) *
                     Matrix4f::translation(5, -3, 8) * Matrix4f::perspectiveLH(2, 1.5f, 1, 1000);
  Matrix4f inverse;
  ASSERT_TRUE(m.getInverse(inverse));
  expectNear(Matrix4f::identity(), m * inverse, 1e-4f);
  expectNear(Matrix4f::identity(), inverse * m, 1e-4f);
  const Vector3f p(0.3f, -2, 7);
  // The looser tolerance allows for rounding that grows through two transforms and their divisions
  // by w.
  expectNear(p, inverse.transformCoord(m.transformCoord(p)), 1e-3f);
}

TEST(Matrix4f, TheDeviceMatrixHasTheSameRowsAndComposesAlike) {
  const Matrix4f a = Matrix4f::rotationYawPitchRoll(0.2f, 0.4f, 0.6f) * Matrix4f::translation(1, 2, 3);
  const Matrix4f b = Matrix4f::lookAtLH({1, 2, -5}, {0, 0, 0}, {0, 1, 0});
  EXPECT_EQ(a, Matrix4f::fromDeviceMatrix(a.toDeviceMatrix()));
  // The translation sits in the last row, so its z of 3 is at row 3, column 2. The rotation comes
  // first and leaves that row alone.
  EXPECT_EQ(3.0f, a.toDeviceMatrix().m[3][2]);
  expectNear(a * b, Matrix4f::fromDeviceMatrix(platform::multiply(a.toDeviceMatrix(), b.toDeviceMatrix())));
}

TEST(Matrix4f, SingularMatricesAreReported) {
  Matrix4f untouched = Matrix4f::translation(1, 1, 1);
  EXPECT_FALSE(Matrix4f::scaling(1, 0, 1).getInverse(untouched));
  EXPECT_FALSE(Matrix4f().getInverse(untouched));
  // A failed inversion must leave the output as it was, so a caller can keep its earlier matrix.
  EXPECT_EQ(Matrix4f::translation(1, 1, 1), untouched);
}

}  // namespace
