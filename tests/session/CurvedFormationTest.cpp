// The curved formations, each wave of the wave table played to its end by a server and its client:
// the great ball's rings turning on their slots and refilled, the sinusoidal sweeps and descents,
// the surround circles and knots with their mirrored and shifted sets; their announcements, their
// counts and paths, and what a count of nothing makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "enemy/Chicken.h"
#include "enemy/Group.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/MotionSpin.h"
#include "enemy/Navigator.h"
#include "enemy/WaitingGroup.h"
#include "generated/TextKey.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "render/BezierPath.h"
#include "render/BezierSegment.h"
#include "session/GameController.h"
#include "support/FormationHarness.h"
#include "support/MathConstants.h"

namespace {

using sessiontest::FormationHarness;
using sessiontest::Knot;
using sessiontest::Line;
using sessiontest::near;
using sessiontest::Ring;
using Builder = sessiontest::SessionHarness::WaveBuilder;

Builder ball(std::int32_t rings, std::int32_t fills) {
  return [=](GameController& gc) { return gc.createGreatBall(rings, fills); };
}
Builder sweep(std::int32_t groups) {
  return [=](GameController& gc) { return gc.createSinusoidalSweepX(groups); };
}
Builder descent(std::int32_t rows, float interval, float speed, float phaseRange) {
  return [=](GameController& gc) { return gc.createSinusoidalDescent(rows, interval, speed, phaseRange); };
}
Builder circle(std::int32_t chickens, float speed) {
  return [=](GameController& gc) { return gc.createSurroundCircle4(chickens, speed); };
}
Builder knot(std::int32_t chickens, float speed, bool bFlipX, bool bFlipY) {
  return [=](GameController& gc) { return gc.createSurroundKnot4(chickens, speed, bFlipX, bFlipY); };
}

class CurvedFormationTest : public FormationHarness {
 protected:
  void SetUp() override {
    FormationHarness::SetUp();
    texts.set(WAVEX, u"Wave %d");
    texts.set(WAVECAROUSEL, u"Chicken Carousel");
    texts.set(WAVEHARMONICS, u"Chicken Harmonics");
    texts.set(WAVECHICKENWAVE, u"Chicken Wave");
    texts.set(WAVESURROUNDED, u"We're surrounded!");
    texts.set(WAVEACROBATICS, u"Chicken Acrobatics");
  }
};

// ---- every formation ----

TEST_F(CurvedFormationTest, EachFormationAnnouncesItsWaveAndShowsItsSafeRingOnTheClientOnly) {
  struct Case {
    std::int32_t wave;
    Builder builder;
    std::vector<Line> lines;
    std::vector<Ring> rings;
  };
  const Case cases[] = {
      {8, ball(2, 3), {{1, u"Wave 8"}, {2, u"Chicken Carousel"}}, {}},
      {12, sweep(1), {{1, u"Wave 12"}, {2, u"Chicken Harmonics"}}, {{true, {0.0f, -120.0f, 0.0f}, 100.0f}}},
      {62, descent(25, 1.0f, 75.0f, 7.853982f), {{1, u"Wave 62"}, {2, u"Chicken Wave"}}, {}},
      {75, circle(20, 400.0f), {{1, u"Wave 75"}, {2, u"We're surrounded!"}}, {{true, {}, 100.0f}}},
      {115, knot(14, 250.0f, true, false), {{1, u"Wave 115"}, {2, u"Chicken Acrobatics"}}, {}},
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

// A count of nothing makes nothing of its kind, but the messages are shown and the root returned,
// and a wave of it ends at once. The great ball has at most four rings.
TEST_F(CurvedFormationTest, ACountOfNothingMakesAnEmptyRootAndTheBallHasAtMostFourRings) {
  struct Case {
    const char* what;
    Builder builder;
    std::string created;  // after the wave group
  };
  const Case cases[] = {
      {"no ring", ball(0, 3), "GS"},
      {"no fill", ball(2, 0), "GSNN"},
      {"no group", sweep(-1), "N"},
      {"no row", descent(0, 1.0f, 75.0f, PI), "D"},
      {"no circling chicken", circle(0, 250.0f), "NDDDD"},
      {"no knotting chicken", knot(-3, 250.0f, false, false), "NDDDD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartSession();
    join(u"Ann");
    const std::size_t messages = effects.messengerTexts.size();
    WaveRun run = buildWave(c.builder);
    EXPECT_EQ("D" + c.created, kindsBuilt(run, server()));
    playWave(run, 10 * 60);
    EXPECT_TRUE(run.bEnded);
    EXPECT_EQ("", run.firstDifference);
    EXPECT_EQ(messages + 2, effects.messengerTexts.size());
  }

  restartSession();
  join(u"Ann");
  console.clear();
  const WaveRun run = buildWave(ball(5, 1));
  const std::vector<Member> roots = rootsOf(run);
  ASSERT_EQ(1u, roots.size());
  EXPECT_EQ(4u, roots[0].members.size());
  EXPECT_EQ(56u, chickensOf(roots[0]).size());
  EXPECT_NE(console.end(), std::find(console.begin(), console.end(),
                                     u"S       GameController::createGreatBall |   5 rings asked for, 4 made"));
}

// ---- the great ball ----

// Ring r: a GroupFirstN of fills of 8 + 4 r chickens of skin 3 r, each flying in from its ring's
// entry point to its slot on radius 100 + 50 r, arriving straight outwards.
TEST_F(CurvedFormationTest, TheBallsRingsHoldTheirCountsSkinsSlotsAndEntries) {
  const Knot entries[] = {{{440.0f, 0.0f, 0.0f}, {-200.0f, 200.0f, 0.0f}},
                          {{-440.0f, 0.0f, 0.0f}, {200.0f, 200.0f, 0.0f}},
                          {{440.0f, 264.0f, 0.0f}, {-200.0f, 200.0f, 0.0f}},
                          {{440.0f, 264.0f, 0.0f}, {200.0f, 200.0f, 0.0f}}};
  struct Case {
    std::int32_t wave, rings, fills;
    std::vector<std::size_t> chickensPerFill;  // by ring
    std::vector<float> radii;
    std::vector<std::int32_t> skins;
    std::size_t chickens;
  };
  const Case cases[] = {
      {8, 2, 3, {8, 12}, {100.0f, 150.0f}, {0, 3}, 60},
      {52, 3, 2, {8, 12, 16}, {100.0f, 150.0f, 200.0f}, {0, 3, 6}, 72},
      {105, 4, 1, {8, 12, 16, 20}, {100.0f, 150.0f, 200.0f, 250.0f}, {0, 3, 6, 9}, 56},
  };
  join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    setWave(c.wave);
    const WaveRun run = buildWave(ball(c.rings, c.fills));
    const std::vector<Member> roots = rootsOf(run);
    ASSERT_EQ(1u, roots.size());
    const Member& theBall = roots[0];
    EXPECT_EQ(c.chickens, chickensOf(theBall).size());
    const Navigator* turning = find<Group>(server(), theBall.uid)->getNavigator();
    EXPECT_TRUE(near({0.0f, 50.0f, 0.0f}, turning->position, 0.0f));
    EXPECT_EQ(0.0f, turning->parentWeight);
    const auto* spin = dynamic_cast<const MotionSpin*>(turning->getCurrentStep());
    ASSERT_NE(nullptr, spin);
    EXPECT_EQ(-1.0f, spin->angularSpeed) << "clockwise, a radian per second";
    ASSERT_EQ(static_cast<std::size_t>(c.rings), theBall.members.size());
    int specials = 0;
    for (std::size_t r = 0; r < theBall.members.size(); ++r) {
      const Member& ring = theBall.members[r];
      EXPECT_EQ('N', ring.kind);
      ASSERT_EQ(static_cast<std::size_t>(c.fills), ring.members.size());
      for (const Member& fill : ring.members) {
        ASSERT_EQ(c.chickensPerFill[r], fill.members.size());
        for (std::size_t k = 0; k < fill.members.size(); ++k) {
          const std::int32_t uid = fill.members[k].uid;
          const Chicken* chicken = find<Chicken>(server(), uid);
          if (chicken->skin == Chicken::STICKY_SKIN)
            ++specials;
          else
            EXPECT_EQ(c.skins[r], chicken->skin);
          EXPECT_TRUE(chicken->bBanking);
          const float angle = 2.0f * PI * static_cast<float>(k) / static_cast<float>(fill.members.size());
          const Vector3f slot(c.radii[r] * std::cos(angle), c.radii[r] * std::sin(angle), 0.0f);
          expectKnots({entries[r], {slot, slot}}, uid);
          EXPECT_EQ(0.5f, pathOf(uid).speed) << "2 s";
          EXPECT_EQ(1.0f, pathOf(uid).targetWeight) << "ends in the ball's frame";
        }
      }
    }
    EXPECT_LE(specials, 2);
  }
}

// The ball turns clockwise at a radian per second around (0, 50) with every chicken that reached
// its slot on it; a ring lets its next fill in once the last is gone, and a fill of ring r lets
// its first chicken in 2 r s after it entered, then one every 0.25 s.
TEST_F(CurvedFormationTest, TheBallWavesTurnTheirChickensOnTheirSlotsAndRefillEachRingInTurn) {
  struct Case {
    std::int32_t wave, rings, fills, chickens, power;
  };
  for (const Case& c : {Case{8, 2, 3, 60, 0}, Case{52, 3, 2, 72, 4}, Case{105, 4, 1, 56, 8}}) {
    SCOPED_TRACE(c.wave);
    restartSession();
    join(u"Ann");
    setWave(c.wave);
    // The ball leaves only when every chicken is shot down: Ann fires as a player this far into
    // the game would.
    onServer([&] { ship(server())->weapon->setPowerLevel(c.power); });
    frames(6);
    WaveRun run = buildWave(ball(c.rings, c.fills));
    const std::vector<Member> roots = rootsOf(run);
    ASSERT_EQ(1u, roots.size());
    const Member& theBall = roots[0];
    Timeline timeline;
    watch(roots, run.waveGroup, timeline);
    std::vector<float> headings;
    int settled = 0;
    const auto watched = onWaveFrame;
    onWaveFrame = [&](WaveRun& now) {
      watched(now);
      const auto* group = find<Group>(server(), theBall.uid);
      if (!group || group->bDeleted || !timeline.entered.count(theBall.uid)) return;
      const Navigator* turning = group->getNavigator();
      EXPECT_TRUE(near({0.0f, 50.0f, 0.0f}, turning->outPosition, 0.001f));
      headings.push_back(turning->outAngle);
      // The ring 0 chickens that reached their slot stand on it, turned with the ball.
      const Member& ring = theBall.members[0];
      for (const Member& fill : ring.members) {
        for (std::size_t k = 0; k < fill.members.size(); ++k) {
          const Chicken* chicken = find<Chicken>(server(), fill.members[k].uid);
          if (!chicken || chicken->bDeleted || !timeline.entered.count(chicken->objectUID) ||
              !chicken->getNavigator()->isEmpty())
            continue;
          const float angle = PI * static_cast<float>(k) / 4.0f + turning->outAngle;
          const Vector3f expected(100.0f * std::cos(angle), 50.0f + 100.0f * std::sin(angle), 0.0f);
          EXPECT_TRUE(near(expected, chicken->getNavigator()->outPosition, 0.5f)) << "slot " << k;
          ++settled;
        }
      }
    };
    playWave(run, 2 * WAVE_FRAME_LIMIT);
    onWaveFrame = nullptr;
    expectSameOutcome(run, c.chickens, c.power != 0);
    EXPECT_EQ(c.chickens, controller(server())->waveStats.enemiesKilled) << "the ball never leaves";
    EXPECT_GT(settled, 0);
    ASSERT_GT(headings.size(), 60u);
    float turned = 0.0f;
    for (std::size_t i = 1; i < headings.size(); ++i) {
      const float step = std::remainder(headings[i] - headings[i - 1], 2.0f * PI);
      ASSERT_TRUE(step <= 0.0f && step > -1.1f / 60.0f) << "frame " << i << " turned " << step;
      turned += step;
    }
    EXPECT_NEAR(-static_cast<float>(headings.size() - 1) / 60.0f, turned, 2.0f / 60.0f) << "a radian per second";
    for (std::size_t r = 0; r < theBall.members.size(); ++r) {
      const Member& ring = theBall.members[r];
      EXPECT_EQ(timeline.entered[theBall.uid], timeline.entered[ring.members[0].uid]) << "every ring starts at once";
      expectOneAfterAnother(timeline, ring.members);
      for (const Member& fill : ring.members) expectReleasedInTurn(timeline, fill, 2.0 * static_cast<double>(r));
    }
  }
}

// ---- the sinusoidal formations ----

// A sweep group's three streams of twelve: left to right at y 0, right to left at y 100, left to
// right at y 200, each dipping 192 below its height and rising 60 above it at the centre, over
// 5 s; the streams start 3 s apart, and the next group enters when the last is gone.
TEST_F(CurvedFormationTest, TheSweepsFlyThreeWavyStreamsAGroupAfterTheGroupBeforeIsGone) {
  for (const std::int32_t groups : {1, 2}) {
    const std::int32_t wave = groups == 1 ? 12 : 82;
    SCOPED_TRACE(wave);
    Played played = play(wave, {sweep(groups)});
    expectSameOutcome(played.run, 36 * groups);
    ASSERT_EQ(1u, played.roots.size());
    const Member& root = played.roots[0];
    EXPECT_EQ('N', root.kind);
    ASSERT_EQ(static_cast<std::size_t>(groups), root.members.size());
    expectOneAfterAnother(played.timeline, root.members);
    for (const Member& group : root.members) {
      EXPECT_EQ('G', group.kind);
      ASSERT_EQ(3u, group.members.size());
      for (std::size_t j = 0; j < 3; ++j) {
        const Member& stream = group.members[j];
        ASSERT_EQ(12u, stream.members.size());
        expectReleasedInTurn(played.timeline, stream, 3.0 * static_cast<double>(j));
        for (const Member& chicken : stream.members) {
          const int entered = played.timeline.entered[chicken.uid];
          EXPECT_LE(played.timeline.gone[chicken.uid], entered + 5 * 60 + 2) << "gone at the end of its path";
        }
      }
    }
  }
}

TEST_F(CurvedFormationTest, ASweepStreamsPathDipsAndRisesAcrossTheScreen) {
  join(u"Ann");
  setWave(12);
  const WaveRun run = buildWave(sweep(1));
  const std::vector<Member> roots = rootsOf(run);
  const Member& group = roots.at(0).members.at(0);
  const float d[] = {1.0f, -1.0f, 1.0f};
  for (std::size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const float y0 = 100.0f * static_cast<float>(j);
    const Vector3f tangent(55.0f * d[j], 0.0f, 0.0f);
    for (const Member& chicken : group.members.at(j).members) {
      expectKnots({{{-440.0f * d[j], y0, 0.0f}, tangent},
                   {{-200.0f * d[j], y0 - 192.0f, 0.0f}, tangent},
                   {{0.0f, y0 + 60.0f, 0.0f}, tangent},
                   {{200.0f * d[j], y0 - 192.0f, 0.0f}, tangent},
                   {{440.0f * d[j], y0, 0.0f}, tangent}},
                  chicken.uid);
      EXPECT_EQ(0.2f, pathOf(chicken.uid).speed);
      EXPECT_TRUE(pathOf(chicken.uid).bIsRate);
      EXPECT_GT(0.0f, pathOf(chicken.uid).targetWeight) << "keeps flying in screen positions";
      const Chicken* flying = find<Chicken>(server(), chicken.uid);
      EXPECT_TRUE(flying->bBanking);
      EXPECT_TRUE(flying->getNavigator()->bRemoveWhenDone);
    }
  }
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

// Row i of a descent stands at x = 320 cos θ, θ = range × i / (rows − 1), and holds
// 1 + 3.2 |sin θ| chickens 70 apart, headed θ + π; it falls from 264 to -264.
TEST_F(CurvedFormationTest, TheDescentsRowsFollowTheCosineAcrossAndTheSineInSize) {
  struct Row {
    std::size_t index;
    float x;
    std::vector<float> offsets;
  };
  struct Case {
    std::int32_t wave;
    Builder builder;
    float speed;
    std::vector<std::size_t> sizes;  // every row's, or empty
    std::size_t chickens;
    std::vector<Row> rows;  // rows to check in detail
  };
  const Case cases[] = {
      {62,
       descent(25, 1.0f, 75.0f, 7.853982f),
       75.0f,
       {},
       65,
       {{0, 320.0f, {0.0f}}, {4, 82.8f, {-105.0f, -35.0f, 35.0f, 105.0f}}, {9, -313.9f, {0.0f}}}},
      {88,
       descent(40, 0.75f, 100.0f, 6.2831855f),
       100.0f,
       {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 1, 1,
        1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1},
       102,
       {{2, 320.0f * std::cos(2.0f * PI * 2.0f / 39.0f), {-35.0f, 35.0f}}}},
      {88, descent(1, 0.75f, 100.0f, 6.2831855f), 100.0f, {1}, 1, {{0, 320.0f, {0.0f}}}},
  };
  join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    setWave(c.wave);
    const WaveRun run = buildWave(c.builder);
    const std::vector<Member> roots = rootsOf(run);
    ASSERT_EQ(1u, roots.size());
    const Member& root = roots[0];
    EXPECT_EQ('D', root.kind);
    EXPECT_EQ(c.chickens, chickensOf(root).size());
    if (!c.sizes.empty()) {
      std::vector<std::size_t> sizes;
      for (const Member& row : root.members) sizes.push_back(row.members.size());
      EXPECT_EQ(c.sizes, sizes);
    }
    const float range = c.wave == 62 ? 7.853982f : 6.2831855f;
    for (const Row& expected : c.rows) {
      SCOPED_TRACE(expected.index);
      const Member& row = root.members.at(expected.index);
      const Navigator* falling = find<Group>(server(), row.uid)->getNavigator();
      EXPECT_NEAR(expected.x, falling->position.x, 0.05f);
      EXPECT_EQ(264.0f, falling->position.y);
      EXPECT_EQ(0.0f, falling->parentWeight);
      EXPECT_TRUE(falling->bRemoveWhenDone);
      const auto* fall = dynamic_cast<const MotionLine*>(falling->getCurrentStep());
      ASSERT_NE(nullptr, fall);
      EXPECT_TRUE(near({falling->position.x, -264.0f, 0.0f}, fall->target, 0.0f)) << "straight down";
      EXPECT_EQ(c.speed, fall->speed);
      EXPECT_FALSE(fall->bIsRate);
      const float phase = root.members.size() > 1
                              ? range * static_cast<float>(expected.index) / static_cast<float>(root.members.size() - 1)
                              : 0.0f;
      ASSERT_EQ(expected.offsets.size(), row.members.size());
      for (std::size_t k = 0; k < row.members.size(); ++k) {
        const Chicken* chicken = find<Chicken>(server(), row.members[k].uid);
        const Navigator* placed = chicken->getNavigator();
        EXPECT_TRUE(near({expected.offsets[k], 0.0f, 0.0f}, placed->position, 0.001f)) << "chicken " << k;
        EXPECT_NEAR(phase + PI, placed->angle, 1e-5f);
        EXPECT_EQ(1.0f, placed->parentWeight);
        EXPECT_TRUE(placed->isEmpty()) << "no path of its own";
        EXPECT_TRUE(chicken->bBanking);
      }
    }
  }
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

// The rows enter one every interval and fall straight down with their chickens side by side,
// until they are shot down or gone at the bottom.
TEST_F(CurvedFormationTest, TheDescentWavesDropTheirRowsOneEveryIntervalToTheBottom) {
  struct Case {
    std::int32_t wave;
    Builder builder;
    double interval;
    float speed;
    std::int32_t chickens;
  };
  const Case cases[] = {{62, descent(25, 1.0f, 75.0f, 7.853982f), 1.0, 75.0f, 65},
                        {88, descent(40, 0.75f, 100.0f, 6.2831855f), 0.75, 100.0f, 102}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    Played played = play(c.wave, {c.builder});
    expectSameOutcome(played.run, c.chickens);
    const Member& root = played.roots.at(0);
    expectReleasedInTurn(played.timeline, root, 0.0, c.interval);
    // Through the screen's height and the rows' overhang at both ends.
    const double fall = 528.0 / c.speed * 60.0;
    for (const Member& row : root.members) {
      ASSERT_TRUE(played.timeline.gone.count(row.uid));
      EXPECT_LE(played.timeline.gone[row.uid], played.timeline.entered[row.uid] + fall + 2.0);
    }
  }
}

// ---- the surround formations ----

// The circle: four fills, one at a time, of chickens 0.25 s apart that enter at one side, loop
// around the centre five times ever closer and leave at the other side, never within the safe
// ring's 100 units of the centre.
TEST_F(CurvedFormationTest, TheSurroundCirclesLoopAroundTheSafeCentreQuarterAfterQuarter) {
  // The first fill's path; the second is mirrored top to bottom, the third left to right.
  const std::vector<Knot> first = {
      {{-440.0f, 192.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},  {{0.0f, 192.0f, 0.0f}, {400.0f, 0.0f, 0.0f}},
      {{0.0f, -192.0f, 0.0f}, {-400.0f, 0.0f, 0.0f}}, {{0.0f, 156.0f, 0.0f}, {300.0f, 0.0f, 0.0f}},
      {{0.0f, -156.0f, 0.0f}, {-300.0f, 0.0f, 0.0f}}, {{0.0f, 120.0f, 0.0f}, {200.0f, 0.0f, 0.0f}},
      {{440.0f, 120.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}};
  const Vector3f signs[] = {{1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}};
  struct Case {
    std::int32_t wave, perFill;
    float speed;
  };
  for (const Case& c : {Case{18, 12, 250.0f}, Case{75, 20, 400.0f}}) {
    SCOPED_TRACE(c.wave);
    restartSession();
    join(u"Ann");
    setWave(c.wave);
    // Wave 75's chickens round their loops at 400 units per second: a client's copy may trail by
    // more than a network tick when its chicken is let in.
    float16Tolerance = std::max(float16Tolerance, c.speed * 3.0f * static_cast<float>(reptest::NET_TICK));
    WaveRun run = buildWave(circle(c.perFill, c.speed));
    const std::vector<Member> roots = rootsOf(run);
    ASSERT_EQ(1u, roots.size());
    const Member& root = roots[0];
    ASSERT_EQ(4u, root.members.size());
    for (std::size_t fill = 0; fill < 4; ++fill) {
      SCOPED_TRACE(fill);
      ASSERT_EQ(static_cast<std::size_t>(c.perFill), root.members[fill].members.size());
      for (const Member& chicken : root.members[fill].members) {
        std::vector<Knot> mirrored;
        for (const Knot& k : first)
          mirrored.push_back({{k.position.x * signs[fill].x, k.position.y * signs[fill].y, 0.0f},
                              {k.tangent.x * signs[fill].x, k.tangent.y * signs[fill].y, 0.0f}});
        expectKnots(mirrored, chicken.uid);
        const MotionBezier& path = pathOf(chicken.uid);
        EXPECT_EQ(c.speed, path.speed);
        EXPECT_FALSE(path.bIsRate) << "units per second";
        EXPECT_GT(0.0f, path.targetWeight);
        EXPECT_FALSE(find<Chicken>(server(), chicken.uid)->bBanking);
      }
      // Along the whole path, a unit at a time.
      const BezierPath& path = pathOf(root.members[fill].members[0].uid).path;
      float closest = 1e9f;
      for (float along = 0.0f; along <= path.totalLength; along += 1.0f) {
        Vector3f at;
        path.evaluate(at, along, nullptr);
        closest = std::min(closest, std::hypot(at.x, at.y));
      }
      EXPECT_GE(closest, 100.0f);
    }
    Timeline timeline;
    watch(roots, run.waveGroup, timeline);
    playWave(run);
    onWaveFrame = nullptr;
    expectSameOutcome(run, 4 * c.perFill);
    expectOneAfterAnother(timeline, root.members);
    for (const Member& fill : root.members) expectReleasedInTurn(timeline, fill, 0.0);
  }
}

// The knots: every fill's first chicken has skin 15, its second 18, the others 0; each fill enters
// at a corner and leaves at the opposite one, the corners of a set mirrored by its flags and, with
// both flags, shifted 50 to the right. Two sets fly a fill each at once.
TEST_F(CurvedFormationTest, TheSurroundKnotsTieFigureEightsFromCornerToCornerWithTheirFlipsAndShift) {
  struct Corners {
    Vector3f entry, exit;
  };
  struct Set {
    std::vector<Corners> fills;
  };
  const Set plain = {{{{440.0f, 264.0f, 0.0f}, {-440.0f, -264.0f, 0.0f}},
                      {{440.0f, -264.0f, 0.0f}, {-440.0f, 264.0f, 0.0f}},
                      {{-440.0f, -264.0f, 0.0f}, {440.0f, 264.0f, 0.0f}},
                      {{-440.0f, 264.0f, 0.0f}, {440.0f, -264.0f, 0.0f}}}};
  const Set bothFlipsShifted = {{{{-390.0f, -264.0f, 0.0f}, {490.0f, 264.0f, 0.0f}},
                                 {{-390.0f, 264.0f, 0.0f}, {490.0f, -264.0f, 0.0f}},
                                 {{490.0f, 264.0f, 0.0f}, {-390.0f, -264.0f, 0.0f}},
                                 {{490.0f, -264.0f, 0.0f}, {-390.0f, 264.0f, 0.0f}}}};
  const Set xFlipped = {{{{-440.0f, 264.0f, 0.0f}, {440.0f, -264.0f, 0.0f}},
                         {{-440.0f, -264.0f, 0.0f}, {440.0f, 264.0f, 0.0f}},
                         {{440.0f, -264.0f, 0.0f}, {-440.0f, 264.0f, 0.0f}},
                         {{440.0f, 264.0f, 0.0f}, {-440.0f, -264.0f, 0.0f}}}};
  struct Case {
    std::int32_t wave;
    std::vector<Builder> builders;
    std::size_t perFill;
    std::vector<const Set*> sets;
  };
  const Case cases[] = {
      {2, {knot(16, 250.0f, false, false)}, 16, {&plain}},
      {35, {knot(10, 250.0f, false, false), knot(10, 250.0f, true, true)}, 10, {&plain, &bothFlipsShifted}},
      {115, {knot(14, 250.0f, false, false), knot(14, 250.0f, true, false)}, 14, {&plain, &xFlipped}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    restartSession();
    join(u"Ann");
    setWave(c.wave);
    WaveRun run = buildWave(c.builders);
    const std::vector<Member> roots = rootsOf(run);
    ASSERT_EQ(c.sets.size(), roots.size());
    // On the last planet every chicken is golden, and no skin replaces that.
    const bool bAllGolden = controller(server())->planet == 12;
    int specials = 0;
    for (std::size_t s = 0; s < roots.size(); ++s) {
      ASSERT_EQ(4u, roots[s].members.size());
      for (std::size_t fill = 0; fill < 4; ++fill) {
        SCOPED_TRACE("set " + std::to_string(s) + ", fill " + std::to_string(fill));
        const Member& chickens = roots[s].members[fill];
        ASSERT_EQ(c.perFill, chickens.members.size());
        for (std::size_t k = 0; k < chickens.members.size(); ++k) {
          const std::int32_t skin = find<Chicken>(server(), chickens.members[k].uid)->skin;
          if (skin == Chicken::STICKY_SKIN)
            ++specials;
          else
            EXPECT_EQ(k == 0 ? 15 : k == 1 ? 18 : 0, skin) << "chicken " << k;
          EXPECT_TRUE(!bAllGolden || skin == Chicken::STICKY_SKIN);
          const std::vector<Knot> knots = knotsOf(chickens.members[k].uid);
          ASSERT_EQ(6u, knots.size());
          EXPECT_TRUE(near(c.sets[s]->fills[fill].entry, knots.front().position, 0.01f)) << "enters";
          EXPECT_TRUE(near(c.sets[s]->fills[fill].exit, knots.back().position, 0.01f)) << "leaves";
          EXPECT_EQ(250.0f, pathOf(chickens.members[k].uid).speed);
        }
      }
    }
    if (!bAllGolden) {
      EXPECT_LE(specials, 2);
    }
    // The plain set's first fill in full: back at the left, across the centre, back at the right.
    expectKnots({{{440.0f, 264.0f, 0.0f}, {-200.0f, -200.0f, 0.0f}},
                 {{-200.0f, 0.0f, 0.0f}, {-200.0f, 0.0f, 0.0f}},
                 {{-200.0f, 180.0f, 0.0f}, {200.0f, 0.0f, 0.0f}},
                 {{200.0f, -180.0f, 0.0f}, {200.0f, 0.0f, 0.0f}},
                 {{200.0f, 0.0f, 0.0f}, {-200.0f, 0.0f, 0.0f}},
                 {{-440.0f, -264.0f, 0.0f}, {-200.0f, -200.0f, 0.0f}}},
                roots[0].members[0].members[0].uid);

    Timeline timeline;
    watch(roots, run.waveGroup, timeline);
    playWave(run);
    onWaveFrame = nullptr;
    expectSameOutcome(run, static_cast<std::int32_t>(4 * c.perFill * c.sets.size()));
    for (const Member& root : roots) {
      expectOneAfterAnother(timeline, root.members);
      for (const Member& fill : root.members) expectReleasedInTurn(timeline, fill, 0.0);
    }
    if (roots.size() == 2) {
      EXPECT_NEAR(timeline.entered[roots[0].members[0].uid], timeline.entered[roots[1].members[0].uid], 1)
          << "both sets start together";
    }
  }
}

}  // namespace
