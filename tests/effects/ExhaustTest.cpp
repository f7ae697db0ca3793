// The ship's exhaust glow and trail and the missile's exhaust on the headless engine with seeded
// draws: the flicker and its cap, particles spawned across the nozzle, their flight and fade, the
// detail level, clearing, the fatal colour index, and the missile's short-lived puffs.

#include <gtest/gtest.h>

#include <cmath>

#include "EffectArtTest.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "effects/Exhaust.h"
#include "effects/ExhaustSpaceship.h"
#include "support/FatalText.h"
#include "support/MathConstants.h"

namespace {

// Seeds whose next draw is 0 (u = -1), 32768 (u = 0) and 65535 (u just below 1).
constexpr std::uint32_t SEED_DRAWING_0 = 0xf34ef585u;
constexpr std::uint32_t SEED_DRAWING_HALF = 0x734ef585u;
constexpr std::uint32_t SEED_DRAWING_LAST = 0xc1f9f585u;

using ExhaustTest = EffectArtTest;

int activeCount(const ExhaustSpaceship& exhaust) {
  int active = 0;
  for (const ExhaustSpaceshipParticle& p : exhaust.particles) active += p.bActive ? 1 : 0;
  return active;
}

}  // namespace

TEST_F(ExhaustTest, TheGlowFlickersWithThrustUpToAQuarter) {
  ExhaustSpaceship exhaust;
  EXPECT_EQ(skinOf(u"exhaustSpaceship", 0), exhaust.pSkin);
  EXPECT_FLOAT_EQ(16.0f / 64.0f, exhaust.glowScaleY);
  const double peak = PI / 128.0;  // sin(64 t) = 1
  struct Case {
    float thrust;
    float f;  // the flicker at the peak
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{1.0f, 0.125f}, Case{2.0f, 0.25f}, Case{7.5f, 0.25f}}) {
    SCOPED_TRACE(c.thrust);
    exhaust.thrust = c.thrust;
    exhaust.tick(peak, 0.0);
    EXPECT_NEAR((1.0f + c.f) * exhaust.glowScaleX, exhaust.scale.x, 1e-5f);
    EXPECT_NEAR(exhaust.glowScaleY / (1.0f + 0.25f * c.f), exhaust.scale.y, 1e-5f);
  }
  exhaust.thrust = 0.0f;
  exhaust.tick(1.234, 0.0);
  EXPECT_EQ(exhaust.glowScaleX, exhaust.scale.x) << "no thrust, no flicker at any time";
}

