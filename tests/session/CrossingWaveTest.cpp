// The crossing waves, each wave of the wave table played to its end by a server and its client:
// the rockets above the screen and at its sides, the bugles climbing alone and in pairs, the
// balloons, the flying saucers, the weaving and the fly-by eggships; their titles and rings, where
// each enemy starts and what path it takes from the shared draws, in the documented order, and
// when the root lets each one in. A rocket and a balloon wave also over a lossy link with a client
// joining while the wave is flying.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enemy/EggShip.h"
#include "enemy/GroupDelay.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/RocketGuided.h"
#include "generated/TextKey.h"
#include "net/NetConnection.h"
#include "render/BezierPath.h"
#include "render/BezierSegment.h"
#include "session/HudContext.h"
#include "support/FatalText.h"
#include "support/FormationHarness.h"
#include "support/MathConstants.h"
#include "support/RegularEnemyTestSupport.h"

namespace {

using Builder = sessiontest::SessionHarness::WaveBuilder;

Builder rocketsTop(float interval, float speed) {
  return [=](GameController& gc) { return gc.createRocketsTop(interval, speed); };
}
Builder rocketsSides(float interval, float speed) {
  return [=](GameController& gc) { return gc.createRocketsLeftRight(interval, speed); };
}
Builder bugles(float rising) {
  return [=](GameController& gc) { return gc.createBuglesBottom(1.0f, 3.0f, rising, 0.5f, 3.0f, 3.0f); };
}
Builder twinBugles(float rising) {
  return [=](GameController& gc) { return gc.createTwinBuglesBottom(1.0f, 3.0f, rising, 0.5f, 3.0f, 3.0f); };
}
Builder balloons(std::int32_t count, float interval, float lowest, float highest, std::int32_t m, std::int32_t M) {
  return [=](GameController& gc) { return gc.createBalloons(count, interval, lowest, highest, m, M); };
}
Builder saucers(std::int32_t count) {
  return [=](GameController& gc) { return gc.createFlyingSaucers(count, 0.25f, 2.5f, 100.0f, 300.0f); };
}
Builder weaving(float lowest, float highest) {
  return [=](GameController& gc) { return gc.createSinusoidalEggships(1.0f, 3.0f, lowest, highest); };
}
Builder flyby(std::int32_t count, float interval, float speed, bool bSafe) {
  return [=](GameController& gc) { return gc.createFlybyEggships(count, interval, speed, bSafe); };
}

// The waves of the wave table.
struct PlanWave {
  std::int32_t wave;
  Builder builder;
  std::int32_t enemies;
};
const PlanWave WAVE_5{5, rocketsTop(0.5f, 250.0f), 12};
const PlanWave WAVE_73{73, rocketsSides(0.25f, 300.0f), 16};
const PlanWave WAVE_15{15, bugles(100.0f), 8};
const PlanWave WAVE_72{72, twinBugles(150.0f), 24};
const PlanWave WAVE_3{3, balloons(20, 1.5f, 50.0f, 75.0f, 3, 4), 20};
const PlanWave WAVE_55{55, balloons(30, 1.0f, 50.0f, 100.0f, 0, 3), 30};
const PlanWave WAVE_108{108, balloons(50, 0.75f, 50.0f, 150.0f, 0, 1), 50};
const PlanWave WAVE_23{23, saucers(20), 20};
const PlanWave WAVE_78{78, saucers(35), 35};
const PlanWave WAVE_112{112, saucers(40), 40};
const PlanWave WAVE_53{53, weaving(100.0f, 200.0f), 15};
const PlanWave WAVE_25{25, flyby(12, 2.0f, 150.0f, true), 12};
const PlanWave WAVE_85{85, flyby(16, 1.5f, 200.0f, false), 16};

using sessiontest::Knot;

// Knots travel as 16-bit floats: within a step of the format at these sizes.
constexpr float KNOT_TOLERANCE = 0.25f;

::testing::AssertionResult near(const Vector3f& expected, const Vector3f& actual, float tolerance) {
  if (std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance &&
      std::fabs(expected.z - actual.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << "), found (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

::testing::AssertionResult knotsAre(const std::vector<Knot>& expected, const MotionBezier& step) {
  const std::vector<Knot> knots = sessiontest::knotsOf(step);
  if (knots.size() != expected.size())
    return ::testing::AssertionFailure() << knots.size() << " knots, expected " << expected.size();
  for (std::size_t i = 0; i < knots.size(); ++i) {
    if (!near(expected[i].position, knots[i].position, KNOT_TOLERANCE))
      return near(expected[i].position, knots[i].position, KNOT_TOLERANCE) << " at knot " << i;
    if (!near(expected[i].tangent, knots[i].tangent, KNOT_TOLERANCE))
      return near(expected[i].tangent, knots[i].tangent, KNOT_TOLERANCE) << " for the tangent of knot " << i;
  }
  return ::testing::AssertionSuccess();
}

class CrossingWaveTest : public sessiontest::FormationHarness {
 protected:
  enemytest::RegularEnemies regulars{*this};

  void SetUp() override {
    FormationHarness::SetUp();
    addSkins(u"rocket", {GlyphBox{20, 44}});
    addSounds({u"rocketSound"});
    texts.set(WAVEX, u"Wave %d");
    texts.set(WAVEMISSILESTRIKE, u"Missile Strike");
    texts.set(WAVEMISSILESTRIKEB, u"Keep moving!");
    texts.set(WAVEEGGDRONEA, u"Warning:");
    texts.set(WAVEEGGDRONE, u"Egg Drones");
    texts.set(WAVEBALLOON, u"Balloon Parade");
    texts.set(WAVESAUCERS, u"Flying Saucers");
    texts.set(WAVEEGGSHIPSIN, u"Eggship Slalom");
    texts.set(WAVEEGGSHIPFLYBY, u"Eggship Fly-by");
  }

  // The builder, after `replay` has drawn from a copy of the server's shared generator as it
  // stood when the build began: what the build should draw, in the documented order.
  static Builder replaying(const Builder& builder, const std::function<void(NetRandom&)>& replay) {
    return [=](GameController& gc) {
      if (THEROLE->isServerRole()) {
        NetRandom copy = THEROLE->netRandom;
        replay(copy);
      }
      return builder(gc);
    };
  }

  // The UIDs of what the build created of the kinds, in creation order.
  std::vector<std::int32_t> built(const WaveRun& run, const std::string& kinds) {
    std::vector<std::int32_t> uids;
    for (const Built& each : builtBy(run, server()))
      if (kinds.find(each.kind) != std::string::npos) uids.push_back(each.uid);
    return uids;
  }
  // The root the builder returned: the first group after the wave group.
  GroupDelay& rootOf(const WaveRun& run) { return *find<GroupDelay>(server(), built(run, "D").at(1)); }

  // When each member of the root (what the build made of the kinds) was let in, in frames of the
  // run: watched from now on, with `alsoEachFrame` after it. The members, in creation order.
  std::vector<std::int32_t> watchReleases(const WaveRun& run, const std::string& kinds,
                                          std::map<std::int32_t, int>& released,
                                          const std::function<void(WaveRun&)>& alsoEachFrame = {}) {
    const std::int32_t root = rootOf(run).objectUID;
    const std::vector<std::int32_t> members = built(run, kinds);
    onWaveFrame = [=, this, &released](WaveRun& now) {
      for (const std::int32_t uid : members)
        if (!released.count(uid) && whereIs(uid, root) == IN_PLAY) released[uid] = now.frames;
      if (alsoEachFrame) alsoEachFrame(now);
    };
    return members;
  }

  // Sets the wave, builds it with a client and the frames until the build reached it.
  WaveRun build(std::int32_t wave, const Builder& builder) {
    restartSession();
    join(u"Ann");
    setWave(wave);
    return buildWave(builder);
  }

  // Sets the wave, builds it and plays it to its end, watching when the root's members (what the
  // build made of the kinds) were let in.
  struct Played {
    WaveRun run;
    std::vector<std::int32_t> members;
    std::map<std::int32_t, int> released;
  };
  Played play(const PlanWave& wave, const std::string& kinds, const std::function<void(WaveRun&)>& alsoEachFrame = {}) {
    Played played;
    played.run = build(wave.wave, wave.builder);
    played.members = watchReleases(played.run, kinds, played.released, alsoEachFrame);
    playWave(played.run);
    onWaveFrame = nullptr;
    expectWaveEndedAlike(played.run, wave.enemies);
    return played;
  }

  // The members were let in one every interval (within a frame), the first at once when the wave
  // group lets the root in, 3 s after the build.
  void expectReleasedEvery(const std::map<std::int32_t, int>& released, const std::vector<std::int32_t>& members,
                           double interval) {
    ASSERT_EQ(members.size(), released.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      const int frame = released.at(members[i]);
      if (i == 0)
        EXPECT_NEAR(3.0 * 60.0, frame, 2.0);
      else
        EXPECT_NEAR(interval * 60.0, frame - released.at(members[i - 1]), 1.0) << "member " << i;
    }
  }

  // The members were let in between the shortest and the longest interval apart.
  static void expectReleasedWithin(const std::map<std::int32_t, int>& released,
                                   const std::vector<std::int32_t>& members, double shortest, double longest) {
    ASSERT_EQ(members.size(), released.size());
    for (std::size_t i = 1; i < members.size(); ++i) {
      const int gap = released.at(members[i]) - released.at(members[i - 1]);
      EXPECT_GE(gap, shortest * 60.0 - 1.0) << "member " << i;
      EXPECT_LE(gap, longest * 60.0 + 1.0) << "member " << i;
    }
  }

  const Navigator& navigatorOf(std::int32_t uid) { return *find<Enemy>(server(), uid)->getNavigator(); }
  const MotionBezier& pathOf(std::int32_t uid) {
    const auto* path = dynamic_cast<const MotionBezier*>(navigatorOf(uid).getCurrentStep());
    XAF_ASSERT(path != NULL);
    return *path;
  }
  const MotionLine& lineOf(std::int32_t uid) {
    const auto* line = dynamic_cast<const MotionLine*>(navigatorOf(uid).getCurrentStep());
    XAF_ASSERT(line != NULL);
    return *line;
  }
};

// ---- every builder ----

// The titles reach the clients only, on the messengers of the builder, 3 s each; the rocket waves
// show no wave line. The bugles and the weaving eggships mark the bottom of the screen with a
// danger ring, the fly-bys with a safe zone the centre.
TEST_F(CrossingWaveTest, EveryBuilderTitlesItsWaveAndShowsItsRingOnTheClientOnly) {
  using sessiontest::Line;
  using sessiontest::Ring;
  struct Case {
    std::int32_t wave;
    Builder builder;
    std::vector<Line> lines;
    std::vector<Ring> rings;
  };
  const Ring bottom{false, {0.0f, -216.0f, 0.0f}, 320.0f};
  const Case cases[] = {
      {5, WAVE_5.builder, {{2, u"Missile Strike"}, {3, u"Keep moving!"}}, {}},
      {73, WAVE_73.builder, {{2, u"Missile Strike"}, {3, u"Keep moving!"}}, {}},
      {15, WAVE_15.builder, {{1, u"Warning:"}, {2, u"Egg Drones"}}, {bottom}},
      {72, WAVE_72.builder, {{1, u"Warning:"}, {2, u"Egg Drones"}}, {bottom}},
      {3, WAVE_3.builder, {{1, u"Wave 3"}, {2, u"Balloon Parade"}}, {}},
      {23, WAVE_23.builder, {{1, u"Wave 23"}, {2, u"Flying Saucers"}}, {}},
      {53, WAVE_53.builder, {{1, u"Wave 53"}, {2, u"Eggship Slalom"}}, {bottom}},
      {25, WAVE_25.builder, {{1, u"Wave 25"}, {2, u"Eggship Fly-by"}}, {{true, {}, 100.0f}}},
      {85, WAVE_85.builder, {{1, u"Wave 85"}, {2, u"Eggship Fly-by"}}, {}},
      // A count of nothing still shows them.
      {85, flyby(0, 1.5f, 200.0f, true), {{1, u"Wave 85"}, {2, u"Eggship Fly-by"}}, {{true, {}, 100.0f}}},
  };
  Client& ann = join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    announceWave(c.wave, c.builder);
    EXPECT_EQ(c.lines, linesOn(ann));
    EXPECT_EQ(c.rings, ringsOn(ann));
    EXPECT_EQ(c.lines.size(), effects.messengerTexts.size()) << "the server's world shows no message";
    EXPECT_EQ(c.rings.size(), effects.warningStrips.size()) << "the server's world shows no ring";
  }
  EXPECT_TRUE(worldsIdentical());
}

// Every builder creates its objects in one fixed order, which gives every machine the same UIDs:
// the root, then for each enemy (or pair) what it is made of, in the order of its set-up. A count of
// nothing makes the root alone.
TEST_F(CrossingWaveTest, EveryBuilderCreatesTheSameClassesUnderTheSameUIDsOnEveryMachine) {
  struct Case {
    const char* what;
    Builder builder;
    std::string created;  // as builtBy names the classes, after the wave group and the root
  };
  const Case cases[] = {
      {"rockets from the top", rocketsTop(0.5f, 250.0f), repeated("R", 12)},
      {"rockets from the sides", rocketsSides(0.25f, 300.0f), repeated("R", 16)},
      // The bugle, then its climb.
      {"bugles", bugles(100.0f), repeated("UL", 8)},
      // The pair and its climb, then its two bugles.
      {"twin bugles", twinBugles(150.0f), repeated("GLUU", 12)},
      {"balloons", balloons(2, 1.5f, 50.0f, 75.0f, 3, 4), repeated("AB", 2)},
      {"saucers", saucers(3), repeated("FL", 3)},
      {"weaving eggships", weaving(100.0f, 200.0f), repeated("EB", 15)},
      {"fly-by eggships", flyby(2, 2.0f, 150.0f, true), repeated("EB", 2)},
      {"no balloon", balloons(0, 1.5f, 50.0f, 75.0f, 3, 4), ""},
      {"no saucer", saucers(-2), ""},
      {"no fly-by", flyby(-1, 2.0f, 150.0f, false), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WaveRun run = build(23, c.builder);
    frames(6);
    Client& ann = client(0);
    EXPECT_EQ("DD" + c.created, kindsBuilt(run, server())) << "the wave group and the root first";
    EXPECT_EQ(kindsBuilt(run, server()), kindsBuilt(run, ann));
    EXPECT_TRUE(sameClassesAsServer(run, ann));
    EXPECT_TRUE(worldsIdentical());
  }
}

TEST_F(CrossingWaveTest, BuildingWithoutARoleOrWhileRegistrationsAreClosedIsFatal) {
  join(u"Ann");
  GameController& gc = *controller(server());
  const Builder builders[] = {WAVE_5.builder, WAVE_73.builder, WAVE_15.builder, WAVE_72.builder,
                              WAVE_3.builder, WAVE_23.builder, WAVE_53.builder, WAVE_25.builder};
  for (const Builder& builder : builders) {
    SCOPED_TRACE(&builder - builders);
    EXPECT_NE(std::string::npos, fatalText([&] { builder(gc); }).find("THEROLE != NULL"));
    asRole(server(), [&] {
      server().bAllowNewObjectRegistations = false;
      EXPECT_NE(std::string::npos, fatalText([&] { builder(gc); }).find("THEROLE->bAllowNewObjectRegistations"));
      server().bAllowNewObjectRegistations = true;
    });
  }
}

// ---- rockets ----

TEST_F(CrossingWaveTest, TheRocketsStandInARowAboveTheScreenAndInTurnAtItsSides) {
  struct Rocket {
    std::size_t index;
    Vector3f start;
    float heading;
  };
  struct Case {
    const PlanWave* wave;
    float interval, homingSpeed;
    std::vector<Rocket> rockets;
  };
  const Case cases[] = {
      {&WAVE_5,
       0.5f,
       250.0f,
       {{0, {-360.0f, 312.0f, 0.0f}, 1.5f * PI},
        {5, {-32.727f, 312.0f, 0.0f}, 1.5f * PI},
        {11, {360.0f, 312.0f, 0.0f}, 1.5f * PI}}},
      {&WAVE_73,
       0.25f,
       300.0f,
       {{0, {520.0f, 180.0f, 0.0f}, 0.75f * PI},
        {1, {-520.0f, 156.0f, 0.0f}, 13.0f * PI / 60.0f},
        {14, {520.0f, -156.0f, 0.0f}, 73.0f * PI / 60.0f},
        {15, {-520.0f, -180.0f, 0.0f}, -0.25f * PI}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave->wave);
    const WaveRun run = build(c.wave->wave, c.wave->builder);
    const GroupDelay& root = rootOf(run);
    EXPECT_EQ(0.0, root.countdown) << "the first rocket leaves at once";
    EXPECT_EQ(c.interval, root.intervalMin);
    EXPECT_EQ(c.interval, root.intervalMax);
    const std::vector<std::int32_t> rockets = built(run, "R");
    ASSERT_EQ(static_cast<std::size_t>(c.wave->enemies), rockets.size());
    for (const std::int32_t uid : rockets) {
      EXPECT_EQ(WAITING, whereIs(uid, root.objectUID));
      EXPECT_EQ(c.homingSpeed, find<RocketGuided>(server(), uid)->homingSpeed);
    }
    for (const Rocket& expected : c.rockets) {
      SCOPED_TRACE(expected.index);
      const Navigator& placed = navigatorOf(rockets[expected.index]);
      EXPECT_TRUE(near(expected.start, placed.position, 0.001f));
      EXPECT_NEAR(expected.heading, placed.angle, 1e-5f);
      EXPECT_EQ(0.0f, placed.parentWeight);
    }
  }
}

// ---- bugles ----

// The draws, bugle by bugle: its side, its offset and its first attack. One whose side draw is 0
// faces right and rises on the left half, up to 360 from the centre; with 1 it faces left from the
// right half. Each climbs from below the screen to above it.
TEST_F(CrossingWaveTest, ABugleFacesAcrossFromTheHalfItRisesOn) {
  struct Draw {
    std::uint32_t side;
    float offset;
    float attack;
  };
  std::vector<Draw> draws;
  const WaveRun run = build(15, replaying(WAVE_15.builder, [&](NetRandom& r) {
                              for (int i = 0; i < 8; ++i) draws.push_back({r.getI(2), r.getF(0.9f), r.getF(2.5f)});
                            }));
  const GroupDelay& root = rootOf(run);
  EXPECT_EQ(0.0, root.countdown);
  EXPECT_EQ(1.0, root.intervalMin);
  EXPECT_EQ(3.0, root.intervalMax);
  const std::vector<std::int32_t> bugleUIDs = built(run, "U");
  ASSERT_EQ(8u, bugleUIDs.size());
  std::set<std::int32_t> sides;
  for (std::size_t i = 0; i < bugleUIDs.size(); ++i) {
    SCOPED_TRACE(i);
    const Bugle& bugle = *find<Bugle>(server(), bugleUIDs[i]);
    const Draw& drawn = draws[i];
    const float x = bugle.getNavigator()->position.x;
    EXPECT_EQ(drawn.side == 0 ? 1 : -1, bugle.side);
    EXPECT_EQ(bugle.side == 1 ? 0.0f : PI, bugle.direction) << "fires the way it faces";
    EXPECT_NEAR(drawn.side == 0 ? -400.0f * drawn.offset : 400.0f * drawn.offset, x, 1e-3f);
    if (bugle.side == 1) {
      EXPECT_TRUE(x >= -360.0f && x <= 0.0f) << x;
    } else {
      EXPECT_TRUE(x >= 0.0f && x <= 360.0f) << x;
    }
    EXPECT_EQ(Bugle::STATE_WARNING, bugle.stateGoto);
    EXPECT_NEAR(0.5 + drawn.attack, bugle.stateLeft, 1e-6) << "the first warning, once let in";
    EXPECT_EQ(3.0, bugle.beamInterval);
    const Navigator& climbing = *bugle.getNavigator();
    EXPECT_TRUE(near({x, -288.0f, 0.0f}, climbing.position, 0.0f));
    EXPECT_EQ(0.0f, climbing.parentWeight);
    EXPECT_TRUE(climbing.bRemoveWhenDone);
    const MotionLine& line = lineOf(bugleUIDs[i]);
    EXPECT_TRUE(near({x, 288.0f, 0.0f}, line.target, 0.0f));
    EXPECT_EQ(100.0f, line.speed);
    EXPECT_FALSE(line.bIsRate);
    sides.insert(bugle.side);
  }
  EXPECT_EQ(2u, sides.size()) << "this run has bugles facing both ways";
}

// Each pair draws its column and one first attack for both; it climbs as one group, its left bugle
// facing left and its right one right, 44 either side of its centre.
TEST_F(CrossingWaveTest, TheTwinBuglesClimbBackToBackAsOnePairAndShareTheirFirstAttack) {
  struct Draw {
    float column;
    float attack;
  };
  std::vector<Draw> draws;
  const WaveRun run = build(72, replaying(WAVE_72.builder, [&](NetRandom& r) {
                              for (int i = 0; i < 12; ++i) draws.push_back({r.getF(1.6f), r.getF(2.5f)});
                            }));
  const std::vector<std::int32_t> pairs = built(run, "G");
  const std::vector<std::int32_t> bugleUIDs = built(run, "U");
  ASSERT_EQ(12u, pairs.size());
  ASSERT_EQ(24u, bugleUIDs.size());
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    SCOPED_TRACE(p);
    const float x = 400.0f * (draws[p].column - 0.8f);
    const Navigator& climbing = navigatorOf(pairs[p]);
    EXPECT_NEAR(x, climbing.position.x, 1e-3f);
    EXPECT_TRUE(x >= -320.0f && x <= 320.0f);
    EXPECT_EQ(-288.0f, climbing.position.y);
    EXPECT_EQ(0.0f, climbing.parentWeight);
    EXPECT_TRUE(climbing.bRemoveWhenDone);
    const MotionLine& line = lineOf(pairs[p]);
    EXPECT_TRUE(near({climbing.position.x, 288.0f, 0.0f}, line.target, 0.0f));
    EXPECT_EQ(150.0f, line.speed);
    EXPECT_EQ(WAITING, whereIs(pairs[p], rootOf(run).objectUID));
    for (std::size_t k = 0; k < 2; ++k) {
      const Bugle& bugle = *find<Bugle>(server(), bugleUIDs[2 * p + k]);
      EXPECT_EQ(pairs[p], bugle.getParentObject()->objectUID) << "a member of the pair at once";
      EXPECT_EQ(k == 0 ? -1 : 1, bugle.side);
      const Navigator& placed = *bugle.getNavigator();
      EXPECT_TRUE(near({k == 0 ? -44.0f : 44.0f, 0.0f, 0.0f}, placed.position, 0.0f));
      EXPECT_EQ(1.0f, placed.parentWeight) << "fixed in the pair's frame";
      EXPECT_TRUE(placed.isEmpty()) << "no climb of its own";
      EXPECT_NEAR(0.5 + draws[p].attack, bugle.stateLeft, 1e-6);
    }
  }
}

// With the plan's attack times, climbing slowly and with nobody shooting, so that each bugle fires
// a few times: its first warning comes its drawn time (0.5 to 3 s) after it is let in, each beam
// 0.5 s after its warning and the next beam 3.5 s after the one before; a pair fires as one.
TEST_F(CrossingWaveTest, ABugleWarnsAfterItsFirstAttackTimeAndFiresEveryThreeAndAHalfSeconds) {
  for (const bool bTwins : {false, true}) {
    SCOPED_TRACE(bTwins ? "twins" : "bugles");
    WaveRun run = build(15, bTwins ? twinBugles(25.0f) : bugles(25.0f));
    const std::int32_t root = rootOf(run).objectUID;
    const std::vector<std::int32_t> bugleUIDs = built(run, "U");
    const std::vector<std::int32_t> pairs = built(run, "G");
    std::map<std::int32_t, double> attack;  // by bugle: the delay of its first warning
    for (const std::int32_t uid : bugleUIDs) attack[uid] = find<Bugle>(server(), uid)->stateLeft;
    std::map<std::int32_t, int> entered;
    std::map<std::int32_t, std::vector<int>> warnings, beams;  // by bugle: frames
    std::map<std::int32_t, std::int32_t> lastState;
    for (int f = 1; f <= 14 * 60; ++f) {
      keepPlayersAlive(run);
      frame();
      for (std::size_t i = 0; i < bugleUIDs.size(); ++i) {
        const std::int32_t uid = bugleUIDs[i];
        const Bugle* bugle = find<Bugle>(server(), uid);
        if (!bugle || bugle->bDeleted) continue;
        if (!entered.count(uid) && whereIs(bTwins ? pairs[i / 2] : uid, root) == IN_PLAY) entered[uid] = f;
        if (bugle->state == lastState[uid]) continue;
        lastState[uid] = bugle->state;
        (bugle->state == Bugle::STATE_WARNING ? warnings : beams)[uid].push_back(f);
      }
    }
    int repeated = 0;
    for (std::size_t i = 0; i < bugleUIDs.size(); ++i) {
      SCOPED_TRACE(i);
      const std::int32_t uid = bugleUIDs[i];
      if (warnings[uid].empty()) continue;
      EXPECT_TRUE(attack[uid] >= 0.5 && attack[uid] <= 3.0) << attack[uid];
      EXPECT_NEAR(attack[uid] * 60.0, warnings[uid][0] - entered.at(uid), 1.0);
      for (std::size_t b = 0; b < beams[uid].size(); ++b) {
        EXPECT_NEAR(warnings[uid][b] + 30, beams[uid][b], 1);
        // Each of the cycle's two switches lands on the first frame at or past its time.
        if (b > 0) {
          EXPECT_NEAR(3.5 * 60, beams[uid][b] - beams[uid][b - 1], 2);
        }
      }
      repeated += beams[uid].size() > 1 ? 1 : 0;
      if (bTwins && i % 2 == 1) {
        EXPECT_EQ(beams[bugleUIDs[i - 1]], beams[uid]) << "the pair fires as one";
      }
    }
    EXPECT_GE(repeated, 2);
    EXPECT_TRUE(worldsIdentical());
  }
}

// ---- balloons ----

// The draws, balloon by balloon: its side, its height, its stage and its speed. A balloon whose
// side draw is 0 floats from (-440, y) to (440, y), 50 higher at the quarters; with 1 the mirror.
// A range of one stage still takes its draw.
TEST_F(CrossingWaveTest, ABalloonFloatsFromItsSideInAGentleWaveWithItsDrawnStageAndSpeed) {
  struct Draw {
    std::uint32_t side;
    float height;
    std::uint32_t stage;
    float speed;
  };
  struct Case {
    std::int32_t wave;
    std::int32_t count;
    float lowest, highest;
    std::int32_t m, M;
  };
  for (const Case& c :
       {Case{3, 20, 50.0f, 75.0f, 3, 4}, Case{108, 50, 50.0f, 150.0f, 0, 1}, Case{55, 12, 60.0f, 60.0f, 2, 2}}) {
    SCOPED_TRACE(c.wave);
    std::vector<Draw> draws;
    const auto stages = static_cast<std::uint32_t>(c.M - c.m + 1);
    const Builder builder = balloons(c.count, 1.0f, c.lowest, c.highest, c.m, c.M);
    const WaveRun run =
        build(c.wave, replaying(builder, [&](NetRandom& r) {
                for (std::int32_t i = 0; i < c.count; ++i)
                  draws.push_back({r.getI(2), r.getF(1.0f), r.getI(stages), r.getF(c.highest - c.lowest)});
              }));
    const std::vector<std::int32_t> chickens = built(run, "A");
    ASSERT_EQ(static_cast<std::size_t>(c.count), chickens.size());
    std::set<std::uint32_t> sides;
    for (std::size_t i = 0; i < chickens.size(); ++i) {
      SCOPED_TRACE(i);
      const Draw& drawn = draws[i];
      const float s = drawn.side == 0 ? 1.0f : -1.0f;
      const float y = 240.0f * (drawn.height - 0.25f);
      EXPECT_TRUE(y >= -60.0f && y <= 180.0f);
      const Vector3f tangent(100.0f * s, 0.0f, 0.0f);
      EXPECT_TRUE(knotsAre({{{-440.0f * s, y, 0.0f}, tangent},
                            {{-200.0f * s, y + 50.0f, 0.0f}, tangent},
                            {{0.0f, y, 0.0f}, tangent},
                            {{200.0f * s, y + 50.0f, 0.0f}, tangent},
                            {{440.0f * s, y, 0.0f}, tangent}},
                           pathOf(chickens[i])));
      const MotionBezier& path = pathOf(chickens[i]);
      EXPECT_EQ(c.lowest + drawn.speed, path.speed);
      EXPECT_FALSE(path.bIsRate);
      EXPECT_GT(0.0f, path.targetWeight);
      const ChickenBalloon& balloon = *find<ChickenBalloon>(server(), chickens[i]);
      EXPECT_EQ(c.m + static_cast<std::int32_t>(drawn.stage), balloon.stage);
      EXPECT_TRUE(balloon.getNavigator()->bRemoveWhenDone);
      sides.insert(drawn.side);
    }
    EXPECT_EQ(2u, sides.size()) << "this run has balloons from both sides";
  }
}

// ---- saucers ----

// The draws, saucer by saucer: its height and its size. Size k flies at 100 + 50 k: never 300.
TEST_F(CrossingWaveTest, ASaucerCrossesAtItsHeightAtTheSpeedOfItsSize) {
  struct Draw {
    float height;
    std::uint32_t variant;
  };
  std::vector<Draw> draws;
  const WaveRun run = build(23, replaying(WAVE_23.builder, [&](NetRandom& r) {
                              for (int i = 0; i < 20; ++i) draws.push_back({r.getF(1.25f), r.getI(4)});
                            }));
  const GroupDelay& root = rootOf(run);
  EXPECT_EQ(0.25, root.intervalMin);
  EXPECT_EQ(2.5, root.intervalMax);
  const std::vector<std::int32_t> saucerUIDs = built(run, "F");
  ASSERT_EQ(20u, saucerUIDs.size());
  std::set<float> speeds;
  for (std::size_t i = 0; i < saucerUIDs.size(); ++i) {
    SCOPED_TRACE(i);
    const FlyingSaucer& saucer = *find<FlyingSaucer>(server(), saucerUIDs[i]);
    EXPECT_EQ(static_cast<std::int32_t>(draws[i].variant), saucer.variant);
    const float y = 240.0f * (draws[i].height - 0.5f);
    EXPECT_TRUE(y >= -120.0f && y <= 180.0f);
    const Navigator& placed = *saucer.getNavigator();
    EXPECT_TRUE(near({-480.0f, y, 0.0f}, placed.position, 1e-3f));
    EXPECT_TRUE(placed.bRemoveWhenDone);
    const MotionLine& line = lineOf(saucerUIDs[i]);
    EXPECT_TRUE(near({480.0f, y, 0.0f}, line.target, 1e-3f));
    EXPECT_EQ(100.0f + 50.0f * static_cast<float>(saucer.variant), line.speed);
    speeds.insert(line.speed);
  }
  EXPECT_EQ((std::set<float>{100.0f, 150.0f, 200.0f, 250.0f}), speeds);
}

// ---- eggships ----

// Exactly fifteen, each drawing its column, its swing and its speed: it weaves up its column from
// below the screen to above it.
TEST_F(CrossingWaveTest, TheWeavingEggshipsAreFifteenWeavingUpTheirColumns) {
  struct Draw {
    float column;
    float swing;
    float speed;
  };
  for (const auto& [lowest, highest] : {std::pair{100.0f, 200.0f}, std::pair{50.0f, 50.0f}}) {
    SCOPED_TRACE(lowest);
    std::vector<Draw> draws;
    const WaveRun run = build(53, replaying(weaving(lowest, highest), [&](NetRandom& r) {
                                for (int i = 0; i < 15; ++i)
                                  draws.push_back({r.getF(1.6f), r.getF(100.0f), r.getF(highest - lowest)});
                              }));
    const std::vector<std::int32_t> ships = built(run, "E");
    ASSERT_EQ(15u, ships.size());
    for (std::size_t i = 0; i < ships.size(); ++i) {
      SCOPED_TRACE(i);
      const float x = 400.0f * (draws[i].column - 0.8f);
      const float a = draws[i].swing + 25.0f;
      EXPECT_TRUE(knotsAre({{{x, -312.0f, 0.0f}, {a, 50.0f, 0.0f}},
                            {{x, -144.0f, 0.0f}, {-a, 50.0f, 0.0f}},
                            {{x, 0.0f, 0.0f}, {a, 50.0f, 0.0f}},
                            {{x, 144.0f, 0.0f}, {-a, 50.0f, 0.0f}},
                            {{x, 312.0f, 0.0f}, {a, 50.0f, 0.0f}}},
                           pathOf(ships[i])));
      EXPECT_EQ(lowest + draws[i].speed, pathOf(ships[i]).speed);
      EXPECT_TRUE(navigatorOf(ships[i]).bRemoveWhenDone);
    }
  }
}

// Ship e rises from the bottom corner on its side (right for even e), passes the centre and leaves
// at its drawn angle: through the side below the corner angle atan(312 / 520), through the top
// above it. Wave 25 passes on the far side of the safe ring, wave 85 on the near side, closer.
TEST_F(CrossingWaveTest, TheFlybyEggshipsPassTheCentreAndLeaveAtTheirDrawnAngles) {
  struct Case {
    const PlanWave* wave;
    float pass;
    float passTangent;
    float speed;
  };
  for (const Case& c : {Case{&WAVE_25, -200.0f, 300.0f, 150.0f}, Case{&WAVE_85, 100.0f, 150.0f, 200.0f}}) {
    SCOPED_TRACE(c.wave->wave);
    std::vector<float> angles;
    const WaveRun run = build(c.wave->wave, replaying(c.wave->builder, [&](NetRandom& r) {
                                for (std::int32_t e = 0; e < c.wave->enemies; ++e) angles.push_back(r.getF(PI / 2.0f));
                              }));
    const std::vector<std::int32_t> ships = built(run, "E");
    ASSERT_EQ(static_cast<std::size_t>(c.wave->enemies), ships.size());
    std::set<bool> exits;  // through the side, through the top
    for (std::size_t e = 0; e < ships.size(); ++e) {
      SCOPED_TRACE(e);
      const float s = e % 2 == 0 ? 1.0f : -1.0f;
      const float angle = angles[e];
      const bool bSide = angle < std::atan(312.0f / 520.0f);
      const Vector3f exit = bSide ? Vector3f(520.0f * s, 520.0f * std::tan(angle), 0.0f)
                                  : Vector3f(312.0f / std::tan(angle) * s, 312.0f, 0.0f);
      EXPECT_TRUE(knotsAre({{{520.0f * s, -312.0f, 0.0f}, {-100.0f * s, 100.0f, 0.0f}},
                            {{c.pass * s, 0.0f, 0.0f}, {0.0f, c.passTangent, 0.0f}},
                            {exit, {200.0f * s * std::cos(angle), 200.0f * std::sin(angle), 0.0f}}},
                           pathOf(ships[e])));
      EXPECT_EQ(c.speed, pathOf(ships[e]).speed);
      EXPECT_TRUE(navigatorOf(ships[e]).bRemoveWhenDone);
      exits.insert(bSide);
    }
    EXPECT_EQ(2u, exits.size()) << "this run leaves through a side and through the top";
  }
}

// A ship whose exit angle is 0.3 leaves through the side at (520, 520 tan 0.3); one with 1.2 through
// the top at (312 / tan 1.2, 312). The shared generator is seeded so that the first ship draws
// about that angle.
TEST_F(CrossingWaveTest, AFlybyShipLeavesThroughTheSideOrTheTopByItsAngle) {
  // A seed whose first draw of an angle up to a quarter turn lies within 0.0005 of the angle.
  auto seedFor = [](float angle) {
    for (std::uint32_t seed = 1;; ++seed) {
      NetRandom random;
      random.seed(seed);
      if (std::fabs(0.5 * PI * random.next() / 4294967295.0 - angle) < 0.0005) return seed;
    }
  };
  struct Case {
    float angle;
    Vector3f exit;
  };
  for (const Case& c : {Case{0.3f, {520.0f, 160.9f, 0.0f}}, Case{1.2f, {121.3f, 312.0f, 0.0f}}}) {
    SCOPED_TRACE(c.angle);
    const std::uint32_t seed = seedFor(c.angle);
    const Builder seeded = [seed](GameController& gc) {
      THEROLE->netRandom.seed(seed);
      return gc.createFlybyEggships(1, 2.0f, 150.0f, true);
    };
    const WaveRun run = build(25, seeded);
    EXPECT_TRUE(near(c.exit, sessiontest::knotsOf(pathOf(built(run, "E").at(0))).back().position, 0.5f));
  }
}

// ---- every wave of the table, played ----

// Each wave of the table runs to its end alike on both machines, the root letting its members in at
// once when the wave group lets it in, then one every interval or between the two intervals.
TEST_F(CrossingWaveTest, TheRocketWavesLetARocketInEveryIntervalAndEndAlike) {
  for (const auto& [wave, interval] : {std::pair{&WAVE_5, 0.5}, std::pair{&WAVE_73, 0.25}}) {
    SCOPED_TRACE(wave->wave);
    const Played played = play(*wave, "R");
    expectReleasedEvery(played.released, played.members, interval);
  }
}

TEST_F(CrossingWaveTest, TheBugleWavesLetTheirBuglesInAndEndAlike) {
  for (const PlanWave* wave : {&WAVE_15, &WAVE_72}) {
    SCOPED_TRACE(wave->wave);
    const Played played = play(*wave, wave == &WAVE_15 ? "U" : "G");
    expectReleasedWithin(played.released, played.members, 1.0, 3.0);
  }
}

TEST_F(CrossingWaveTest, TheBalloonWavesLetABalloonInEveryIntervalAndEndAlike) {
  for (const auto& [wave, interval] : {std::pair{&WAVE_3, 1.5}, std::pair{&WAVE_55, 1.0}, std::pair{&WAVE_108, 0.75}}) {
    SCOPED_TRACE(wave->wave);
    const Played played = play(*wave, "A");
    expectReleasedEvery(played.released, played.members, interval);
  }
}

TEST_F(CrossingWaveTest, TheSaucerWavesEndAlike) {
  for (const PlanWave* wave : {&WAVE_23, &WAVE_78, &WAVE_112}) {
    SCOPED_TRACE(wave->wave);
    const Played played = play(*wave, "F");
    expectReleasedWithin(played.released, played.members, 0.25, 2.5);
  }
}

TEST_F(CrossingWaveTest, TheEggshipWavesLetTheirShipsInAndEndAlike) {
  struct Case {
    const PlanWave* wave;
    double shortest, longest;
  };
  for (const Case& c : {Case{&WAVE_53, 1.0, 3.0}, Case{&WAVE_25, 2.0, 2.0}, Case{&WAVE_85, 1.5, 1.5}}) {
    SCOPED_TRACE(c.wave->wave);
    const Played played = play(*c.wave, "E");
    if (c.shortest == c.longest)
      expectReleasedEvery(played.released, played.members, c.shortest);
    else
      expectReleasedWithin(played.released, played.members, c.shortest, c.longest);
  }
}

// ---- over a lossy link ----

// Ann plays the wave over a link that loses 5 % of the datagrams, and Ben joins while it flies:
// every machine ends the wave with the same world.
TEST_F(CrossingWaveTest, ARocketAndABalloonWaveEndAlikeWithALateJoinerOverALossyLink) {
  struct Case {
    const PlanWave* wave;
    int joinFrame;  // after the build: enemies are in play
  };
  for (const Case& c : {Case{&WAVE_5, 6 * 60}, Case{&WAVE_3, 12 * 60}}) {
    SCOPED_TRACE(c.wave->wave);
    restartSession();
    emulate(0.0, 0.0, 0.0);
    join(u"Ann");
    setWave(c.wave->wave);
    emulate(0.0, 0.0, 0.05);
    WaveRun run = buildWave(c.wave->builder);
    // A lost datagram holds back the ones behind it until it is sent again: a client applies a
    // tick up to a few ticks late, while what flies has flown on.
    float16Tolerance = 600.0f * 4.0f * static_cast<float>(reptest::NET_TICK);
    float32Tolerance = float16Tolerance;
    playWave(run, c.joinFrame);
    ASSERT_FALSE(run.bEnded) << "the wave is still flying when Ben joins";
    const std::int32_t killedBefore = controller(server())->waveStats.enemiesKilled;
    Client& ben = join(u"Ben");
    if (run.firstDifference.empty()) playWave(run);
    EXPECT_EQ("", run.firstDifference);
    EXPECT_TRUE(run.bEnded) << "after " << run.frames << " frames";
    EXPECT_LT(killedBefore, c.wave->enemies);
    std::int32_t lost = 0;
    for (NetConnection* connection : {server().connection, client(0).connection, ben.connection})
      lost += connection->totals.packetsLost + connection->getCurrentStats().packetsLost;
    EXPECT_GT(lost, 0) << "datagrams were lost on the way";
    EXPECT_EQ(controller(server())->waveStats.enemiesKilled, controller(client(0))->waveStats.enemiesKilled);

    emulate(0.0, 0.0, 0.0);
    frames(5 * 60);
    EXPECT_TRUE(worldsIdentical());
  }
}

}  // namespace
