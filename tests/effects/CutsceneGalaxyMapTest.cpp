// The galaxy map's pieces on the headless engine with a fixed local seed: the route and where the
// planets lie on it, the glints' timing and life, the sparkle's, and the route trail's strip.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "CutsceneTestSupport.h"
#include "effects/cutscene/CutsceneGalaxy.h"
#include "effects/cutscene/CutsceneGalaxyMap.h"
#include "effects/cutscene/CutsceneGlint.h"
#include "effects/cutscene/CutsceneRouteTrail.h"
#include "effects/cutscene/CutsceneSparkle.h"
#include "render/Quad.h"

using CutsceneGalaxyMapTest = CutsceneTest;

// Every stop is its nominal distance times length / 5128, so the planets keep their places along
// the route whatever its length: at 2564 the stop at 2120 becomes 1060. Entries 0 and 1 are both
// 0, so two stops share the start of the route.
TEST_F(CutsceneGalaxyMapTest, TheStopsScaleWithTheRoutesLength) {
  const std::array<float, 13> nominal = {0, 0, 734, 1095, 1775, 2120, 2400, 3000, 3500, 3940, 4420, 4720, 5128};
  EXPECT_EQ(nominal, CutsceneGalaxyMap::stopsFor(5128.0f));
  const std::array<float, 13> half = CutsceneGalaxyMap::stopsFor(2564.0f);
  for (std::size_t i = 0; i < nominal.size(); ++i) EXPECT_FLOAT_EQ(nominal[i] / 2, half[i]) << i;
  EXPECT_EQ(2564.0f, half[12]);

  CutsceneGalaxyMap map;
  EXPECT_EQ(16, map.route.getSegmentCount());
  EXPECT_FALSE(map.route.bLoop);
  Vector3f start, end;
  map.route.evaluate(start, 0.0f, nullptr);
  map.route.evaluate(end, map.route.totalLength, nullptr);
  EXPECT_EQ(Vector3f(312.5f, 187.5f, 0.0f), start) << "(100, 75) flattened and scaled";
  EXPECT_NEAR(-302.5f, end.x, 1e-3f);
  EXPECT_NEAR(-156.8f, end.y, 1e-3f);
  // The last stop has to coincide with the end of the route, or a trail drawn to it would fall
  // short or run past.
  EXPECT_EQ(map.route.totalLength, map.routeStops[12]);
  EXPECT_FLOAT_EQ(734.0f * map.route.totalLength / 5128.0f, map.routeStops[2]);
  EXPECT_NE(nullptr, dynamic_cast<CutsceneGalaxy*>(map.actorLayer->firstChild));
  // ContextCutscene::onActivate leaves the playing music alone when a scene has none of its own.
  EXPECT_EQ(nullptr, map.music);
}

// Runs 1200 frames of 1/60 s, which is 20 s, and looks for new glints among the galaxy's children
// after each tick.
TEST_F(CutsceneGalaxyMapTest, GlintsComeOneAtATimeEveryTenthToWholeSecond) {
  CutsceneGalaxy galaxy;
  const double dt = 1.0 / 60.0;
  double time = 0.0, lastSpawn = -1.0;
  int spawned = 0;
  std::set<std::uint32_t> colours;
  for (int frame = 0; frame < 1200; ++frame) {
    time += dt;
    galaxy.tick(time, dt);
    int fresh = 0;
    for (ChildIterator it(&galaxy, 0); !it.bDone; it.next()) {
      auto* glint = dynamic_cast<CutsceneGlint*>(it.current);
      // An age of exactly zero marks a glint added in this frame. The count relies on the glint's
      // own ticks moving its age on from the next frame, so that none is counted twice.
      if (!glint || glint->age != 0.0f) continue;
      ++fresh;
      EXPECT_LE(std::fabs(glint->position.x), 360.0f);
      EXPECT_LE(std::fabs(glint->position.y), 216.0f);
      EXPECT_GE(glint->rate, 0.5f);
      EXPECT_LT(glint->rate, 1.0f);
      EXPECT_EQ(0.0f, glint->scale.x) << "starts invisible";
      colours.insert(glint->color.argb);
    }
    ASSERT_LE(fresh, 1) << "frame " << frame;
    if (frame == 0) {
      EXPECT_EQ(0, fresh) << "the first tick only schedules";
    }
    if (fresh == 0) continue;
    // The first glint has no predecessor, which the starting value of -1 marks.
    if (lastSpawn >= 0.0) {
      EXPECT_GE(time - lastSpawn, 0.1 - 1e-9);
      // A glint can only appear on a tick, so a wait of a full second may be noticed up to one
      // frame late, at about 1.017 s. The lower bound needs no such allowance, because ticks can
      // only delay it.
      EXPECT_LE(time - lastSpawn, 1.0 + dt + 1e-9);
    }
    lastSpawn = time;
    ++spawned;
  }
  EXPECT_GE(spawned, 20) << "20 s of glints at most a second apart";
  for (std::uint32_t colour : colours)
    EXPECT_NE(std::end(CutsceneGlint::COLOURS),
              std::find(std::begin(CutsceneGlint::COLOURS), std::end(CutsceneGlint::COLOURS), UColor(colour)));
  EXPECT_GT(colours.size(), 4u);
}

