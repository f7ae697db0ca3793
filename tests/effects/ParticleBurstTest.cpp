// The particle burst on the headless engine: the fan's distances (full circle against a fan), the
// particles' path, spiral and shrinking, the life of 1 / rate seconds, the burst going after its
// last particle, and the effects seam making it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EffectArtTest.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "effects/Particle.h"
#include "effects/ParticleBurst.h"
#include "player/GameEffects.h"

namespace {

constexpr UColor GREEN(0xff80ff00u);

class ParticleBurstTest : public EffectArtTest {
 protected:
  void SetUp() override {
    EffectArtTest::SetUp();
    addArt(u"particle1", 1, 16, 16);
  }

  static float travel(const Particle& p) {
    const Vector3f d = p.end - p.start;
    return std::sqrt(d.x * d.x + d.y * d.y);
  }
};

}  // namespace

TEST_F(ParticleBurstTest, AFullCircleKeepsTheDrawnDistanceAndAFanShortensItTowardsItsEdges) {
  const Vector3f origin(10.0f, -20.0f, 0.0f);
  {
    ParticleBurst burst(40, origin, 50.0f, 50.0f, 0.0f, FULL_TURN, GREEN, 1.0);
    EXPECT_EQ(40, burst.countChildren());
    for (BasicLink* link = burst.firstChild; link; link = link->next) {
      const auto& p = *static_cast<Particle*>(link);
      EXPECT_NEAR(50.0f, travel(p), 1e-3f);
      EXPECT_EQ(origin.x, p.start.x);
      EXPECT_EQ(GREEN.argb, p.color.argb);
      EXPECT_TRUE(p.bSkipVisibility);
    }
  }
  // A half fan around +y: each particle's distance is 50 × cos(u × π/2), where u is its place in
  // the fan (the angle's offset from the centre over half the spread).
  ParticleBurst fan(40, origin, 50.0f, 50.0f, QUARTER_TURN, 2.0f * QUARTER_TURN, GREEN, 1.0);
  int shortened = 0;
  for (BasicLink* link = fan.firstChild; link; link = link->next) {
    const auto& p = *static_cast<Particle*>(link);
    const Vector3f d = p.end - p.start;
    const float u = (std::atan2(d.y, d.x) - QUARTER_TURN) / (QUARTER_TURN);
    EXPECT_NEAR(50.0f * std::cos(u * QUARTER_TURN), travel(p), 1e-2f);
    if (travel(p) < 49.0f) ++shortened;
  }
  EXPECT_GT(shortened, 0);
}

TEST_F(ParticleBurstTest, AParticleSpiralsOutShrinksAndGoesAfterOneOverItsRate) {
  localRandomSeed() = 7;
  Particle p(Vector3f(), 100.0f, 0.0f, GREEN, 2.0);
  const float spin0 = p.spin;
  p.tick(0.0, 0.0);
  EXPECT_NEAR(1.4f, p.scale.x, 1e-5f) << "full size at birth";
  EXPECT_NEAR(0.0f, p.position.x, 1e-4f);
  p.tick(0.25, 0.25);  // halfway through its life of 0.5 s
  EXPECT_NEAR(0.15f + 1.25f * 0.25f, p.scale.x, 1e-5f);
  EXPECT_FLOAT_EQ(1.0f, p.scale.z);
  EXPECT_NEAR(spin0 + 2.0f, p.spin, 1e-5f) << "4 × dt × rate";
  // Eased three quarters of the way, plus the spiral's offset of 20 × t = 10 units.
  EXPECT_NEAR(75.0f + 10.0f * std::cos(p.spin), p.position.x, 1e-3f);
  EXPECT_NEAR(10.0f * std::sin(p.spin), p.position.y, 1e-3f);
  EXPECT_FALSE(p.bDeleted);
  p.tick(0.499, 0.249);
  EXPECT_FALSE(p.bDeleted);
  EXPECT_NEAR(0.15f, p.scale.x, 1e-3f) << "its last size is close to 0.15";
  p.tick(0.51, 0.011);
  EXPECT_TRUE(p.bDeleted);
}

TEST_F(ParticleBurstTest, TheBurstGoesOnTheTickAfterItsLastParticleAndAnEmptyOneAtOnce) {
  XafBase layer;
  auto* empty = new ParticleBurst(0, Vector3f(), 50.0f, 100.0f, 0.0f, FULL_TURN, GREEN, 1.0);
  layer.addChild(empty);
  empty->tick(0.0, 0.0);
  EXPECT_TRUE(empty->bDeleted);

  ParticleBurst burst(3, Vector3f(), 50.0f, 100.0f, 0.0f, FULL_TURN, GREEN, 1.0);
  burst.tick(0.0, 0.0);
  EXPECT_EQ(3, burst.countChildren());
  burst.tick(0.9, 0.9);
  EXPECT_FALSE(burst.bDeleted);
  burst.tick(1.05, 0.15);
  EXPECT_EQ(0, burst.countChildren());
  EXPECT_TRUE(burst.bDeleted);
  layer.destroyChildren();
}

TEST_F(ParticleBurstTest, TheEffectsSeamMakesAParticleBurst) {
  std::unique_ptr<XafBase> made(GameEffects::get(u"makeParticleBurst")
                                    .makeParticleBurst(2, Vector3f(), 50.0f, 100.0f, 0.0f, FULL_TURN, GREEN, 1.0f));
  auto* burst = dynamic_cast<ParticleBurst*>(made.get());
  ASSERT_NE(nullptr, burst);
  EXPECT_EQ(2, burst->countChildren());
}
