// The laser flash, the lightning bolt and the plasma beam on the headless engine with a seeded
// localRandom: the laser's placement, scrolling, flares, fade and deletion; the strips' parked
// vertices, wobble radii, bend, texture choice, phases and the vertices they write.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EffectArtTest.h"
#include "core/LocalRandom.h"
#include "effects/LaserBeam.h"
#include "effects/LightningBolt.h"
#include "effects/PlasmaBeam.h"
#include "render/Quad.h"
#include "support/MathConstants.h"

namespace {

using BeamEffectsTest = EffectArtTest;

// Where a drawn vertex lands in the world.
Vector3f worldOf(const platform::RecordingGraphicsDevice::DrawRecord& draw, std::size_t i) {
  const platform::DeviceVertex& v = draw.vertices.at(i);
  const platform::D3DMATRIX& m = draw.world;
  return Vector3f(v.x * m.m[0][0] + v.y * m.m[1][0] + m.m[3][0], v.x * m.m[0][1] + v.y * m.m[1][1] + m.m[3][1], 0.0f);
}

std::vector<float> radiiOf(const BeamStrip& strip) {
  std::vector<float> radii;
  for (const BeamStrip::Point& p : strip.points) radii.push_back(p.radius);
  return radii;
}

std::vector<float> phasesOf(const BeamStrip& strip) {
  std::vector<float> phases;
  for (const BeamStrip::Point& p : strip.points) phases.push_back(p.phase);
  return phases;
}

}  // namespace

TEST_F(BeamEffectsTest, LaserIsOpaqueOnItsFirstFrameAndGoneByAFifthOfASecond) {
  struct Case {
    double dt;
    int deletingTick;  // the tick (from 0) whose alpha truncates to 0
  };
  // 1/60 s: ages 0 .. 0.2, the last at t = 1. 0.0999 s: age 0.1998 already truncates to 0.
  // 0.0997 s: age 0.1994 still leaves alpha 1. 0.3 s: the second tick.
  for (const Case c : {Case{1.0 / 60.0, 12}, Case{0.0999, 2}, Case{0.0997, 3}, Case{0.3, 1}}) {
    SCOPED_TRACE(c.dt);
    LaserBeam beam(Vector3f(0.0f, 0.0f, 0.0f), 100.0f, 0.0f, 0);
    int tick = 0;
    for (; tick < 100 && !beam.bDeleted; ++tick) {
      const double age = beam.timeInState;
      beam.tick(tick * c.dt, c.dt);
      if (tick == 0) {
        EXPECT_EQ(255, beam.color.getAlpha());
      }
      EXPECT_EQ(beam.bDeleted, beam.color.getAlpha() == 0) << "deleted exactly when the alpha reaches 0";
      if (beam.bDeleted) {
        EXPECT_GT(age, 0.1996);
      }
    }
    EXPECT_EQ(c.deletingTick + 1, tick);
  }
}

