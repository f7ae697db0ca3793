// The circle's hit tests as tables of cases: the point test at the sum of the radii, the swept
// tests' sampling, the beam test's stop distance and deflection, and the wedge test's crossing.

#include <gtest/gtest.h>

#include <cmath>

#include "core/MathUtils.h"
#include "player/CollisionCircle.h"
#include "support/MathConstants.h"

namespace {

// A circle at a position that came from a previous one.
struct Placed {
  Vector3f position;
  float radius;
  Vector3f prevPosition;
};

void place(CollisionCircle& circle, const Placed& at) {
  circle.position = at.position;
  circle.radius = at.radius;
  circle.prevPosition = at.prevPosition;
}

TEST(CollisionCircleTest, APointHitsOnlyStrictlyInsideTheSumOfTheRadii) {
  CollisionCircle circle;
  place(circle, {{10.0f, 20.0f, 0.0f}, 5.0f, {10.0f, 20.0f, 0.0f}});
  struct Case {
    Vector3f point;
    float r;
    bool bHit;
  } cases[] = {
      {{18.0f, 20.0f, 0.0f}, 3.0f, false},                                       // exactly 5 + 3 away: touching
      {{17.999f, 20.0f, 0.0f}, 3.0f, true},                                      // a little nearer
      {{13.0f, 24.0f, 0.0f}, 0.0f, false},                                       // 3-4-5: on the rim
      {{13.0f, 23.99f, 0.0f}, 0.0f, true},  {{10.0f, 20.0f, 5.5f}, 1.0f, true},  // z counts too
      {{10.0f, 20.0f, 7.0f}, 1.0f, false},  {{10.0f, 20.0f, 0.0f}, 0.0f, true},  // the centre
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.bHit, circle.overlapsPoint(c.point, c.r)) << c.point.x << "," << c.point.y << "," << c.point.z;
}

TEST(CollisionCircleTest, TheSweptTestsSampleTheMoveAboutADiameterApartWithoutThePreviousPosition) {
  // Radius 10, moved 50 along x from 0 to 50: n = int(50 / 20 + 1) = 3 samples at x = 50, 33.3, 16.7.
  CollisionCircle mover;
  place(mover, {{50.0f, 0.0f, 0.0f}, 10.0f, {0.0f, 0.0f, 0.0f}});
  struct Case {
    const char* what;
    Vector3f target;
    float r;
    bool bHit;
  } cases[] = {
      {"at the current position", {50.0f, 0.0f, 0.0f}, 1.0f, true},
      {"at the second sample only", {33.3f, 10.0f, 0.0f}, 1.0f, true},
      {"at the third sample", {16.7f, 0.0f, 0.0f}, 1.0f, true},
      {"only at the previous position", {-5.0f, 0.0f, 0.0f}, 1.0f, false},  // 5 from x = 0, 21.7 from 16.7
      {"between samples, within reach", {25.0f, 0.0f, 0.0f}, 1.0f, true},   // 8.3 from both neighbours
      {"beside the path", {25.0f, 15.0f, 0.0f}, 1.0f, false},
  };
  CollisionCircle other;
  for (const Case& c : cases) {
    EXPECT_EQ(c.bHit, mover.sweepHitsPoint(c.target, c.r)) << c.what;
    place(other, {c.target, c.r, c.target});
    EXPECT_EQ(c.bHit, mover.sweepHitsCircle(other)) << c.what;
  }
  // The previous position is missed although the circle covered it.
  place(other, {{0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, 0.0f, 0.0f}});
  EXPECT_FALSE(mover.sweepHitsCircle(other));
  EXPECT_TRUE(other.overlapsPoint(mover.prevPosition, mover.radius));
}

TEST(CollisionCircleTest, AShortMoveIsTestedAtTheCurrentPositionOnlyAndRadiusZeroNeverSweeps) {
  CollisionCircle mover;
  // Moved 19 with a diameter of 20: one point test where it is now.
  place(mover, {{19.0f, 0.0f, 0.0f}, 10.0f, {0.0f, 0.0f, 0.0f}});
  EXPECT_FALSE(mover.sweepHitsPoint({-8.0f, 0.0f, 0.0f}, 1.0f));  // inside the previous circle only
  EXPECT_TRUE(mover.sweepHitsPoint({28.0f, 0.0f, 0.0f}, 0.5f));
  // Radius 0 that moved: never a hit, not even on its own path.
  place(mover, {{5.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}});
  EXPECT_FALSE(mover.sweepHitsPoint({5.0f, 0.0f, 0.0f}, 3.0f));
  CollisionCircle other;
  place(other, {{5.0f, 0.0f, 0.0f}, 3.0f, {5.0f, 0.0f, 0.0f}});
  EXPECT_FALSE(mover.sweepHitsCircle(other));
  // Radius 0 that stood still moved no less than its diameter of 0: never a hit either.
  place(mover, {{5.0f, 0.0f, 0.0f}, 0.0f, {5.0f, 0.0f, 0.0f}});
  EXPECT_FALSE(mover.sweepHitsCircle(other));
  EXPECT_TRUE(other.overlapsPoint(mover.position, mover.radius));
}

TEST(CollisionCircleTest, ABeamStopsAtTheNearEdgeHeadOnAndTurnsAsideWhenItGrazes) {
  CollisionCircle circle;
  const Vector3f origin(0.0f, 0.0f, 0.0f);
  struct Case {
    const char* what;
    Vector3f centre;
    float angle;
    float length;
    float halfWidth;
    bool bHit;
    float distance;  // when hit (or written beyond the length)
    float deflection;
  } cases[] = {
      {"head-on", {100.0f, 0.0f, 0.0f}, 0.0f, 300.0f, 4.0f, true, 90.0f, PI},
      {"head-on upwards", {0.0f, 100.0f, 0.0f}, QUARTER_TURN, 300.0f, 4.0f, true, 90.0f, QUARTER_TURN + PI},
      // |p| = 5 of r = 10: u = 0.5, distance a - r + r u² = 92.5, turned by π/2 × 0.25 toward +y.
      {"grazing above the line", {100.0f, 5.0f, 0.0f}, 0.0f, 300.0f, 4.0f, true, 92.5f, PI + QUARTER_TURN * 0.25f},
      {"grazing below the line", {100.0f, -5.0f, 0.0f}, 0.0f, 300.0f, 4.0f, true, 92.5f, PI - QUARTER_TURN * 0.25f},
      // Level with the origin, so that the offset from the line is exact in single precision.
      {"exactly w + r off the line", {0.0f, 14.0f, 0.0f}, 0.0f, 300.0f, 4.0f, false, 0.0f, 0.0f},
      {"just inside w + r", {100.0f, 13.5f, 0.0f}, 0.0f, 300.0f, 4.0f, true, 100.0f, PI + QUARTER_TURN},
      {"behind the origin", {-30.0f, 0.0f, 0.0f}, 0.0f, 300.0f, 4.0f, false, 0.0f, 0.0f},
      {"beyond the far end", {311.0f, 0.0f, 0.0f}, 0.0f, 300.0f, 4.0f, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    place(circle, {c.centre, 10.0f, c.centre});
    float distance = -1.0f, deflection = -1.0f;
    EXPECT_EQ(c.bHit, circle.hitByBeam(origin, c.angle, c.length, c.halfWidth, &distance, &deflection)) << c.what;
    EXPECT_EQ(c.bHit, circle.hitByBeam(origin, c.angle, c.length, c.halfWidth)) << c.what;
    if (!c.bHit) continue;
    EXPECT_NEAR(c.distance, distance, 1e-3f) << c.what;
    EXPECT_NEAR(c.deflection, deflection, 1e-5f) << c.what;
  }
}

TEST(CollisionCircleTest, ABeamFromInsideStopsAtOnceAndOneEndingBeforeTheNearEdgeWritesItsDistance) {
  CollisionCircle circle;
  place(circle, {{3.0f, 4.0f, 0.0f}, 10.0f, {3.0f, 4.0f, 0.0f}});
  float distance = -1.0f, deflection = -1.0f;
  EXPECT_TRUE(circle.hitByBeam({0.0f, 0.0f, 0.0f}, 2.0f, 50.0f, 1.0f, &distance, &deflection));
  EXPECT_EQ(0.0f, distance);
  // Pointing from the centre back to the origin, whatever the beam's own angle.
  EXPECT_FLOAT_EQ(std::atan2(4.0f, 3.0f) + PI, deflection);

  // Grazing 5 off the line, the beam would stop at 92.5, beyond its length of 91 (which reaches
  // the circle's near edge at 90): no hit, the distance written, the deflection not.
  place(circle, {{100.0f, 5.0f, 0.0f}, 10.0f, {100.0f, 5.0f, 0.0f}});
  distance = deflection = -1.0f;
  EXPECT_FALSE(circle.hitByBeam({0.0f, 0.0f, 0.0f}, 0.0f, 91.0f, 2.0f, &distance, &deflection));
  EXPECT_NEAR(92.5f, distance, 1e-4f);
  EXPECT_EQ(-1.0f, deflection);
  // Without the distance output the same beam hits: only the centre's depth is checked.
  EXPECT_TRUE(circle.hitByBeam({0.0f, 0.0f, 0.0f}, 0.0f, 91.0f, 2.0f, nullptr, &deflection));
  EXPECT_NEAR(PI + QUARTER_TURN * 0.25f, deflection, 1e-5f);
}

TEST(CollisionCircleTest, AWedgeHoldsCirclesInItsOpeningAndWithTheFlagThoseThatCrossedItsLine) {
  CollisionCircle circle;
  struct Case {
    const char* what;
    Placed at;
    float spread;
    bool bCrossing;
    bool bHit;
  } cases[] = {
      {"spread 0 on the line", {{50.0f, 1.0f, 0.0f}, 2.0f, {50.0f, 1.0f, 0.0f}}, 0.0f, false, true},
      {"spread 0 beside the line", {{50.0f, 3.0f, 0.0f}, 2.0f, {50.0f, 3.0f, 0.0f}}, 0.0f, false, false},
      {"spread 0, jumped across", {{50.0f, 6.0f, 0.0f}, 2.0f, {48.0f, -6.0f, 0.0f}}, 0.0f, true, true},
      {"spread 0, jumped across, no flag", {{50.0f, 6.0f, 0.0f}, 2.0f, {48.0f, -6.0f, 0.0f}}, 0.0f, false, false},
      {"jumped across behind the origin", {{1.0f, 6.0f, 0.0f}, 2.0f, {-3.0f, -6.0f, 0.0f}}, 0.0f, true, false},
      {"stayed on one side", {{50.0f, 6.0f, 0.0f}, 2.0f, {48.0f, 9.0f, 0.0f}}, 0.0f, true, false},
      {"in front, behind the origin", {{-50.0f, 0.0f, 0.0f}, 2.0f, {-50.0f, 0.0f, 0.0f}}, 1.0f, true, false},
      // sin(0.25) × 100 = 24.7 > 30 − 10: inside a wedge of half a radian.
      {"inside the opening", {{100.0f, 30.0f, 0.0f}, 10.0f, {100.0f, 30.0f, 0.0f}}, 0.5f, false, true},
      {"outside the opening", {{100.0f, 40.0f, 0.0f}, 10.0f, {100.0f, 40.0f, 0.0f}}, 0.5f, false, false},
  };
  for (const Case& c : cases) {
    place(circle, c.at);
    EXPECT_EQ(c.bHit, circle.hitsWedge({0.0f, 0.0f, 0.0f}, 0.0f, c.spread, c.bCrossing)) << c.what;
  }
}

}  // namespace
