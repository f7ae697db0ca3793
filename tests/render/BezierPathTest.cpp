/*
 * Checks how BezierPath turns points with tangents into a chain of BezierSegments, then looks up a
 * position and heading by distance along that chain. Straight paths are used where the expected
 * numbers can be worked out by hand, since their lengths are simply differences in x. The packet
 * tests send a path through the same serializeFields call in both directions, writing into a fresh
 * Packet and reading from a received one. The last test needs the headless engine, because the
 * debug drawing takes its time from the engine's timer and its output is read back from the
 * device's records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "render/BezierPath.h"
#include "render/BezierSegment.h"
#include "support/RenderTestSupport.h"

namespace {

// Headings are in radians, so the tests multiply by this to state angles in degrees: 90 * DEGREE
// is about 1.5708.
constexpr float DEGREE = 3.14159265f / 180.0f;

// A straight path along x through the given points, each segment's tangents 30 % of its length
// long, so that each segment measures exactly its length.
BezierPath* straightPath(std::vector<float> xs) {
  // The caller owns the returned path. The first point completes no segment, so n points give n -
  // 1 segments: {0, 100, 300} yields two, 100 and 200 long. At least one point is required,
  // because xs[0] is read unconditionally.
  auto* path = new BezierPath;
  path->addSegment(Vector3f(xs[0], 0, 0), Vector3f(30, 0, 0));
  for (std::size_t i = 1; i < xs.size(); ++i) path->addSegment(Vector3f(xs[i], 0, 0), Vector3f(30, 0, 0));
  return path;
}

// The path is taken by non-const reference because serializing also changes the writer: its z
// values are set to 0.
std::vector<std::uint8_t> written(BezierPath& path) {
  Packet packet(PACKET_FILTER_1);
  path.serializeFields(packet);
  return std::vector<std::uint8_t>(packet.getData(), packet.getData() + packet.getLength());
}

// Reads the bytes into the path as a packet from a peer; returns whether the packet is malformed.
bool readInto(BezierPath& path, const std::vector<std::uint8_t>& bytes) {
  Packet packet(PACKET_FILTER_1, static_cast<std::int32_t>(bytes.size()));
  // An empty vector may return a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!bytes.empty()) std::memcpy(packet.getData(), bytes.data(), bytes.size());
  // Has to come before serializeFields, which serves both directions and must here find a packet
  // with received bytes to read.
  packet.setReceived(static_cast<std::int32_t>(bytes.size()));
  path.serializeFields(packet);
  return packet.isMalformed();
}

TEST(BezierPath, TheFirstPointOnlyWaitsAndAnEmptyPathCannotBeEvaluated) {
  BezierPath path;
  path.addSegment(Vector3f(0, 0, 0), Vector3f(30, 0, 0));
  EXPECT_EQ(0, path.getSegmentCount());
  EXPECT_TRUE(path.bStartPending);
  Vector3f position;
  try {
    path.evaluate(position, 0.0f, nullptr);
    // Reached only if evaluate returns normally; the failed assertion is expected to arrive as a
    // FatalError whose text names the statement and the function.
    ADD_FAILURE() << "evaluating an empty path must be fatal";
  } catch (const FatalError& error) {
    EXPECT_NE(std::string::npos, error.text.find(u"Statement: !segments.isEmpty()"));
    EXPECT_NE(std::string::npos, error.text.find(u"Function: BezierPath::evaluate()"));
  }
  path.addSegment(Vector3f(100, 0, 0), Vector3f(30, 0, 0));
  EXPECT_EQ(1, path.getSegmentCount());
  EXPECT_FALSE(path.bStartPending);
  path.addSegment(Vector3f(200, 50, 0), Vector3f(0, 30, 0));
  ASSERT_EQ(2, path.getSegmentCount());
  // Consecutive segments share the joint's point and tangent.
  const BezierSegment* second = path.segments.last();
  EXPECT_EQ(Vector3f(100, 0, 0), second->start);
  EXPECT_EQ(Vector3f(30, 0, 0), second->startTangent);
  // The total is kept as the sum of the segments' own lengths, so adding a segment must extend it.
  EXPECT_FLOAT_EQ(path.segments.first()->length + second->length, path.totalLength);
}

TEST(BezierPath, AStraightSegmentMeasuresItsLengthAndHeadsAlongIt) {
  BezierSegment segment(Vector3f(0, 0, 0), Vector3f(30, 0, 0), Vector3f(100, 0, 0), Vector3f(30, 0, 0));
  EXPECT_NEAR(100.0f, segment.length, 1e-3f);
  // The tangent and every step point along +x, so each heading is atan2 of 0 and a positive
  // number, which is exactly 0 and can be compared without a tolerance.
  for (float heading : segment.headings) EXPECT_EQ(0.0f, heading);

  std::unique_ptr<BezierPath> path(straightPath({0, 100}));
  Vector3f position;
  // Starts away from the expected 0, so the check below fails if evaluate leaves the heading
  // unwritten.
  float heading = 1.0f;
  path->evaluate(position, 50.0f, &heading);
  expectNear(Vector3f(50, 0, 0), position);
  EXPECT_EQ(0.0f, heading);
}

TEST(BezierPath, AZeroEndTangentTakesTheLastHeadingFromTheLastStep) {
  const Vector3f end(100, 100, 0);
  BezierSegment segment(Vector3f(0, 0, 0), Vector3f(60, 0, 0), end, Vector3f(0, 0, 0));
  Vector3f lastStep;
  // The eight headings sit at u = i / 7, so 6/7 is the sample before the end. With no end tangent
  // to give a direction, the chord from that sample to the end supplies the last heading.
  lastStep.setBezier(segment.start, segment.startTangent, segment.end, segment.endTangent, 6.0f / 7.0f);
  EXPECT_FLOAT_EQ(std::atan2(end.y - lastStep.y, end.x - lastStep.x), segment.headings[7]);
  EXPECT_EQ(segment.headings[7], segment.getHeading(1.0f));
  EXPECT_EQ(segment.headings[7], segment.getHeading(3.0f));  // u is clamped

  // With an end tangent the last heading is the tangent's direction.
  BezierSegment tangent(Vector3f(0, 0, 0), Vector3f(60, 0, 0), end, Vector3f(0, 40, 0));
  EXPECT_FLOAT_EQ(90 * DEGREE, tangent.headings[7]);
}

TEST(BezierPath, HeadingsBlendAlongTheShorterArc) {
  BezierSegment segment(Vector3f(0, 0, 0), Vector3f(30, 0, 0), Vector3f(100, 0, 0), Vector3f(30, 0, 0));
  segment.headings[0] = 350 * DEGREE;
  segment.headings[1] = 10 * DEGREE;
  // u = 0.5/7 lies halfway between the first two samples. From 350 to 10 degrees the short way is
  // 20 degrees, so the midpoint is 10 degrees past 350, and it must come back as 0 rather than as
  // a full turn.
  EXPECT_NEAR(0.0f, segment.getHeading(0.5f / 7.0f), 1e-5f);  // not 180 degrees
  segment.headings[0] = 10 * DEGREE;
  segment.headings[1] = 350 * DEGREE;
  // In this order the remainder accepts either 0 or a full turn, as both are the same direction.
  EXPECT_NEAR(0.0f, std::remainder(segment.getHeading(0.5f / 7.0f), 6.2831853f), 1e-5f);
  segment.headings[1] = 90 * DEGREE;
  // A quarter of the way from 10 to 90 degrees: 10 + 0.25 * 80 = 30.
  EXPECT_NEAR(30 * DEGREE, segment.getHeading(0.25f / 7.0f), 1e-5f);
}

TEST(BezierPath, DistancesWrapOnALoopAndClampOnAnOpenPath) {
  std::unique_ptr<BezierPath> path(straightPath({0, 100, 200, 300}));
  ASSERT_NEAR(300.0f, path->totalLength, 1e-3f);
  const struct {
    bool bLoop;
    float distance;
    Vector3f position;
  } cases[] = {
      {true, 50, {50, 0, 0}},    {true, 350, {50, 0, 0}}, {true, 250, {250, 0, 0}},
      {false, 350, {300, 0, 0}}, {false, -20, {0, 0, 0}}, {false, 150, {150, 0, 0}},
  };
  // With a total of 300, distance 350 wraps to 350 - 300 = 50 on a loop but stops at 300 on an
  // open path, where -20 likewise stops at 0.
  for (const auto& c : cases) {
    path->bLoop = c.bLoop;
    Vector3f position;
    path->evaluate(position, c.distance, nullptr);
    expectNear(c.position, position);
  }
  // Past the end of an open path: the last segment at its end.
  float u = 0.0f;
  path->bLoop = false;
  EXPECT_EQ(path->segments.last(), path->findSegment(1000.0f, u));
  EXPECT_EQ(1.0f, u);
  EXPECT_EQ(path->segments.first(), path->findSegment(0.0f, u));
  EXPECT_EQ(0.0f, u);
}

TEST(BezierPath, APacketCarriesXAndYAndTheSendersTotal) {
  BezierPath sent;
  sent.bLoop = true;
  sent.addSegment(Vector3f(10, 20, 5), Vector3f(30, 0, 7));
  sent.addSegment(Vector3f(110, 40, -3), Vector3f(0, 25, 1));
  sent.addSegment(Vector3f(200, -60, 9), Vector3f(-20, -20, 2));
  // The two chords alone are about 102 and 135 long, so a receiver that summed the lengths itself
  // could not arrive at 123.
  sent.totalLength = 123.0f;  // kept as sent, not summed again
  const std::vector<std::uint8_t> bytes = written(sent);
  // The writer's own z becomes 0 too.
  for (const BezierSegment* s = sent.segments.first(); s; s = static_cast<const BezierSegment*>(s->next)) {
    EXPECT_EQ(0.0f, s->start.z);
    EXPECT_EQ(0.0f, s->endTangent.z);
  }

  // The receiver's old contents are replaced, not appended to.
  std::unique_ptr<BezierPath> received(straightPath({0, 50, 100, 150, 200}));
  ASSERT_FALSE(readInto(*received, bytes));
  EXPECT_TRUE(received->bLoop);
  EXPECT_EQ(123.0f, received->totalLength);
  ASSERT_EQ(2, received->getSegmentCount());
  const BezierSegment* a = received->segments.first();
  const BezierSegment* b = received->segments.last();
  EXPECT_EQ(Vector3f(10, 20, 0), a->start);
  EXPECT_EQ(Vector3f(30, 0, 0), a->startTangent);
  EXPECT_EQ(Vector3f(110, 40, 0), a->end);
  // Each joint travels once as a knot and serves both neighbours, so the two sides must be equal
  // exactly.
  EXPECT_EQ(a->end, b->start);
  EXPECT_EQ(a->endTangent, b->startTangent);
  EXPECT_EQ(Vector3f(200, -60, 0), b->end);
  EXPECT_EQ(Vector3f(-20, -20, 0), b->endTangent);
  // Lengths measured by the receiver: the same curve as the sender's without z.
  const BezierSegment* sentFirst = sent.segments.first();
  // The sender's stored length was measured while z was still set, so a new segment is built from
  // its flattened points to get a comparable length.
  EXPECT_FLOAT_EQ(
      BezierSegment(sentFirst->start, sentFirst->startTangent, sentFirst->end, sentFirst->endTangent).length,
      a->length);
  EXPECT_FALSE(received->bStartPending);

  // An empty path travels as an empty path.
  BezierPath empty;
  // The receiver still holds two segments and a set loop flag from the previous read, so this also
  // shows that an empty path clears both.
  ASSERT_FALSE(readInto(*received, written(empty)));
  EXPECT_EQ(0, received->getSegmentCount());
  EXPECT_FALSE(received->bLoop);
}

TEST(BezierPath, ACountTheBytesCannotHoldIsMalformedAndLeavesThePath) {
  BezierPath sent;
  sent.addSegment(Vector3f(0, 0, 0), Vector3f(30, 0, 0));
  sent.addSegment(Vector3f(100, 0, 0), Vector3f(30, 0, 0));
  sent.addSegment(Vector3f(200, 0, 0), Vector3f(30, 0, 0));
  const std::vector<std::uint8_t> whole = written(sent);

  // A count as a peer may send it, followed by the knots of two segments.
  auto withCount = [&](std::int32_t count) {
    // Written by hand in the order serializeFields reads: loop bit, total length, segment count,
    // knots. Two segments have three knots of four floats each (x and y of the point and of the
    // tangent), hence the 12 values. A count of 3 would need 16.
    Packet packet(PACKET_FILTER_1);
    std::uint8_t loop = 0;
    float length = 200.0f;
    packet.doBit(loop, 0);
    packet.doFloat16(length);
    packet.doInt(count);
    for (int i = 0; i < 12; ++i) {
      float value = static_cast<float>(i);
      packet.doFloat16(value);
    }
    return std::vector<std::uint8_t>(packet.getData(), packet.getData() + packet.getLength());
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"truncated by one byte", std::vector<std::uint8_t>(whole.begin(), whole.end() - 1)},
      {"only the header", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 4)},
      {"one segment too many", withCount(3)},
      {"a huge count", withCount(0x7fffffff)},
      {"a negative count", withCount(-2)},
  };
  for (const auto& c : cases) {
    std::unique_ptr<BezierPath> path(straightPath({0, 100}));
    EXPECT_TRUE(readInto(*path, c.bytes)) << c.name;
    EXPECT_EQ(1, path->getSegmentCount()) << c.name;
    // The handmade packets carry a length of 200, so a total still at 100 shows that the header is
    // not applied before the count has been checked.
    EXPECT_NEAR(100.0f, path->totalLength, 1e-3f) << c.name;
  }
  std::unique_ptr<BezierPath> path(straightPath({0, 100}));
  // The same bytes with a matching count are accepted, so the rejections above come from the count
  // and not from the way the packet is built.
  EXPECT_FALSE(readInto(*path, withCount(2)));
  EXPECT_EQ(2, path->getSegmentCount());
}

class BezierDebugDrawTest : public RenderTest {};

TEST_F(BezierDebugDrawTest, MarkersRunOnTheEngineClock) {
  std::unique_ptr<BezierPath> path(straightPath({0, 100, 300}));
  ASSERT_TRUE(engine->timer.has_value());
  engine->timer->frameStart = 2.0;  // each segment's marker at u = 0.25, the path's at 128 units
  // Drops earlier records so that the indices below count only what this render call draws.
  device->clearRecords();
  path->render();
  // Per segment the curve (31 lines), the two tangents and the heading marker; then the path's.
  const auto& draws = device->draws();
  // Two segments of three draws plus the path's marker make 7. The assertion also guards the fixed
  // indices used below.
  ASSERT_EQ(7u, draws.size());
  EXPECT_EQ(platform::D3DPT_LINESTRIP, draws[0].type);
  EXPECT_EQ(31u, draws[0].primitiveCount);
  EXPECT_EQ(0xffff0000u, draws[0].textureFactor);
  EXPECT_EQ(2u, draws[1].primitiveCount);
  EXPECT_EQ(0xff004000u, draws[2].textureFactor);
  const BezierSegment* first = path->segments.first();
  const Vector3f quarter = first->getPoint(0.25f);
  EXPECT_FLOAT_EQ(quarter.x, draws[2].vertices[0].x);
  EXPECT_FLOAT_EQ(quarter.x + 64, draws[2].vertices[1].x);

  const auto& marker = draws[6];
  EXPECT_EQ(0xff004040u, marker.textureFactor);
  ASSERT_EQ(2u, marker.vertices.size());
  Vector3f at128;
  float heading = 0.0f;
  path->evaluate(at128, 128.0f, &heading);
  EXPECT_FLOAT_EQ(at128.x, marker.vertices[0].x);
  EXPECT_FLOAT_EQ(at128.x + 64 * std::cos(heading), marker.vertices[1].x);
  // The first segment is 100 long, so 128 falls 28 units into the second and the lookup has to
  // cross the joint.
  EXPECT_GT(at128.x, 100.0f);  // on the second segment
  EXPECT_EQ(0xff00ffffu, marker.vertices[1].color);

  // An open path's marker stays at its end once it has arrived.
  engine->timer->frameStart = 60.0;
  device->clearRecords();
  path->render();
  EXPECT_NEAR(300.0f, device->draws().back().vertices[0].x, 1e-3f);
}

}  // namespace