TEST_F(BeamEffectsTest, LaserRunsTexelForTexelFromTheMuzzleWithItsFlaresAtBothEnds) {
  const Vector3f muzzle(10.0f, 20.0f, 0.0f);
  const float angle = PI / 2;
  LaserBeam beam(muzzle, 96.0f, angle, 2);
  EXPECT_FLOAT_EQ(1.5f, beam.widthFactor);
  EXPECT_EQ(-1, beam.objectUID);
  const auto draws = drawsOf(beam);
  ASSERT_EQ(3u, draws.size()) << "the beam and its two flares";
  const auto& drawn = draws[0];
  // Vertex 0 is the top left: at the muzzle, half the skin's height (8) to the left of the axis.
  EXPECT_NEAR(muzzle.x - 4.0f, worldOf(drawn, 0).x, 1e-3f);
  EXPECT_NEAR(muzzle.y, worldOf(drawn, 0).y, 1e-3f);
  EXPECT_NEAR(muzzle.y + 96.0f, worldOf(drawn, 1).y, 1e-3f);
  // One texel per unit; the skin's rows 0 to 8 across the beam.
  const Texture* page = artNamed(u"laser");
  EXPECT_NEAR(96.0f / static_cast<float>(page->sourceWidth), drawn.vertices[1].u - drawn.vertices[0].u, 1e-5f);
  EXPECT_NEAR(0.0f, drawn.vertices[0].v, 1e-6f);
  EXPECT_NEAR(8.0f / static_cast<float>(page->sourceHeight), drawn.vertices[2].v, 1e-6f);
  // The random phase lies within half a skin width (48) either way.
  EXPECT_GE(beam.beam->texelOffset.x, -24.0f);
  EXPECT_LT(beam.beam->texelOffset.x, 24.0f);

  EXPECT_EQ(skinOf(u"flareSmall", 2), beam.startFlare->pSkin);
  EXPECT_EQ(beam.startFlare->pSkin, beam.endFlare->pSkin);
  EXPECT_EQ(muzzle, beam.startFlare->position);
  EXPECT_NEAR(muzzle.x, beam.endFlare->position.x, 1e-4f);
  EXPECT_NEAR(muzzle.y + 96.0f, beam.endFlare->position.y, 1e-4f);

  // The texture scrolls by dt × 0.5 × width factor; the flares flicker while they shrink.
  const float u0 = beam.beam->vertexBuffer.vertexData[0].u;
  beam.tick(0.0, 0.0);
  beam.tick(0.0, 0.1);  // age 0 before this tick, 0.1 before the next
  EXPECT_NEAR(u0 - 0.1f * 0.75f, beam.beam->vertexBuffer.vertexData[0].u, 1e-6f);
  beam.tick(0.1, 0.05);
  const float a = 0.5f;
  EXPECT_GE(beam.startFlare->scale.x, 0.75f * (1.5f + 0.8f) * (1.0f - a) - 1e-5f);
  EXPECT_LT(beam.startFlare->scale.x, 1.25f * (1.5f + 0.8f) * (1.0f - a));
  EXPECT_GE(beam.endFlare->scale.x, 0.75f * 3.0f * (1.0f - a) - 1e-5f);
  EXPECT_LT(beam.endFlare->scale.x, 1.25f * 3.0f * (1.0f - a));
  EXPECT_EQ(beam.startFlare->timeInState, beam.timeInState) << "the flares tick with the beam";
}

TEST_F(BeamEffectsTest, ALaserKindWithoutArtIsDrawnAsKindZero) {
  // The kind comes from the server with the shot; the last of the four skins is kind 3.
  for (const std::int32_t kind : {4, -1, 1 << 30}) {
    SCOPED_TRACE(kind);
    LaserBeam beam(Vector3f(), 50.0f, 0.0f, kind);
    EXPECT_FLOAT_EQ(0.5f, beam.widthFactor);
    EXPECT_FLOAT_EQ(8.0f, beam.beam->height);
  }
  LaserBeam last(Vector3f(), 50.0f, 0.0f, 3);
  EXPECT_FLOAT_EQ(2.0f, last.widthFactor);
}

TEST_F(BeamEffectsTest, AStripWhoseBufferCannotBeLockedSkipsTheFrame) {
  LightningBolt bolt;
  bolt.setShape(128.0f, 0.0f, false);
  void* held = nullptr;
  ASSERT_EQ(platform::D3D_OK, bolt.getStrip()->vertexBuffer.dxVBuffer->Lock(0, 0, &held, 0));
  const int writes = engine->vertexBufferWrites;
  bolt.tick(0.0, 0.1);
  EXPECT_EQ(writes, engine->vertexBufferWrites) << "a second lock fails: nothing is written";
  bolt.getStrip()->vertexBuffer.dxVBuffer->Unlock();
  bolt.tick(0.1, 0.1);
  EXPECT_EQ(writes + 1, engine->vertexBufferWrites);
}

