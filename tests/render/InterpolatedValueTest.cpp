/*
 * Tests the objects that move a number, an angle or a vector from one end to another over time.
 * setTarget starts a transition from the current value, tick adds speed times elapsed time to the
 * progress and works out the value again, and a packet carries the transition from one peer to
 * another. A changed end or progress shows in the value after the next tick, even one of zero
 * length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "render/InterpolatedAngle.h"
#include "render/InterpolatedValue.h"
#include "render/InterpolatedVector.h"
#include "support/FatalText.h"

namespace {

constexpr float TWO_PI = 6.28318530717959f;

// Writes the sender's fields, reads them into the receiver, and checks the reader used them all.
template <typename T>
void replicate(T& sender, T& receiver, void (T::*serialize)(Packet&) = &T::serializeFields) {
  // One member function serves both directions, and rewindToRead turns the packet from writing to
  // reading. If the two passes disagree on the fields, the reader runs out of data or leaves some
  // over, which the last two checks catch.
  Packet packet(PACKET_FILTER_1);
  (sender.*serialize)(packet);
  packet.rewindToRead();
  (receiver.*serialize)(packet);
  EXPECT_FALSE(packet.isMalformed());
  EXPECT_TRUE(packet.isAtEnd());
}

TEST(InterpolatedValue, LinearTransitionWithClamping) {
  InterpolatedValue v(1, 1.0f, true, false);
  v.set(10.0f);
  // At speed 2, a tick of 0.25 takes the progress to 0.5 and the value to 15. The next tick would
  // reach 2.5 and is held at 1.
  v.setTarget(20.0f, 2.0f);
  v.tick(0.0, 0.25);
  EXPECT_FLOAT_EQ(15.0f, v.value);
  v.tick(0.0, 1.0);
  EXPECT_FLOAT_EQ(20.0f, v.value);
  EXPECT_FLOAT_EQ(1.0f, v.progress);
  v.tick(0.0, 1.0);
  EXPECT_FLOAT_EQ(1.0f, v.progress);

  // A speed of 0 keeps the current one; without clamping the curve runs on.
  InterpolatedValue free(1, 2.0f, false, false);
  free.setTarget(1.0f, 0.0f);
  free.tick(0.0, 1.0);
  EXPECT_FLOAT_EQ(2.0f, free.progress);
  EXPECT_FLOAT_EQ(2.0f, free.value);
}

TEST(InterpolatedValue, CurvesThroughTheirKeyPoints) {
  // Type 8 goes out and comes back: it is at the far end at half progress and at the start again
  // at progress 1.
  EXPECT_FLOAT_EQ(1.0f, InterpolatedValue::interpolate(8, 0, 1, 0.5f));
  EXPECT_FLOAT_EQ(0.0f, InterpolatedValue::interpolate(8, 0, 1, 1.0f));
  EXPECT_FLOAT_EQ(0.75f, InterpolatedValue::interpolate(9, 0, 1, 0.25f));
  for (int type = 10; type <= 17; ++type) {
    EXPECT_NEAR(0.5f, InterpolatedValue::interpolate(type, 0, 1, 0.5f), 1e-6f) << type;
    EXPECT_NEAR(1.0f, InterpolatedValue::interpolate(type, 0, 1, 1.0f), 1e-6f) << type;
  }
  // 18 is the first number past the types tried above. An unknown type is a fatal error here,
  // whereas one read from a packet is refused without ending the program.
  EXPECT_THAT(fatalText([] { InterpolatedValue::interpolate(18, 0, 1, 0.5f); }),
              testing::AllOf(testing::StartsWith("Error: Unknown InterpolatedValue type (18)\n Function: "
                                                 "InterpolatedValue::interpolate()\n File: InterpolatedValue.cpp")));
}

// From 0.1 up to 6.2 is more than half a turn, so the target is held as 6.2 - 2 pi, about -0.083,
// and the value falls through 0. An end below 0 is therefore normal while the transition runs.
TEST(InterpolatedValue, AnglesTurnTheShortWay) {
  InterpolatedValue angle(1, 1.0f, true, true);
  angle.set(0.1f);
  angle.setTarget(6.2f, 1.0f);
  EXPECT_NEAR(6.2f - TWO_PI, angle.to, 1e-5f);
  angle.tick(0.0, 0.5);
  EXPECT_NEAR((0.1f + 6.2f - TWO_PI) / 2, angle.value, 1e-5f) << "passes through 0, not round the circle";
  angle.tick(0.0, 0.5);
  EXPECT_NEAR(6.2f, angle.to, 1e-5f) << "the finished end is wrapped back";
  EXPECT_NEAR(6.2f, angle.value, 1e-5f);

  angle.set(-1.0f);
  EXPECT_NEAR(TWO_PI - 1.0f, angle.value, 1e-5f);
  EXPECT_EQ(angle.value, angle.from);
  EXPECT_EQ(angle.value, angle.to);
}

// The result can be negative: from -90 degrees, taken as 270, to 0 the middle comes out as -45,
// not 315.
TEST(InterpolatedValue, LerpAngleTakesTheShorterArc) {
  constexpr float DEGREE = TWO_PI / 360.0f;
  struct Case {
    float a, b, t, expected;
  } cases[] = {
      {350 * DEGREE, 10 * DEGREE, 0.5f, 0.0f},  // across 0, not through 180
      {0.0f, 90 * DEGREE, 0.5f, 45 * DEGREE},
      {-90 * DEGREE, 0.0f, 0.5f, -45 * DEGREE},        // a negative start is wrapped first
      {10 * DEGREE, 730 * DEGREE, 1.0f, 10 * DEGREE},  // whole turns of the end fall away
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.expected, InterpolatedValue::lerpAngle(c.a, c.b, c.t), 1e-5f)
        << c.a << " to " << c.b << " at " << c.t;
}

// Unlike setTarget, moveTarget does not restart the transition. At progress 0.5, moving the end
// from 10 to 20 makes the zero-length tick give 10, halfway from 0 to the new end.
TEST(InterpolatedValue, MovingTheTargetKeepsTheProgress) {
  InterpolatedValue v(1, 1.0f, true, false);
  v.setTarget(10.0f, 1.0f);
  v.tick(0.0, 0.5);
  v.moveTarget(20.0f);
  EXPECT_FLOAT_EQ(0.5f, v.progress);
  v.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(10.0f, v.value);

  InterpolatedValue angle(1, 1.0f, true, true);
  angle.set(0.5f);
  angle.moveTarget(0.5f + 3 * TWO_PI + 0.25f);
  EXPECT_NEAR(0.75f, angle.to, 1e-4f) << "moved by whole turns to within half a turn";
  angle.moveTarget(1e30f);
  EXPECT_TRUE(std::fabs(angle.to - 0.75f) <= 3.15f) << "a huge target is reduced, not looped over";
  angle.moveTarget(INFINITY);
  EXPECT_EQ(INFINITY, angle.to);
}

// Type 2 gives a quarter of the way at progress 0.5, as the last value shows. 16-bit floats
// between 64 and 128 go in steps of 1/16, so 100.7 arrives as 100.6875.
TEST(InterpolatedValue, ReplicationSendsTheTransitionNotTheValue) {
  InterpolatedValue sender(2, 1.0f, true, false);
  sender.set(3.0f);
  sender.setTarget(100.7f, 4.0f);
  sender.tick(0.0, 0.125);
  InterpolatedValue receiver(2, 0.0f, true, false);
  replicate(sender, receiver);
  EXPECT_FLOAT_EQ(4.0f, receiver.speed);
  EXPECT_FLOAT_EQ(3.0f, receiver.from);
  EXPECT_FLOAT_EQ(100.6875f, receiver.to) << "16-bit floats";
  EXPECT_FLOAT_EQ(0.5f, receiver.progress);
  EXPECT_EQ(0.0f, receiver.value) << "recomputed on the next tick";
  receiver.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(3.0f + (100.6875f - 3.0f) * 0.25f, receiver.value);

  // With the type, and a peer's unknown type refused.
  InterpolatedValue typed(7, 1.0f, true, false);
  replicate(sender, typed, &InterpolatedValue::serializeWithType);
  EXPECT_EQ(2, typed.type);

  // Writing does not refuse the type, so 40 reaches the reader, which marks the packet malformed
  // and keeps its earlier type.
  Packet packet(PACKET_FILTER_1);
  sender.type = 40;
  sender.serializeWithType(packet);
  packet.rewindToRead();
  typed.serializeWithType(packet);
  EXPECT_TRUE(packet.isMalformed());
  EXPECT_EQ(2, typed.type);
}

TEST(InterpolatedAngle, RangesAndValues) {
  InterpolatedAngle angle;
  // The start 6.0 is held one turn lower, at about -0.283, to be near 0.2. Halfway is about
  // -0.042, which getValueAt returns wrapped, as 6.2416.
  angle.setRange(6.0f, 0.2f, true);
  EXPECT_NEAR(6.0f - TWO_PI, angle.from, 1e-5f);
  EXPECT_FLOAT_EQ(0.2f, angle.to);
  EXPECT_NEAR(6.2416f, angle.getValueAt(0.5f), 1e-3f);
  EXPECT_NEAR(0.2f, angle.getValueAt(3.0f), 1e-5f) << "t is clamped";

  // Without bShortest each end stays within half a turn of where it was.
  angle.setRange(0.0f, 0.2f + TWO_PI, false);
  EXPECT_NEAR(0.0f, angle.from, 1e-5f);
  EXPECT_NEAR(0.2f, angle.to, 1e-5f);
  angle.setRange(3.0f, 0.2f - TWO_PI, false);
  EXPECT_NEAR(3.0f, angle.from, 1e-5f);
  EXPECT_NEAR(0.2f, angle.to, 1e-5f);

  InterpolatedAngle receiver;
  replicate(angle, receiver);
  // The tolerances are about one step of a 16-bit float at these sizes: 1/512 near 3 and 1/8192
  // near 0.2.
  EXPECT_NEAR(3.0f, receiver.from, 2e-3f);
  EXPECT_NEAR(0.2f, receiver.to, 2e-4f);
}

TEST(InterpolatedVector, ProgressClampingAndReplication) {
  InterpolatedVector clamped(1, 2.0f);
  clamped.setTarget(10.0f, -4.0f, 6.0f);
  clamped.tick(0.0, 0.25);
  EXPECT_EQ(Vector3f(5.0f, -2.0f, 3.0f), clamped.value);
  clamped.tick(0.0, 1.0);
  EXPECT_FLOAT_EQ(2.5f, clamped.progress) << "the progress grows on";
  EXPECT_EQ(Vector3f(10.0f, -4.0f, 6.0f), clamped.value) << "the evaluation stops at the end";

  InterpolatedVector free(1, 2.0f);
  free.bClamp = false;
  free.setTarget(10.0f, 0.0f, 0.0f);
  free.tick(0.0, 1.0);
  EXPECT_FLOAT_EQ(20.0f, free.value.x);

  // Only the plane travels: z is 0 at both ends, on the sender as well.
  InterpolatedVector sender(1, 20.0f);
  // setTarget takes this value as the start, so z runs from 3 to 6 until serialization sets both
  // ends to 0 in the sender itself. After that the two peers hold the same path.
  sender.value = Vector3f(1.0f, 2.0f, 3.0f);
  sender.setTarget(4.0f, 5.0f, 6.0f);
  sender.tick(0.0, 0.025);
  InterpolatedVector receiver(1, 20.0f);
  receiver.from.z = receiver.to.z = 9.0f;
  replicate(sender, receiver);
  EXPECT_EQ(Vector3f(1.0f, 2.0f, 0.0f), receiver.from);
  EXPECT_EQ(Vector3f(4.0f, 5.0f, 0.0f), receiver.to);
  EXPECT_EQ(0.0f, sender.from.z);
  EXPECT_EQ(0.0f, sender.to.z);
  EXPECT_FLOAT_EQ(0.5f, receiver.progress);
  receiver.tick(0.0, 0.0);
  EXPECT_EQ(Vector3f(2.5f, 3.5f, 0.0f), receiver.value);
}

TEST(InterpolatedValue, NoPropertyInterface) {
  InterpolatedValue value(1, 1.0f, true, false);
  InterpolatedAngle angle;
  InterpolatedVector vector(1, 1.0f);
  XafBase* objects[] = {&value, &angle, &vector};
  const char* files[] = {"InterpolatedValue.cpp", "InterpolatedAngle.cpp", "InterpolatedVector.cpp"};
  for (int i = 0; i < 3; ++i) {
    // A new container for each object keeps the last check from passing on properties that an
    // earlier object added.
    PropertyContainer container(u"root", 0);
    const std::string text = fatalText([&] { objects[i]->addPropertiesTo(&container); });
    EXPECT_THAT(text, testing::StartsWith("Error: Unimplemented.\n Function: "));
    EXPECT_THAT(text, testing::HasSubstr(std::string("File: ") + files[i]));
    EXPECT_NE(nullptr, container.firstChild) << "the base properties come first";
  }
}

}  // namespace
