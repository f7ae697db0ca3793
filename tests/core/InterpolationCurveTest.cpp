/*
 * Each numbered curve is sampled between 0 and 1 and compared with values worked out by hand, then
 * once between 10 and 20 to show that the same shape is scaled. The remaining tests fix the
 * constant type 0, the range of known types and the behaviour for t outside 0 to 1.
 */
#include <gtest/gtest.h>

#include "core/InterpolationCurve.h"

namespace {

// s(t) of each curve at t = 0.25, 0.5 and 1, from the curves' closed forms.
struct CurveCase {
  int type;
  float quarter, half, one;
};

TEST(InterpolationCurve, EveryCurveAtAFewPoints) {
  // In types 10 to 13, a rises from 0.25 to 1 in steps of 0.25, and types 14 to 17 subtract the
  // same amounts. Type 11 gives 0.25 + 0.5 / (2 pi) = 0.3295775. Types 7 to 9 peak at the middle
  // and return to the start.
  const CurveCase cases[] = {
      {1, 0.25f, 0.5f, 1.0f},
      {2, 0.0625f, 0.25f, 1.0f},
      {3, 0.4375f, 0.75f, 1.0f},
      {4, 0.3826834f, 0.7071068f, 1.0f},  // sin(pi/8), sin(pi/4)
      {5, 0.0761205f, 0.2928932f, 1.0f},  // 1 - cos(pi/8), 1 - cos(pi/4)
      {6, 0.1464466f, 0.5f, 1.0f},        // (1 - cos(pi/4)) / 2
      {7, 0.7071068f, 1.0f, 0.0f},
      {8, 0.5f, 1.0f, 0.0f},
      {9, 0.75f, 1.0f, 0.0f},
      {10, 0.2897887f, 0.5f, 1.0f},  // 0.25 + a / (2 pi)
      {11, 0.3295775f, 0.5f, 1.0f},
      {12, 0.3693662f, 0.5f, 1.0f},
      {13, 0.4091549f, 0.5f, 1.0f},
      {14, 0.2102113f, 0.5f, 1.0f},  // 0.25 - a / (2 pi)
      {15, 0.1704225f, 0.5f, 1.0f},
      {16, 0.1306338f, 0.5f, 1.0f},
      {17, 0.0908451f, 0.5f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_NEAR(0.0f, InterpolationCurve::apply(c.type, 0.0f, 1.0f, 0.0f), 1e-6f);
    EXPECT_NEAR(c.quarter, InterpolationCurve::apply(c.type, 0.0f, 1.0f, 0.25f), 1e-6f);
    EXPECT_NEAR(c.half, InterpolationCurve::apply(c.type, 0.0f, 1.0f, 0.5f), 1e-6f);
    EXPECT_NEAR(c.one, InterpolationCurve::apply(c.type, 0.0f, 1.0f, 1.0f), 1e-6f);
    // The curve scales between any two ends.
    EXPECT_NEAR(10.0f + 10.0f * c.quarter, InterpolationCurve::apply(c.type, 10.0f, 20.0f, 0.25f), 1e-5f);
  }
}

TEST(InterpolationCurve, ConstantAndUnknownTypesStayAtTheStart) {
  for (float t : {0.0f, 0.5f, 1.0f, 3.0f}) EXPECT_EQ(4.0f, InterpolationCurve::apply(0, 4.0f, 9.0f, t));
  EXPECT_TRUE(InterpolationCurve::isKnown(0));
  EXPECT_TRUE(InterpolationCurve::isKnown(17));
  EXPECT_FALSE(InterpolationCurve::isKnown(18));
  EXPECT_FALSE(InterpolationCurve::isKnown(-1));
}

TEST(InterpolationCurve, FormulasContinueOutsideTheUnitRange) {
  EXPECT_FLOAT_EQ(2.0f, InterpolationCurve::apply(1, 0.0f, 1.0f, 2.0f));
  // The square loses the sign: (-2) * (-2) = 4, with no clamping of t.
  EXPECT_FLOAT_EQ(4.0f, InterpolationCurve::apply(2, 0.0f, 1.0f, -2.0f));
  EXPECT_NEAR(-1.0f, InterpolationCurve::apply(7, 0.0f, 1.0f, 1.5f), 1e-6f);  // the sine repeats
}

}  // namespace
