/*
 * Pins down the arithmetic of Vector3f and UColor: eased and Bezier interpolation, lengths and
 * products, and the per-channel blend of packed colours. expectClose allows 1e-5 per component
 * where rounding may enter, while EXPECT_EQ is used where the result must be an end point or an
 * untouched value. The vector interpolations clamp t to 0..1, whereas the colour blend takes t as
 * it is and wraps a channel that leaves its range to 8 bits.
 */
#include <gtest/gtest.h>

#include "core/UColor.h"
#include "core/Vector3f.h"

namespace {

void expectClose(const Vector3f& expected, const Vector3f& actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-5f);
  EXPECT_NEAR(expected.y, actual.y, 1e-5f);
  EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST(Vector3f, InterpolationClampsAndFollowsTheCurve) {
  const Vector3f from(1, 2, 3), to(5, -2, 7);
  Vector3f v;
  v.setInterpolated(from, to, 1.5f, 2);
  EXPECT_EQ(to, v);
  v.setInterpolated(from, to, -1.0f, 2);
  EXPECT_EQ(from, v);
  v.setInterpolated(from, to, 0.5f, 1);
  expectClose({3, 0, 5}, v);

  // The sine hump: out to the end at 0.5, back to the start at both ends.
  v.setInterpolated(from, to, 0.5f, 7);
  expectClose(to, v);
  v.setInterpolated(from, to, 0.0f, 7);
  expectClose(from, v);
  v.setInterpolated(from, to, 1.0f, 7);
  expectClose(from, v);

  for (float t : {0.0f, 0.3f, 1.0f}) {
    v.setInterpolated(from, to, t, 0);
    EXPECT_EQ(from, v);
  }
}

TEST(Vector3f, UnknownCurveTypesLeaveTheVector) {
  const Vector3f kept(9, 8, 7);
  for (int type : {18, -1}) {
    Vector3f v = kept;
    // The ends are zeros and ones, so falling back to either of them would show up against 9, 8,
    // 7.
    v.setInterpolated({}, {1, 1, 1}, 0.5f, type);
    EXPECT_EQ(kept, v);
  }
}

TEST(Vector3f, InterpolatingIntoOneOfItsEnds) {
  Vector3f v(0, 0, 0);
  // v is both the start and the destination: a start overwritten before it is read would spoil 0 +
  // 0.25 * 4 = 1.
  v.setInterpolated(v, {4, 4, 4}, 0.25f, 1);
  expectClose({1, 1, 1}, v);
}

TEST(Vector3f, Bezier) {
  const Vector3f start(0, 0, 0), end(4, 2, 0);
  Vector3f v;
  // Zero tangents stay on the straight line, at 3t^2 - 2t^3 of the way.
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    v.setBezier(start, {}, end, {}, t);
    expectClose(end * (3 * t * t - 2 * t * t * t), v);
  }
  // Unclamped, 3t^2 - 2t^3 at t = 2 is 12 - 16 = -4 and would land at (-16, -8, 0).
  v.setBezier(start, {}, end, {}, 2.0f);
  expectClose(end, v);

  // Control points (0,0), (0,3), (3,3), (3,0): the middle is 1/8 P0 + 3/8 P1 + 3/8 P2 + 1/8 P3.
  v.setBezier({0, 0, 0}, {0, 3, 0}, {3, 0, 0}, {0, -3, 0}, 0.5f);
  // The third control point is the end minus its tangent, (3,0) - (0,-3) = (3,3), so x = 9/8 + 3/8
  // = 1.5 and y = 9/8 + 9/8 = 2.25.
  expectClose({1.5f, 2.25f, 0}, v);
}

TEST(Vector3f, MeasuresAndNormalisation) {
  const Vector3f a(1, 1, 0), b(3, 1, 0);
  EXPECT_FALSE(a.isWithin(b, 2.0f)) << "a point exactly at the radius is outside";
  EXPECT_TRUE(a.isWithin(b, 2.001f));
  EXPECT_FLOAT_EQ(2.0f, a.distance(b));
  EXPECT_FLOAT_EQ(25.0f, Vector3f(3, 4, 0).lengthSquared());
  EXPECT_FLOAT_EQ(5.0f, Vector3f(0, 3, 4).length());
  expectClose({0.6f, 0.8f, 0}, Vector3f(3, 4, 0).getNormalized());
  // A zero vector has no direction; it stays zero instead of being divided by its length.
  EXPECT_EQ(Vector3f(), Vector3f().getNormalized());
  EXPECT_EQ(Vector3f(0, 0, 1), Vector3f(1, 0, 0).cross({0, 1, 0}));
}

struct LerpCase {
  std::uint32_t from, to;
  float t;
  std::uint32_t expected;
};

TEST(UColor, LerpPerChannelTruncated) {
  const LerpCase cases[] = {
      {0xFF000000, 0xFF0000FF, 0.5f, 0xFF00007F},  // 127.5 truncates to 127
      {0x00000000, 0xFFFFFFFF, 1.0f, 0xFFFFFFFF},
      {0x10203040, 0x10203040, 0.7f, 0x10203040},
      {0x000000C8, 0x00000064, 0.0f, 0x000000C8},
      {0x00000000, 0x000000C8, 2.0f, 0x00000090},   // 400, t unclamped, low 8 bits kept
      {0x000000C8, 0x00000064, 3.0f, 0x0000009C},   // -100 keeps its low 8 bits
      {0x000000C8, 0x00000064, 1e10f, 0x00000000},  // beyond 32 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.from << " " << c.to << " " << c.t);
    UColor color;
    // Each channel is from + (to - from) * t: 200 to 100 at t = 3 gives -100, and -100 + 256 = 156
    // = 0x9C.
    color.setLerp(UColor(c.from), UColor(c.to), c.t);
    EXPECT_EQ(c.expected, color.argb);
  }
  const UColor c = UColor::fromChannels(1, 2, 3, 4);
  EXPECT_EQ(0x01020304u, c.argb);
  EXPECT_EQ(1, c.getAlpha());
  EXPECT_EQ(2, c.getRed());
  EXPECT_EQ(3, c.getGreen());
  EXPECT_EQ(4, c.getBlue());
}

}  // namespace