TEST_F(BeamEffectsTest, GreenLaserUsesItsOwnArtAndGreenFlares) {
  std::unique_ptr<LaserBeam> beam(LaserBeam::initGreen(Vector3f(0.0f, 0.0f, 0.0f), 50.0f, 0.0f));
  EXPECT_FLOAT_EQ(0.5f, beam->widthFactor);
  EXPECT_EQ(artNamed(u"laserGreen"), beam->beam->pTexture);
  EXPECT_FLOAT_EQ(16.0f, beam->beam->height);
  EXPECT_EQ(skinOf(u"flareSmall", 0), beam->startFlare->pSkin);
  EXPECT_EQ(UColor(0xff00ff00u), beam->startFlare->color);
  EXPECT_EQ(UColor(0xff00ff00u), beam->endFlare->color);
}

TEST_F(BeamEffectsTest, StripsAreParkedUntilTheirFirstShape) {
  LightningBolt bolt;
  PlasmaBeam plasma;
  for (BeamStrip* strip : {static_cast<BeamStrip*>(&bolt), static_cast<BeamStrip*>(&plasma)}) {
    strip->tick(1.0, 0.1);
    const auto draws = drawsOf(*strip);
    ASSERT_EQ(1u, draws.size());
    ASSERT_EQ(std::size_t(2 * strip->points.size()), draws[0].vertices.size());
    for (const platform::DeviceVertex& v : draws[0].vertices) {
      EXPECT_EQ(-1.0f, v.x);
      EXPECT_EQ(-1.0f, v.y);
    }
    EXPECT_TRUE(strip->bSkipVisibility);
  }
}

TEST_F(BeamEffectsTest, BoltDrawsThreeNumbersPerPointAndKeepsItsWobbleForTheSameStraightShape) {
  localRandomSeed() = 777;
  LightningBolt bolt;
  std::uint32_t expected = 777;
  for (int i = 0; i < 3 * LightningBolt::POINT_COUNT; ++i) expected = expected * 214013u + 2531011u;
  EXPECT_EQ(expected, localRandomSeed());
  for (const BeamStrip::Point& p : bolt.points) {
    EXPECT_GE(std::fabs(p.speed), 2 * PI - 1e-4f);
    EXPECT_LE(std::fabs(p.speed), 16 * PI);
  }

  bolt.setShape(128.0f, 0.0f, false);
  const std::vector<float> first = radiiOf(bolt);
  EXPECT_EQ(0.0f, first.front());
  EXPECT_NEAR(0.0f, first.back(), 1e-5f);
  EXPECT_GE(first[3], 128.0f / 14.0f * 0.25f);
  EXPECT_LT(first[3], 128.0f / 14.0f * 0.5f);
  EXPECT_FLOAT_EQ(0.5f + 0.5f * 2.0f, bolt.bulge);
  // The texture repeats once per skin width (64 of a 256-texel page): 2 repeats along 128.
  EXPECT_NEAR(0.0f, bolt.points[0].u, 1e-6f);
  EXPECT_NEAR(0.5f, bolt.points[6].u, 1e-6f);
  EXPECT_FLOAT_EQ(64.0f, bolt.points[0].x);
  EXPECT_FLOAT_EQ(-64.0f, bolt.points[6].x);

  bolt.setShape(128.0f, 0.0f, true);
  EXPECT_EQ(first, radiiOf(bolt)) << "same length, no bend: the wobble stays";
  bolt.setShape(128.0f, 0.5f, false);
  const std::vector<float> bent = radiiOf(bolt);
  EXPECT_NE(first, bent) << "a bend draws new radii";
  EXPECT_NEAR(-(0.5f * 128.0f / 8.0f), bolt.points[3].offset, 1e-4f);
  EXPECT_EQ(0.0f, bolt.points[0].offset);
  bolt.setShape(128.0f, 0.5f, false);
  EXPECT_NE(bent, radiiOf(bolt)) << "every bent call draws again";
  bolt.setShape(200.0f, 0.0f, false);
  EXPECT_FLOAT_EQ(200.0f, bolt.getStrip()->width);
}