TEST_F(CutsceneGalaxyMapTest, GlintsAndSparklesSwellShrinkAndGo) {
  XafBase holder;
  auto* glint = new CutsceneGlint(10.0f, 20.0f, 0.0f);
  glint->rate = 0.5f;
  auto* sparkle = new CutsceneSparkle(-10.0f, 0.0f, 0.0f);
  holder.addChild(glint);
  holder.addChild(sparkle);
  EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), sparkle->scale);

  double time = 0.0;
  auto tickUntil = [&](double until) {
    // The clock carries on from one call to the next. Steps of 0.25 are exact in binary, so the
    // loop stops precisely on the times asked for.
    for (; time < until; time += 0.25) holder.tick(time + 0.25, 0.25);
  };
  tickUntil(0.5);
  EXPECT_NEAR(0.7071068f, glint->scale.x, 1e-5f);
  EXPECT_EQ(glint->scale.x, glint->scale.y);
  EXPECT_NEAR(1.25f, glint->rotation.z, 1e-6f) << "five radians per unit of age";
  EXPECT_NEAR(1.0f, sparkle->scale.x, 1e-6f) << "a sparkle is largest at half a second";
  EXPECT_FALSE(sparkle->bDeleted);
  tickUntil(1.0);
  EXPECT_NEAR(1.0f, glint->scale.x, 1e-6f) << "a glint of rate 0.5 is largest at one second";
  EXPECT_FALSE(glint->bDeleted);
  // The sparkle was added last, so finding the glint as last child proves it has gone without
  // touching the sparkle pointer.
  EXPECT_EQ(glint, holder.lastChild) << "the sparkle's cycle is over and its parent removed it";
  tickUntil(1.75);
  EXPECT_NEAR(0.3826834f, glint->scale.x, 1e-5f);
  EXPECT_EQ(glint, holder.firstChild);
  tickUntil(2.0);
  EXPECT_EQ(nullptr, holder.firstChild) << "the glint's cycle ends at two seconds";
}

// The strip has a pair of vertices every 12 units and a last pair pulled back to the distance. For
// 30 the pairs lie at 0, 12, 24 and 30, which makes 8 vertices. Distances of 0 and below still
// give two pairs, both at the start.
TEST_F(CutsceneGalaxyMapTest, TheTrailLaysALadderAlongThePathUpToTheDistance) {
  BezierPath path;
  path.addSegment(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(30.0f, 0.0f, 0.0f));
  path.addSegment(Vector3f(100.0f, 0.0f, 0.0f), Vector3f(30.0f, 0.0f, 0.0f));
  CutsceneRouteTrail trail;
  const float h = LADDER_HEIGHT / 2.0f;
  const float vFar = static_cast<float>(LADDER_HEIGHT) / static_cast<float>(art[u"ladder"]->realHeight);

  struct Case {
    float distance;
    int vertices;
    float lastX, lastU;
  } cases[] = {{0.0f, 4, 0.0f, 12.0f / 256}, {-5.0f, 4, 0.0f, 12.0f / 256}, {30.0f, 8, 30.0f, 36.0f / 256}};
  for (const Case& c : cases) {
    const int writes = xaf->vertexBufferWrites;
    trail.update(path, c.distance);
    const VertexBuffer& buffer = trail.getQuad()->vertexBuffer;
    ASSERT_EQ(c.vertices, buffer.vertices) << c.distance;
    EXPECT_EQ(writes + 1, xaf->vertexBufferWrites) << "one write of the whole strip";
    const Vertex* v = buffer.vertexData.get();
    for (int i = 0; i < c.vertices; ++i) {
      const bool bLeft = i % 2 == 0;
      EXPECT_NEAR(bLeft ? h : -h, v[i].y, 1e-3f) << c.distance << " vertex " << i;
      EXPECT_EQ(bLeft ? 0.0f : vFar, v[i].v);
      // i / 2 is the number of the pair. The texture coordinate counts whole steps, so the
      // shortened last step of the 30 case still ends at 36 / 256.
      EXPECT_FLOAT_EQ(12.0f * static_cast<float>(i / 2) / 256, v[i].u);
    }
    EXPECT_NEAR(0.0f, v[0].x, 1e-3f);
    Vector3f end, beyond;
    path.evaluate(end, c.lastX, nullptr);
    // This is where the last pair would lie without being pulled back, at 36 rather than 30 in the
    // last case.
    path.evaluate(beyond, 12.0f * static_cast<float>(c.vertices / 2 - 1), nullptr);
    EXPECT_NEAR(end.x, v[c.vertices - 1].x, 1e-4f) << "the last pair stops at the distance";
    EXPECT_NEAR(end.x, v[c.vertices - 2].x, 1e-4f);
    if (c.distance > 0.0f) {
      EXPECT_GT(beyond.x - end.x, 1.0f) << "not at its step";
    }
    EXPECT_FLOAT_EQ(c.lastU, v[c.vertices - 1].u) << "with u from its step";
  }
}
