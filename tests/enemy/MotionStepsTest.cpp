// The motion steps on a navigator: how long timed steps take from a speed or a rate, where arcs end,
// spins that wrap and never end, the weight moving with progress, the set-up calls on the wire, what
// a peer's Bezier path may not be, and the debug drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/MotionArc.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionCalls.h"
#include "enemy/MotionLine.h"
#include "enemy/MotionSpin.h"
#include "support/FatalText.h"
#include "support/MathConstants.h"
#include "support/NavigatorTestSupport.h"

namespace {

using navtest::Mover;
using sessiontest::SessionHarness;

// Navigators and their steps are built on every machine, and steps are queued from the server. Two
// clocks are used: `frames` runs the session so that calls reach the client, while `tickOn`
// advances one navigator on one machine by a chosen time, which makes progress exact enough to
// predict. A step takes its starting place and weight from the navigator, moves until its progress
// is 1, and leaves the queue on a later tick. Checks on what a client received therefore need
// frames before any ticks.
class MotionStepsTest : public SessionHarness {
 protected:
  navtest::Navigators navigators{*this};

  // A navigator standing at the placement on every machine; its UID.
  std::int32_t navigatorAt(Vector3f where, float weight = 0.0f) {
    const std::int32_t nav = navigators.build();
    // Only the server sets the placement, so frames must pass before a client's navigator is read.
    onServer([&] { navigators.of(server(), nav)->setPlacement(where, 0.0f, weight); });
    return nav;
  }