TEST_F(BeamEffectsTest, BoltWobblesItsMiddleWhileItsEndsStayOnTheAxis) {
  LightningBolt bolt;
  bolt.setPosition(100.0f, 50.0f, 0.0f);
  bolt.setShape(128.0f, 0.0f, false);
  const std::vector<float> phases = phasesOf(bolt);
  const int writes = engine->vertexBufferWrites;
  bolt.tick(0.0, 0.05);
  EXPECT_EQ(writes + 1, engine->vertexBufferWrites) << "one upload per frame";
  const Vertex* v = bolt.getStrip()->vertexBuffer.vertexData.get();
  const float H = 32.0f;
  for (int i = 0; i < LightningBolt::POINT_COUNT; ++i) {
    const BeamStrip::Point& p = bolt.points[i];
    EXPECT_NEAR(phases[i] + p.speed * 0.05f, p.phase, 1e-5f);
    const float h = 0.5f * H * (0.5f + 0.5f * bolt.bulge * std::sin(PI * i / 6.0f));
    EXPECT_EQ(v[2 * i].x, v[2 * i + 1].x);
    EXPECT_EQ(v[2 * i].u, v[2 * i + 1].u);
    EXPECT_NEAR(2 * h, v[2 * i].y - v[2 * i + 1].y, 1e-4f);
    EXPECT_NEAR(p.x + p.radius * std::cos(p.phase), v[2 * i].x, 1e-4f);
  }
  // The jitter moves u by the same fraction of a repeat at every point.
  EXPECT_NEAR(v[0].u - bolt.points[0].u, v[12].u - bolt.points[6].u, 1e-5f);
  // The ends stay put: the far end at distance 128, the near end on the position.
  const auto draws = drawsOf(bolt);
  EXPECT_NEAR(100.0f, (worldOf(draws[0], 12).x + worldOf(draws[0], 13).x) / 2, 1e-3f);
  EXPECT_NEAR(228.0f, worldOf(draws[0], 0).x, 1e-3f);
  EXPECT_NEAR(50.0f, (worldOf(draws[0], 0).y + worldOf(draws[0], 1).y) / 2, 1e-3f);

  bolt.bHidden = true;
  const std::vector<float> held = phasesOf(bolt);
  bolt.tick(0.05, 0.05);
  EXPECT_EQ(held, phasesOf(bolt)) << "a hidden bolt does not turn";
}

TEST_F(BeamEffectsTest, PlasmaTextureFollowsTheLockedFlagAndItsWaveTravels) {
  localRandomSeed() = 99;
  PlasmaBeam beam;
  beam.setShape(256.0f, 0.7f, false);
  EXPECT_EQ(99u, localRandomSeed()) << "the plasma beam draws no random numbers";
  EXPECT_EQ(artNamed(u"plasmaSmooth"), beam.getStrip()->pTexture);
  EXPECT_NEAR(256.0f / 16.0f, beam.points[7].radius / std::sin(PI * 7 / 15.0f), 1e-3f);
  EXPECT_EQ(0.0f, beam.points[7].offset) << "the bend is not used";

  const std::vector<BeamStrip::Point> laid = beam.points;
  beam.setShape(256.0f, 0.0f, true);
  EXPECT_EQ(artNamed(u"plasmaNoise"), beam.getStrip()->pTexture) << "same length, new texture";
  EXPECT_FLOAT_EQ(256.0f, beam.getStrip()->width);
  for (std::size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(laid[i].radius, beam.points[i].radius);
  beam.setShape(256.0f, 0.0f, false);
  EXPECT_EQ(artNamed(u"plasmaSmooth"), beam.getStrip()->pTexture);

  // The texture scrolls two repeats per second of the clock; x stays as laid out.
  beam.tick(1.3, 0.02);
  const Vertex* v = beam.getStrip()->vertexBuffer.vertexData.get();
  for (int i = 0; i < PlasmaBeam::POINT_COUNT; ++i) {
    EXPECT_NEAR(beam.points[i].u + 0.6f, v[2 * i].u, 1e-5f);
    EXPECT_EQ(beam.points[i].x, v[2 * i].x);
    EXPECT_NEAR(2 * PI * i / 15.0f + 4 * PI * 0.02f, beam.points[i].phase, 1e-5f);
  }
  beam.bHidden = true;
  const std::vector<float> held = phasesOf(beam);
  beam.tick(1.4, 0.1);
  EXPECT_EQ(held, phasesOf(beam));
}