TEST_F(ExhaustTest, ParticlesSpawnAcrossTheNozzleFullInTheMiddleAndFaintAtTheEdges) {
  ExhaustSpaceship exhaust;
  exhaust.setPosition(10.0f, 20.0f, 0.0f);  // roll 0: the trail runs towards -x
  struct Case {
    std::uint32_t seed;
    float scale;
    int peakAlpha;
    float startY;
  };
  const Case cases[] = {
      {SEED_DRAWING_HALF, 1.0f, 160, 20.0f}, {SEED_DRAWING_0, 0.5f, 32, 28.0f}, {SEED_DRAWING_LAST, 0.5f, 32, 12.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    ExhaustSpaceshipParticle& particle = exhaust.particles[0];
    particle.phase = 1.25f;
    localRandomSeed() = c.seed;
    exhaust.respawn(particle);
    EXPECT_NEAR(c.scale, particle.scale.x, 1e-3f);
    EXPECT_EQ(c.peakAlpha, particle.peakAlpha);
    EXPECT_NEAR(0.25f, particle.phase, 1e-6f) << "the overflow is kept";
    EXPECT_TRUE(particle.bActive);
    EXPECT_NEAR(10.0f, particle.start.x, 1e-3f);
    EXPECT_NEAR(c.startY, particle.start.y, 1e-3f);
    EXPECT_NEAR(10.0f - 60.0f, particle.end.x, 1e-3f);
    EXPECT_NEAR(c.startY, particle.end.y, 1e-3f);
  }
}

TEST_F(ExhaustTest, ParticlesStartHiddenAndJoinTheTrailOneByOne) {
  ExhaustSpaceship exhaust;
  EXPECT_EQ(0, activeCount(exhaust));
  EXPECT_EQ(1u, drawsOf(exhaust).size()) << "only the glow";
  exhaust.tick(0.0, 0.0);
  // Flight and fade: ease-out along the trail, alpha by the phase after this tick's advance.
  ExhaustSpaceshipParticle& p = exhaust.particles[3];
  p.bActive = true;
  p.phase = 0.5f;
  p.peakAlpha = 100;
  p.start = Vector3f(0.0f, 0.0f, 0.0f);
  p.end = Vector3f(-40.0f, 0.0f, 0.0f);
  p.speed = 1.3f;
  exhaust.tick(0.0, 0.1);
  const float phase = 0.5f + 0.13f;
  EXPECT_NEAR(phase, p.phase, 1e-6f);
  EXPECT_NEAR(-40.0f * (1.0f - (1.0f - phase) * (1.0f - phase)), p.position.x, 1e-4f);
  EXPECT_EQ(static_cast<int>(100.0f * (1.0f - phase)), p.color.getAlpha());

  exhaust.tick(0.0, 0.77);  // every first cycle has run out
  EXPECT_EQ(ExhaustSpaceship::PARTICLE_COUNT, activeCount(exhaust));
  EXPECT_EQ(std::size_t(1 + ExhaustSpaceship::PARTICLE_COUNT), drawsOf(exhaust).size());

  exhaust.clearParticles();
  exhaust.tick(0.0, 0.01);
  EXPECT_EQ(1u, drawsOf(exhaust).size()) << "nothing stale after clearing";
  exhaust.tick(0.0, 1.0 / 1.3);
  EXPECT_EQ(ExhaustSpaceship::PARTICLE_COUNT, activeCount(exhaust)) << "back after one more cycle";
}

TEST_F(ExhaustTest, OnLowDetailOnlyTheGlowIsDrawnAndTheTrailStandsStill) {
  ExhaustSpaceship exhaust;
  exhaust.tick(0.0, 0.8);
  ASSERT_EQ(ExhaustSpaceship::PARTICLE_COUNT, activeCount(exhaust));
  graphics->bTextShadows = false;  // the Low detail level
  const float phase = exhaust.particles[0].phase;
  const Vector3f where = exhaust.particles[0].position;
  const std::uint32_t seed = localRandomSeed();
  exhaust.thrust = 1.0f;
  exhaust.tick(PI / 128.0, 0.3);
  EXPECT_EQ(phase, exhaust.particles[0].phase);
  EXPECT_EQ(where, exhaust.particles[0].position);
  EXPECT_EQ(seed, localRandomSeed());
  EXPECT_NEAR(1.125f, exhaust.scale.x, 1e-5f) << "the glow still flickers";
  EXPECT_EQ(1u, drawsOf(exhaust).size());
}

TEST_F(ExhaustTest, ColourIndexFourIsFatal) {
  ExhaustSpaceship exhaust;
  exhaust.colorizeExhaust(3);
  EXPECT_EQ(skinOf(u"exhaustSpaceship", 3), exhaust.pSkin);
  EXPECT_NE(std::string::npos, fatalText([&] { exhaust.colorizeExhaust(4); }).find("Statement: colorIndex < 4"));
}

TEST_F(ExhaustTest, MissileExhaustBlowsShortLivedPuffsBackFromTheTail) {
  Exhaust exhaust;
  exhaust.width = 16.0f;
  exhaust.position = Vector3f(100.0f, 50.0f, 7.0f);
  exhaust.direction = PI;
  exhaust.speed = 200.0f;
  localRandomSeed() = 4242;
  exhaust.resetParticles();
  std::uint32_t expected = 4242;
  for (int i = 0; i < 2 * Exhaust::PARTICLE_COUNT; ++i) expected = expected * 214013u + 2531011u;
  EXPECT_EQ(expected, localRandomSeed()) << "a spawn and a phase per particle";

  struct Case {
    std::uint32_t seed;
    float rate, size, y;
  };
  for (const Case c : {Case{SEED_DRAWING_HALF, 4.0f, 1.0f, 50.0f}, Case{SEED_DRAWING_0, 8.0f, 0.5f, 58.0f}}) {
    SCOPED_TRACE(c.seed);
    ExhaustParticle& p = exhaust.particles[0];
    localRandomSeed() = c.seed;
    exhaust.respawn(p);
    EXPECT_EQ(0.0f, p.phase);
    EXPECT_NEAR(c.rate, p.rate, 1e-5f);
    EXPECT_NEAR(c.size, p.scale.x, 1e-4f);
    EXPECT_NEAR(100.0f, p.position.x, 1e-3f);
    EXPECT_NEAR(c.y, p.position.y, 1e-3f);
    EXPECT_EQ(0.0f, p.position.z);
    EXPECT_NEAR(-200.0f, p.velocity.x, 1e-3f);
  }

  // Alpha from the phase before the advance: a fresh puff is solid and fades as it ages.
  ExhaustParticle& p = exhaust.particles[0];
  struct Fade {
    float phase;
    int alpha;
  };
  for (const Fade f : {Fade{0.0f, 255}, Fade{0.25f, 191}, Fade{0.75f, 63}, Fade{0.9f, 25}}) {
    SCOPED_TRACE(f.phase);
    p.phase = f.phase;
    exhaust.tick(0.0, 0.0);
    EXPECT_EQ(f.alpha, p.color.getAlpha());
  }
  // A life over spawns again at the tail (the puff of the last case above, rate 8).
  localRandomSeed() = SEED_DRAWING_0;
  exhaust.respawn(p);
  p.phase = 0.5f;
  exhaust.tick(0.0, 0.05);
  EXPECT_EQ(127, p.color.getAlpha());
  EXPECT_NEAR(100.0f - 10.0f, p.position.x, 1e-3f);
  EXPECT_NEAR(0.9f, p.phase, 1e-5f);
  exhaust.tick(0.0, 0.05);
  EXPECT_EQ(0.0f, p.phase);
  EXPECT_NEAR(100.0f, p.position.x, 1e-3f);
  EXPECT_EQ(std::size_t(Exhaust::PARTICLE_COUNT), drawsOf(exhaust).size());
}