  // A Bezier step on the navigator: its speed, then the points with their tangents.
  MotionBezier* queueBezier(std::int32_t nav, float speed, std::vector<std::pair<Vector3f, Vector3f>> points) {
    // The speed is in units per second, not a rate. The first point opens the path and each later
    // one closes a segment, so three points give two segments and a single point gives none.
    return navigators.queue<MotionBezier>(nav, [&](MotionBezier& s) {
      s.setSpeed(speed, false);
      for (const auto& [point, tangent] : points) s.addSegment(point, tangent);
    });
  }
};

TEST_F(MotionStepsTest, TimedStepsLastAsTheirSpeedOrRateSaysAndAWayOfNoLengthEndsAtOnce) {
  join(u"Ann");
  struct Case {
    const char* what;
    bool bLine;  // else an arc around the origin from (100, 0)
    float speed;
    bool bIsRate;
    Vector3f target;  // the line's target; the arc's sweep in x
    double dt;
    int ticks;
  };
  // A speed divides the length: 500 / 100 = 5 s, or ten ticks of 0.5 s. A rate is progress per
  // second, so 0.5 takes 2 s, or four ticks, whatever the length. The arc is 100 * PI / 2 = 157
  // units long, takes 3.14 s at 50 per second and so ends in the seventh tick. The last two have
  // neither length nor time, where a plain division would be 0 / 0, and must still end.
  const Case cases[] = {
      {"500 units at 100 per second", true, 100.0f, false, {300.0f, 400.0f, 0.0f}, 0.5, 10},
      {"a rate of 0.5", true, 0.5f, true, {300.0f, 400.0f, 0.0f}, 0.5, 4},
      {"a rate of 0.5 on a short way", true, 0.5f, true, {3.0f, 4.0f, 0.0f}, 0.5, 4},
      {"a quarter turn of radius 100 at 50 per second", false, 50.0f, false, {PI / 2, 0.0f, 0.0f}, 0.5, 7},
      {"a line of no length in a frame of 0 s", true, 100.0f, false, {0.0f, 0.0f, 0.0f}, 0.0, 1},
      {"an arc of no sweep in a frame of 0 s", false, 100.0f, false, {0.0f, 0.0f, 0.0f}, 0.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t nav = navigatorAt(c.bLine ? Vector3f() : Vector3f(100.0f, 0.0f, 0.0f));
    // The cast gives both branches of the conditional a common type; pointers to the two step
    // classes have none by themselves.
    NavigatorStep* step = c.bLine ? static_cast<NavigatorStep*>(navigators.queue<MotionLine>(
                                        nav, [&](MotionLine& s) { s.setTarget(c.speed, c.bIsRate, c.target); }))
                                  : navigators.queue<MotionArc>(nav, [&](MotionArc& s) {
                                      s.setArc(c.speed, c.bIsRate, {0.0f, 0.0f, 0.0f}, c.target.x, false);
                                    });
    for (int i = 1; i < c.ticks; ++i) {
      navigators.tickOn(server(), nav, c.dt);
      EXPECT_LT(step->progress, 1.0f) << "after " << i << " ticks";
    }
    navigators.tickOn(server(), nav, c.dt);
    // The comparison is exact because progress is held at 1 when a tick overshoots: seven ticks on
    // the arc are 3.5 s for a way of 3.14 s.
    EXPECT_EQ(1.0f, step->progress);
    if (c.bLine) {
      EXPECT_EQ(c.target, step->position);
    }
    // A finished step stays in the queue through the tick that ends it, which is why it could
    // still be read above. This tick removes it, so `step` must not be used afterwards.
    navigators.tickOn(server(), nav, c.dt);
    EXPECT_TRUE(navigators.of(server(), nav)->isEmpty()) << "committed";
  }
}

TEST_F(MotionStepsTest, AnArcEndsAQuarterTurnOnHeadingAlongTheCircle) {
  join(u"Ann");
  struct Case {
    bool bReverse;
    Vector3f end;
    float heading;
  };
  // The heading is the tangent of the circle, a quarter turn ahead of the angle reached: PI/2 +
  // PI/2 = PI forward and -PI/2 - PI/2 = -PI in reverse. It is not wrapped into one turn as a
  // spin's heading is.
  for (const Case& c : {Case{false, {0.0f, 100.0f, 0.0f}, PI}, Case{true, {0.0f, -100.0f, 0.0f}, -PI}}) {
    SCOPED_TRACE(c.bReverse ? "reversed" : "forward");
    const std::int32_t nav = navigatorAt({100.0f, 0.0f, 0.0f});
    MotionArc* arc =
        navigators.queue<MotionArc>(nav, [&](MotionArc& s) { s.setArc(2.0f, true, {}, PI / 2, c.bReverse); });
    // A rate of 2 ends the arc in 0.5 s, so this tick reaches its middle at PI/4, about (70.7,
    // 70.7), with y negative in reverse.
    navigators.tickOn(server(), nav, 0.25);
    EXPECT_NEAR(100.0f * std::cos(PI / 4), arc->position.x, 1e-3f);
    EXPECT_NEAR(c.end.y * std::sin(PI / 4), arc->position.y, 1e-3f);
    navigators.tickOn(server(), nav, 0.25);
    EXPECT_NEAR(c.end.x, arc->position.x, 1e-3f);
    EXPECT_NEAR(c.end.y, arc->position.y, 1e-3f);
    EXPECT_NEAR(c.heading, arc->heading, 1e-5f);
    // The radius is not passed in; it comes from the distance between the navigator's place and
    // the centre.
    EXPECT_FLOAT_EQ(100.0f, arc->radius);
  }
}

TEST_F(MotionStepsTest, ASpinWrapsItsHeadingAndNeverEndsWhileItsNavigatorFollowsNothing) {
  join(u"Ann");
  const std::int32_t nav = navigatorAt({20.0f, 30.0f, 0.0f}, 0.75f);
  MotionSpin* spin = navigators.queue<MotionSpin>(nav, [](MotionSpin& s) { s.setSpin(0.5f, -1.0f); });
  Navigator* own = navigators.of(server(), nav);
  for (int i = 1; i <= 12; ++i) {
    navigators.tickOn(server(), nav, 1.0);
    // `fmod` keeps the sign of its first argument, so four turns are added to keep it positive
    // through twelve seconds. After 1 s the heading is 0.5 - 1 = -0.5, which wraps to about 5.78.
    const float expected = std::fmod(0.5f - static_cast<float>(i) + 4.0f * FULL_TURN, FULL_TURN);
    EXPECT_GE(spin->heading, 0.0f);
    EXPECT_LT(spin->heading, FULL_TURN);
    EXPECT_NEAR(expected, spin->heading, 1e-4f) << "after " << i << " s";
    if (i == 1) {
      EXPECT_EQ(0.75f, spin->startWeight) << "taken from the navigator";
    }
  }
  EXPECT_EQ(spin, own->getCurrentStep());
  // Progress that stays at 0 is what keeps the spin current, since a step is removed once it
  // reaches 1.
  EXPECT_EQ(0.0f, spin->progress);
  EXPECT_EQ(Vector3f(20.0f, 30.0f, 0.0f), own->position) << "on the spot";
  EXPECT_EQ(spin->heading, own->angle);
  EXPECT_EQ(0.0f, own->parentWeight) << "a spin's weight stays 0";
}

TEST_F(MotionStepsTest, ATargetWeightSlidesTheNavigatorIntoTheFollowedFrameOverTheStep) {
  join(u"Ann");
  const std::int32_t group = navigators.buildMover();
  const std::int32_t nav = navigatorAt({0.0f, 0.0f, 0.0f});
  onServer([&] { navigators.of(server(), group)->setPlacement({0.0f, 200.0f, 0.0f}, 0.0f, 0.0f); });
  frames(1);
  Navigator* own = navigators.of(server(), nav);
  // The link is set directly on the server's navigator, so the ticks and checks below concern the
  // server alone.
  own->followed.set(find<Mover>(server(), group));
  MotionLine* line = navigators.queue<MotionLine>(nav, [](MotionLine& s) {
    s.setTarget(0.5f, true, {100.0f, 0.0f, 0.0f});
    s.targetWeight = 1.0f;
  });
  // A rate of 0.5 over ticks of 0.5 s adds a quarter of the way each time, and the weight goes
  // from 0 to 1 with it.
  const float weights[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (std::size_t i = 0; i < 4; ++i) {
    navigators.tickOn(server(), nav, 0.5);
    EXPECT_EQ(weights[i], own->parentWeight);
    // The local point on the way, pulled toward its place in the group by the weight.
    const float x = 25.0f * static_cast<float>(i + 1);
    // The group stands at (0, 200) without rotation, so following it leaves x alone and adds 200
    // times the weight to y: the second tick gives (50, 100).
    EXPECT_NEAR(x, own->outPosition.x, 1e-3f);
    EXPECT_NEAR(200.0f * weights[i], own->outPosition.y, 1e-3f);
  }
  EXPECT_EQ(0.0f, line->startWeight);
}

TEST_F(MotionStepsTest, SetUpCallsReachEveryMachineAsTheSenderRunsThem) {
  Client& ann = join(u"Ann");
  const std::int32_t nav = navigatorAt({0.0f, 0.0f, 0.0f});
  // Values such as 150.1 and 300.3 change when rounded to 16 bits, so a sender that kept its own
  // unrounded numbers would differ from the client. The z of 7 is there to show that it is dropped
  // on both sides.
  MotionBezier* bezier = queueBezier(nav, 150.1f,
                                     {{{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}},
                                      {{300.3f, 0.0f, 7.0f}, {100.0f, 0.0f, 0.0f}},
                                      {{300.3f, 200.0f, 0.0f}, {0.0f, 100.7f, 0.0f}}});
  const float sweep = 1.2345678f;
  const std::int32_t arcNav = navigatorAt({0.0f, 0.0f, 0.0f});
  MotionArc* arc = navigators.queue<MotionArc>(arcNav, [&](MotionArc& s) {
    s.setArc(33.3f, false, {1.1f, 2.2f, 3.0f}, sweep, true);
  });
  frames(3);

  EXPECT_EQ(Packet::roundFloat16(150.1f), bezier->speed) << "the sender runs with the 16-bit value";
  auto* annBezier = find<MotionBezier>(ann, bezier->objectUID);
  ASSERT_NE(nullptr, annBezier);
  EXPECT_EQ(bezier->speed, annBezier->speed);
  EXPECT_FALSE(annBezier->bIsRate);
  ASSERT_EQ(2, annBezier->path.getSegmentCount());
  // The paired walk stops at the end of the shorter list; the segment count asserted above keeps
  // it from passing with nothing compared.
  for (const BasicLink *mine = bezier->path.segments.firstChild, *theirs = annBezier->path.segments.firstChild;
       mine && theirs; mine = mine->next, theirs = theirs->next) {
    const auto& a = *static_cast<const BezierSegment*>(mine);
    const auto& b = *static_cast<const BezierSegment*>(theirs);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.startTangent, b.startTangent);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.endTangent, b.endTangent);
  }
  EXPECT_EQ(Packet::roundFloat16(300.3f), bezier->path.segments.first()->end.x);
  EXPECT_EQ(0.0f, bezier->path.segments.first()->end.z);
  // The lengths can be compared exactly because each machine works them out from the same rounded
  // points.
  EXPECT_EQ(bezier->path.totalLength, annBezier->path.totalLength);

  // Both move along it alike: 150 units per second of the way.
  navigators.tickOn(server(), nav, 1.0);
  navigators.tickOn(ann, nav, 1.0);
  // The first segment runs straight along x for 300 units, so one second at 150 per second ends
  // near its middle, with heading 0.
  EXPECT_NEAR(bezier->speed, bezier->position.x, 0.5f);
  EXPECT_NEAR(0.0f, bezier->heading, 1e-3f);
  EXPECT_EQ(bezier->position, annBezier->position);

  auto* annArc = find<MotionArc>(ann, arc->objectUID);
  ASSERT_NE(nullptr, annArc);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(sweep), std::bit_cast<std::uint32_t>(annArc->sweep)) << "sent whole";
  EXPECT_EQ(sweep, arc->sweep);
  EXPECT_EQ(Packet::roundFloat16(33.3f), annArc->speed);
  EXPECT_EQ(arc->centre, annArc->centre);
  EXPECT_EQ(0.0f, annArc->centre.z);
  EXPECT_TRUE(annArc->bReverse);
  // On the wire: the four bytes of the sweep as they are, low byte first.
  Packet packet(PACKET_FILTER_1);
  asRole(server(), [&] { MotionSetArcRpc(arc, 33.3f, false, {}, sweep, true).serialize(packet); });
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(sweep);
  // Shifting the bits out gives low byte first whatever the byte order of the machine running the
  // test.
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                 static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  EXPECT_NE(packet.getData() + packet.getLength(),
            std::search(packet.getData(), packet.getData() + packet.getLength(), bytes, bytes + 4));
  EXPECT_EQ(0, ann.malformedPackets);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(MotionStepsTest, APeersBezierPathIsBoundedAndOneWithoutPointsIsHeldNotRun) {
  Client& ann = join(u"Ann");
  // Up to the bound, point by point; one more from the server's own code is its fault, and from a
  // peer is malformed.
  const std::int32_t nav = navigatorAt({0.0f, 0.0f, 0.0f});
  MotionBezier* full = navigators.queue<MotionBezier>(nav, [](MotionBezier& s) {
    s.setSpeed(10.0f, false);
    // The loop includes its bound: one point more than MAX_PEER_SEGMENTS makes exactly that many
    // segments, so the path is full but still allowed.
    for (int i = 0; i <= MotionBezier::MAX_PEER_SEGMENTS; ++i)
      s.addSegment({10.0f * i, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
  });
  EXPECT_NE(std::string::npos, fatalText([&] {
                                 onServer([&] { full->addSegment({0.0f, 0.0f, 0.0f}, {}); });
                               }).find("hasRoomForPoint"));
  frames(3);
  EXPECT_EQ(MotionBezier::MAX_PEER_SEGMENTS, find<MotionBezier>(ann, full->objectUID)->path.getSegmentCount());
  std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    // The call is queued directly because `addSegment` is fatal on a full path, as just shown, and
    // would not send the point.
    MotionAddSegmentRpc rpc(full, {700.0f, 0.0f, 0.0f}, {});
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  EXPECT_EQ(MotionBezier::MAX_PEER_SEGMENTS, find<MotionBezier>(ann, full->objectUID)->path.getSegmentCount());

  // A full state announcing more segments than the bound is refused before anything is built.
  asRole(ann, [&] {
    MotionBezier longer;
    // This makes one segment more than the bound. `local_addSegment` does not enforce the bound,
    // so such a path can be built here to be written out.
    for (int i = 0; i <= MotionBezier::MAX_PEER_SEGMENTS + 1; ++i) longer.local_addSegment({1.0f * i, 0.0f, 0.0f}, {});
    Packet packet(PACKET_FILTER_1);
    longer.serializeFields(packet);
    packet.rewindToRead();
    MotionBezier read;
    // The same method writes and reads, depending on the packet's mode, which `rewindToRead` has
    // just switched.
    read.serializeFields(packet);
    EXPECT_TRUE(packet.isMalformed());
    EXPECT_EQ(0, read.path.getSegmentCount());
  });

  // A path of one point: a client holds its place and reports it once; the server's own is fatal.
  const std::int32_t lone = navigatorAt({40.0f, 50.0f, 0.0f});
  queueBezier(lone, 100.0f, {{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}});
  frames(3);
  before = ann.malformedPackets;
  // Three ticks add one malformed packet, so the client remembers that it has reported this step.
  for (int i = 0; i < 3; ++i) navigators.tickOn(ann, lone, 0.1);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  // The place held is the navigator's own (40, 50), not the lone point of the path at the origin.
  EXPECT_EQ(Vector3f(40.0f, 50.0f, 0.0f), navigators.of(ann, lone)->outPosition);
  EXPECT_NE(std::string::npos, fatalText([&] { navigators.tickOn(server(), lone, 0.1); }).find("!segments.isEmpty()"));
}

TEST_F(MotionStepsTest, DebugDrawingShowsTheCurrentStepsWayInTheFollowedFrame) {
  join(u"Ann");
  const std::int32_t group = navigators.buildMover();
  onServer([&] { navigators.of(server(), group)->setPlacement({0.0f, 100.0f, 0.0f}, 0.0f, 0.0f); });
  const std::int32_t nav = navigatorAt({0.0f, 0.0f, 0.0f}, 1.0f);
  frames(1);
  Navigator* own = navigators.of(server(), nav);
  own->followed.set(find<Mover>(server(), group));
  navigators.queue<MotionLine>(nav, [](MotionLine& s) { s.setTarget(1.0f, true, {50.0f, 0.0f, 0.0f}); });
  MotionBezier* bezier = queueBezier(
      nav, 100.0f, {{{50.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}}, {{50.0f, 60.0f, 0.0f}, {-30.0f, 0.0f, 0.0f}}});
  // With weight 1 at the start, (50, 0) is drawn at y = 0 + 100; with weight 0 at the end, (50,
  // 60) stays at y = 60 instead of 160.
  bezier->targetWeight = 0.0f;  // drifts out of the group over the flight
  navigators.tickOn(server(), nav, 0.5);

  // Earlier draws are cleared so that the counts below cover this render alone.
  device->clearRecords();
  own->render();
  ASSERT_EQ(1u, device->draws().size()) << "the current step only";
  const auto& lineDraw = device->draws()[0];
  EXPECT_EQ(platform::D3DPT_LINELIST, lineDraw.type);
  ASSERT_EQ(2u, lineDraw.vertices.size());
  EXPECT_FLOAT_EQ(100.0f, lineDraw.vertices[0].y) << "in the group's frame";
  EXPECT_FLOAT_EQ(50.0f, lineDraw.vertices[1].x);
  EXPECT_EQ(0xff808080u, lineDraw.vertices[0].color);
  EXPECT_EQ(0xffffffffu, lineDraw.vertices[1].color);

  navigators.tickOn(server(), nav, 1.0);  // the line ends
  // A tick of no time removes the finished line and makes the flight current without moving along
  // it.
  navigators.tickOn(server(), nav, 0.0);  // the flight starts
  ASSERT_EQ(bezier, own->getCurrentStep());
  device->clearRecords();
  own->render();
  ASSERT_EQ(1u, device->draws().size());
  const auto& strip = device->draws()[0];
  EXPECT_EQ(platform::D3DPT_LINESTRIP, strip.type);
  ASSERT_EQ(32u, strip.vertices.size());
  EXPECT_FLOAT_EQ(100.0f, strip.vertices.front().y) << "weight 1 at the start";
  EXPECT_FLOAT_EQ(60.0f, strip.vertices.back().y) << "weight 0 at the end";
  EXPECT_EQ(0xff808080u, strip.vertices.front().color);
  EXPECT_EQ(0xffffffffu, strip.vertices.back().color);
}

}  // namespace
