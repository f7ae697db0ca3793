// Particle bursts and flares on the headless engine, with a seeded localRandom and the fake clock:
// the fan, the draws each effect takes, ages, frames, scales, spins, streaks, colours, deletions,
// and lives that follow the enclosing context's time scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/ResourceManager.h"
#include "render/Context.h"
#include "render/ExplosionBurst.h"
#include "render/Flare.h"
#include "render/FlareBurst.h"
#include "render/GlintBurst.h"
#include "render/GlintParticle.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/SmokeBurst.h"
#include "render/SparkParticle.h"
#include "render/SpriteBurst.h"
#include "render/SpriteParticle.h"
#include "runtime/XafTimer.h"
#include "support/MathConstants.h"
#include "support/RenderTestSupport.h"

namespace {

// The colour a FlareBurst takes for itself when it is given colour 0; its sparks are then WHITE.
constexpr UColor ORANGE{0xffff4000};
constexpr UColor WHITE{0xffffffff};
// Seeds whose next draw is 0 (A = -1 in a fan) and 32768 (A = 0).
constexpr std::uint32_t SEED_DRAWING_0 = 0xa170f641u;
// Differs from the seed above in the top bit alone. The generator's multiplier is odd, so that
// difference stays in the top bit of the next seed, and the draw, its upper 16 bits, changes by
// exactly 32768.
constexpr std::uint32_t SEED_DRAWING_HALF = 0x2170f641u;

// The seed after n draws from seed.
std::uint32_t seedAfter(std::uint32_t seed, int n) {
  // The generator's seed is global. Saving and restoring it lets a test work out expected draws
  // without using up any of the sequence under test.
  const std::uint32_t saved = localRandomSeed();
  localRandomSeed() = seed;
  for (int i = 0; i < n; ++i) localRandom();
  const std::uint32_t result = localRandomSeed();
  localRandomSeed() = saved;
  return result;
}

// The draw that follows seed, as a fraction.
float fractionAfter(std::uint32_t seed) { return static_cast<float>(((seed * 214013u + 2531011u) >> 16)) / 65536.0f; }

// Keeps the children's order. A child of another type becomes a null entry rather than being
// skipped, so sizes count all children.
template <typename T>
std::vector<T*> childrenOf(XafBase& parent) {
  std::vector<T*> found;
  for (BasicLink* link = parent.firstChild; link; link = link->next) found.push_back(dynamic_cast<T*>(link));
  return found;
}

class BurstTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A fixed seed makes each test repeatable, whichever tests ran before it.
    localRandomSeed() = 12345;
    explosion = addTexture(u"explosion", 4, 32);
    addTexture(u"smoke", 3, 32);
    addTexture(u"glint", 1, 16);
    flareBig = addTexture(u"flareBig", 1, 64);
    flareSmall = addTexture(u"flareSmall", 4, 16);
    spark = addTexture(u"spark", 2, 40);
  }

  void TearDown() override {
    // Particles hold raw pointers to skins and textures, so they go first, then the textures, and
    // the engine last.
    scene.deleteChildren();
    textures.clear();
    RenderTest::TearDown();
  }

  // A texture of count skins, each a side × side quad, registered as the loader would.
  Texture* addTexture(const UString& name, int count, int side) {
    auto texture = std::make_unique<Texture>(side * count, side, 0);
    // Leaves the list empty before the quads are appended, so that skins[i] is frame i of the
    // strip.
    texture->skins.clear();
    for (int i = 0; i < count; ++i) {
      auto quad = std::make_unique<Quad>();
      quad->pTexture = texture.get();
      // Frames lie side by side in one row: frame 1 of a 32-pixel strip covers x from 32 to 64 and
      // y from 0 to 32.
      quad->setSourceRect(Rect{i * side, 0, side, (i + 1) * side});
      texture->skins.push_back(std::move(quad));
    }
    registerTextureAs(*engine->pResourceManager, *texture, name);
    // Moving the unique_ptr leaves the texture at its address, so the registered reference, the
    // quads' back pointers and the returned pointer stay valid, even when the vector grows.
    textures.push_back(std::move(texture));
    return textures.back().get();
  }

  Skin* skinOf(Texture* texture, int index) { return texture->skins[index].get(); }

  // The engine's frame step becomes seconds.
  void setFrameStep(double seconds) {
    // The step is the difference between the two frame starts, so a previous start of 0 makes it
    // equal to seconds.
    engine->timer->previousFrameStart = 0.0;
    engine->timer->frameStart = seconds;
  }

  std::vector<std::unique_ptr<Texture>> textures;
  Texture* explosion = nullptr;
  Texture* flareBig = nullptr;
  Texture* flareSmall = nullptr;
  Texture* spark = nullptr;
  XafBase scene;
};

TEST_F(BurstTest, AFullCircleKeepsThePlainDistanceAndAPartialFanShortensItsEdges) {
  struct Case {
    const char* name;
    std::uint32_t seed;
    float spread;
    float angle;     // expected, about the centre 1.0
    float distance;  // expected, as a fraction of the plain distance
  };
  const Case cases[] = {
      {"full circle at A = -1", SEED_DRAWING_0, 2 * PI, 1.0f - PI, 1.0f},
      {"half circle at A = -1", SEED_DRAWING_0, PI, 1.0f - PI / 2, 0.0f},
      {"half circle at A = 0", SEED_DRAWING_HALF, PI, 1.0f, 1.0f},
      {"full circle at A = 0", SEED_DRAWING_HALF, 2 * PI, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain distance comes from the second draw.
    const float plain = 10.0f + 20.0f * fractionAfter(seedAfter(c.seed, 1));
    localRandomSeed() = c.seed;
    SpriteBurst burst(1, 5.0f, 6.0f, 7.0f, 10.0f, 30.0f, 1.0f, c.spread, 1.0f, 1.0f, WHITE, explosion, 1.0, 1.0);
    const SpriteParticle* particle = childrenOf<SpriteParticle>(burst).at(0);
    const Vector3f flight = particle->end - particle->start;
    EXPECT_EQ(Vector3f(5.0f, 6.0f, 7.0f), particle->start);
    EXPECT_NEAR(plain * c.distance, flight.length(), 1e-4f);
    // A flight of length zero has no direction to compare.
    if (c.distance > 0.0f) {
      EXPECT_NEAR(c.angle, std::atan2(flight.y, flight.x), 1e-5f);
    }
  }
  // The same range everywhere when the minimum is the maximum.
  SpriteBurst ring(8, 0.0f, 0.0f, 0.0f, 25.0f, 25.0f, 0.0f, 2 * PI, 1.0f, 1.0f, WHITE, explosion, 1.0, 1.0);
  for (SpriteParticle* particle : childrenOf<SpriteParticle>(ring)) EXPECT_NEAR(25.0f, particle->end.length(), 1e-4f);
}

TEST_F(BurstTest, EachEffectTakesItsDrawsFromLocalRandomInOrder) {
  struct Case {
    const char* name;
    std::function<XafBase*()> make;
    // A fan takes two draws, angle and distance. A sprite particle adds rate, scale and roll, so 7
    // particles take 7 * 5 = 35; the glints take 2 * 2 + 2 = 6.
    int draws;
  };
  const Case cases[] = {
      {"7 sprite particles, five draws each",
       [&] { return new SpriteBurst(7, 0, 0, 0, 10, 20, 0, PI, 0.5f, 1.5f, WHITE, explosion, 1.0, 2.0); }, 35},
      {"smoke of 3", [] { return new SmokeBurst(3, 0, 0, 0, 10, 20, 0, PI, 0.5f, 1.5f, WHITE, 1.0, 2.0); }, 15},
      {"explosion of 0", [] { return new ExplosionBurst(0, 0, 0, 0, 10, 20, 0, PI, 0.5f, 1.5f, WHITE, 1.0, 2.0); }, 0},
      {"glints: two fans and two rolls", [] { return new GlintBurst(0, 0, 0, 10, 20, 0, PI, WHITE, 1.0); }, 6},
      {"flare burst of 5: a fan per spark", [] { return new FlareBurst(5, 0, 0, 0, 10, 20, 0, PI, WHITE, 1, 1.0); },
       10},
      {"flare: none until it ticks", [] { return new Flare(0, 0, 0, WHITE, 3, 0, 1.0); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t seed = localRandomSeed();
    std::unique_ptr<XafBase> made(c.make());
    // Each draw moves the seed one step on, so equal seeds mean the constructor took exactly that
    // many draws.
    EXPECT_EQ(seedAfter(seed, c.draws), localRandomSeed());
  }
}

TEST_F(BurstTest, ASpriteBurstDrawsRateThenScaleThenRollForEachParticle) {
  localRandomSeed() = 777;
  // The first two draws place the particle in the fan. Skipping two, three and four draws
  // therefore gives the fractions used for rate, scale and roll.
  const float r3 = fractionAfter(seedAfter(777, 2)), r4 = fractionAfter(seedAfter(777, 3));
  const float r5 = fractionAfter(seedAfter(777, 4));
  SpriteBurst burst(2, 0, 0, 0, 10, 20, 0, PI, 0.5f, 1.5f, UColor(0x80402010), explosion, 2.0, 4.0);
  const SpriteParticle* first = childrenOf<SpriteParticle>(burst).at(0);
  EXPECT_FLOAT_EQ(2.0f + 2.0f * r3, static_cast<float>(first->rate));
  // The limits are 0.5 and 1.5, so the fraction is added as it is. One draw serves both x and y,
  // which keeps the sprite's proportions.
  EXPECT_FLOAT_EQ(0.5f + r4, first->scale.x);
  EXPECT_FLOAT_EQ(0.5f + r4, first->scale.y);
  EXPECT_EQ(1.0f, first->scale.z);
  EXPECT_FLOAT_EQ(r5 * 6.2831855f, first->rotation.z);
  EXPECT_EQ(UColor(0x80402010), first->color);
  EXPECT_TRUE(first->bSkipVisibility);
  EXPECT_EQ(explosion, first->pFrames);
  EXPECT_EQ(nullptr, first->pSkin) << "the first tick sets the skin";
}

TEST_F(BurstTest, ABurstDeletesItselfAtTheFirstTickThatFindsNoParticleLeft) {
  auto* empty = new SpriteBurst(0, 0, 0, 0, 10, 20, 0, PI, 1, 1, WHITE, explosion, 1.0, 1.0);
  auto* lasting = new ExplosionBurst(3, 0, 0, 0, 10, 20, 0, PI, 1, 1, WHITE, 2.0, 4.0);
  scene.addChild(empty);
  scene.addChild(lasting);
  // A step of zero ages nothing, yet the empty burst still goes, because the check for remaining
  // children runs on every tick.
  scene.tick(0.0, 0.0);
  EXPECT_EQ(std::vector<XafBase*>{lasting}, childrenOf<XafBase>(scene));
  scene.tick(0.0, 0.25);
  // Rates between 2 and 4 give lives of 0.5 to 0.25 s, and a particle goes only once its progress
  // is past 1, so even the shortest possible life survives this tick.
  EXPECT_EQ(std::vector<XafBase*>{lasting}, childrenOf<XafBase>(scene));
  scene.tick(0.0, 0.2500001);  // past the longest life, 1 / 2 s
  // The burst goes in the same tick as its last particle, so its check must come after the
  // children have been ticked.
  EXPECT_EQ(nullptr, scene.firstChild);
}

TEST_F(BurstTest, ASpriteParticleRunsOnceThroughItsFramesAndEasesOutToItsEnd) {
  struct Case {
    double t;
    int frame;
  };
  // With four frames the index is the whole part of t * 3: 0.33 gives 0.99 and frame 0, while 0.34
  // gives 1.02 and frame 1. The last frame appears only at t = 1.
  const Case cases[] = {{0.0, 0}, {0.33, 0}, {0.34, 1}, {0.66, 1}, {0.67, 2}, {0.99, 2}, {1.0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    SpriteParticle particle(Vector3f(10, 20, 0), 100.0f, 0.0f, 1.0f, WHITE, explosion, 2.0);
    // Progress is elapsed time times rate, so at rate 2 half of t in seconds brings the particle
    // to t.
    particle.tick(0.0, c.t / 2.0);
    EXPECT_FALSE(particle.bDeleted);
    EXPECT_EQ(skinOf(explosion, c.frame), particle.pSkin);
    const float t = static_cast<float>(c.t);
    // The easing is 1 - (1 - t)²: halfway through its life a particle has covered 0.75 of the
    // distance.
    EXPECT_NEAR(10.0f + 100.0f * (1.0f - (1.0f - t) * (1.0f - t)), particle.position.x, 1e-4f);
    EXPECT_NEAR(20.0f, particle.position.y, 1e-4f);
    EXPECT_NEAR(particle.position.x, particle.xform.m[3][0], 1e-3f) << "the transform follows";
  }
  SpriteParticle past(Vector3f(), 100.0f, 0.0f, 1.0f, WHITE, explosion, 2.0);
  past.tick(0.0, 0.5001);
  EXPECT_TRUE(past.bDeleted);

  // A null frame keeps the skin shown.
  explosion->skins[2].reset();
  SpriteParticle gap(Vector3f(), 100.0f, 0.0f, 1.0f, WHITE, explosion, 1.0);
  gap.tick(0.0, 0.5);
  EXPECT_EQ(skinOf(explosion, 1), gap.pSkin);
  gap.tick(0.0, 0.25);
  EXPECT_EQ(skinOf(explosion, 1), gap.pSkin);
  gap.tick(0.0, 0.25);
  EXPECT_EQ(skinOf(explosion, 3), gap.pSkin);
}

TEST_F(BurstTest, AGlintOfRate2LivesHalfASecondTurnsFourRadiansAndShrinksFromOneAndAHalfToNothing) {
  localRandomSeed() = SEED_DRAWING_HALF;
  GlintParticle glint(0, 0, 0, 64.0f, PI / 2, WHITE, 2.0);
  // The seed draws a fraction of 0.5, and half of a full turn is PI.
  EXPECT_FLOAT_EQ(PI, glint.roll) << "the roll is the constructor's draw";
  EXPECT_EQ(findSkin(u"glint:0"), glint.pSkin);
  glint.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(1.5f, glint.scale.x);
  EXPECT_FLOAT_EQ(1.5f, glint.scale.y);
  // 16 steps of 1/32 s at rate 2 reach t = 1. Powers of two add up without rounding, so the glint
  // ends exactly on the limit and is still alive; one more step takes it past.
  for (int i = 0; i < 16; ++i) glint.tick(0.0, 1.0 / 32);
  EXPECT_FALSE(glint.bDeleted);
  EXPECT_NEAR(0.0f, glint.scale.x, 1e-6f);
  EXPECT_NEAR(PI + 4.0f, glint.roll, 1e-5f);
  EXPECT_NEAR(PI + 4.0f, glint.rotation.z, 1e-5f);
  EXPECT_NEAR(64.0f, glint.position.y, 1e-4f);
  glint.tick(0.0, 1.0 / 32);
  EXPECT_TRUE(glint.bDeleted);
}

TEST_F(BurstTest, ASparksHeadAndTailEaseOutAQuarterApartUntilTheTailCatchesUp) {
  struct Case {
    double t;
    float head;  // as a fraction of the distance
    float tail;
  };
  // The head follows 1 - (1 - t)². The tail figures are 1.25 times the head's value a quarter of
  // the life earlier: 1.25 * 0.4375 = 0.546875 and 1.25 * 0.75 = 0.9375, where the tail has caught
  // up with the head.
  const Case cases[] = {{0.25, 0.4375f, 0.0f}, {0.5, 0.75f, 0.546875f}, {0.75, 0.9375f, 0.9375f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    SparkParticle streak(skinOf(spark, 0), 10, -5, 0, 100.0f, 0.0f, WHITE, 0.5);
    // At rate 0.5 the full life would be 2 s, so t is reached after 2 * t seconds.
    streak.tick(0.0, c.t * 2.0);
    EXPECT_FALSE(streak.bDeleted);
    EXPECT_FLOAT_EQ(10.0f + 100.0f * c.head, streak.position.x);
    EXPECT_FLOAT_EQ(-5.0f, streak.position.y);
    const float length = 100.0f * (c.head - c.tail) / 40.0f;  // the skin is 40 wide
    EXPECT_FLOAT_EQ(length, streak.scale.x);
    // Height is half the length scale but not below 0.25. At t = 0.5 the length is 20.3125 / 40,
    // about 0.508, and its half still just exceeds that floor; at t = 0.75 the length is 0 and the
    // floor applies.
    EXPECT_FLOAT_EQ(std::max(length / 2, 0.25f), streak.scale.y);
    EXPECT_EQ(1.0f, streak.scale.z);
  }
  SparkParticle streak(skinOf(spark, 0), 0, 0, 0, 100.0f, 0.0f, WHITE, 0.5);
  for (int i = 0; i < 12; ++i) streak.tick(0.0, 1.0 / 8);
  EXPECT_FALSE(streak.bDeleted) << "at t = 0.75 head and tail meet";
  streak.tick(0.0, 1.0 / 8);
  EXPECT_TRUE(streak.bDeleted);
}

TEST_F(BurstTest, AFlareBurstOfColour0IsOrangeWithWhiteSparksAndAColouredOneSharesItsColour) {
  struct Case {
    UColor colour;
    UColor flare;
    UColor sparks;
    int sparkSkin;
  };
  // Colour 0 selects the default look with the second spark skin; any other colour shown here
  // tints flare and sparks alike and uses the first.
  const Case cases[] = {{UColor(0), ORANGE, WHITE, 1}, {UColor(0xff20c0ff), UColor(0xff20c0ff), UColor(0xff20c0ff), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour.argb);
    FlareBurst burst(4, 30, 40, 0, 10, 20, 0, 2 * PI, c.colour, 2.0f, 1.0);
    EXPECT_EQ(c.flare, burst.color);
    EXPECT_EQ(findSkin(u"flareBig:0"), burst.pSkin);
    EXPECT_EQ(Vector3f(30, 40, 0), burst.position);
    const std::vector<SparkParticle*> sparks = childrenOf<SparkParticle>(burst);
    ASSERT_EQ(4u, sparks.size());
    for (const SparkParticle* s : sparks) {
      EXPECT_EQ(c.sparks, s->color);
      EXPECT_EQ(skinOf(spark, c.sparkSkin), s->pSkin);
      // Sparks start at the burst's own position rather than at zero, so their coordinates are not
      // relative to their parent.
      EXPECT_EQ(Vector3f(30, 40, 0), s->start);
      EXPECT_FLOAT_EQ(s->angle, s->rotation.z) << "a streak points along its flight";
      // Head and tail coincide before the first tick, so a new streak has no length.
      EXPECT_EQ(0.0f, s->scale.x);
    }
  }
}

TEST_F(BurstTest, AFlareBurstShrinksInAQuarterSecondAndDrawsItsSparksUnderItself) {
  FlareBurst burst(3, 0, 0, 0, 100, 100, 0, 2 * PI, UColor(0), 2.0f, 1.0);
  burst.tick(0.0, 1.0 / 8);
  // The size falls from 2 to 0 over 0.25 s at rate 1, so half that time leaves 1.
  EXPECT_FLOAT_EQ(1.0f, burst.scale.x);
  EXPECT_FLOAT_EQ(1.0f, burst.scale.y);
  burst.tick(0.0, 1.0 / 8);
  EXPECT_EQ(0.0f, burst.scale.x);
  EXPECT_FALSE(burst.bDeleted) << "its sparks still fly";

  burst.tick(0.0, 1.0 / 8);
  device->clearRecords();
  burst.render();
  const auto& draws = device->draws();
  // Three sparks and the flare, which is still drawn although its quarter second of shrinking is
  // over.
  ASSERT_EQ(4u, draws.size());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(spark->dxTexture.get(), draws[i].texture) << i;
  EXPECT_EQ(flareBig->dxTexture.get(), draws[3].texture) << "the flare comes last";
  EXPECT_EQ(ORANGE.argb, draws[3].textureFactor);
}

TEST_F(BurstTest, FlaresOfSize3And2TakeTheirSkinsAndScales) {
  struct Case {
    float size;
    int frameIndex;
    const char16_t* skin;  // null: flareSmall's frame
    float keptSize;
  };
  // Size 3 takes the big skin, keeps half its size and does not use the frame index. The other
  // sizes keep their value and pick a frame of flareSmall by index.
  const Case cases[] = {{3.0f, 2, u"flareBig:0", 1.5f}, {2.0f, 2, nullptr, 2.0f}, {0.5f, 0, nullptr, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Flare flare(5, 6, 0, UColor(0xff00ff00), c.size, c.frameIndex, 2.0);
    EXPECT_EQ(c.skin ? findSkin(c.skin) : skinOf(flareSmall, c.frameIndex), flare.pSkin);
    EXPECT_FLOAT_EQ(c.keptSize, flare.size);
    EXPECT_EQ(Vector3f(5, 6, 0), flare.position);
    EXPECT_EQ(UColor(0xff00ff00), flare.color);
    // One flicker draw per tick: 0.75 to 1.25 times the shrinking size.
    const float r = fractionAfter(localRandomSeed());
    flare.tick(0.0, 0.125);
    // 0.125 s at rate 2 is a quarter of the life, leaving 0.75 of the size. For size 3 that is 1.5
    // * 0.75 = 1.125 before the flicker.
    EXPECT_FLOAT_EQ((0.75f + 0.5f * r) * c.keptSize * 0.75f, flare.scale.x);
    EXPECT_FLOAT_EQ(flare.scale.x, flare.scale.y);
    EXPECT_EQ(0.0, flare.timeInState) << "a flare keeps its own progress";
  }
}

TEST_F(BurstTest, EveryLifeLastsTwiceAsLongInAContextOfTimeScaleOneHalf) {
  struct Case {
    const char* name;
    std::function<XafBase*()> make;
    int framesAlive;  // at time scale 1, frames of 1/32 s
  };
  const Case cases[] = {
      {"explosion of rate 2", [] { return new ExplosionBurst(5, 0, 0, 0, 10, 20, 0, PI, 1, 1, WHITE, 2.0, 2.0); }, 16},
      {"glints of rate 2", [] { return new GlintBurst(0, 0, 0, 10, 20, 0, PI, WHITE, 2.0); }, 16},
      // Sparks of rate 2 go at three quarters of their half second.
      {"flare burst of rate 2", [] { return new FlareBurst(5, 0, 0, 0, 64, 64, 0, 2 * PI, WHITE, 2, 2.0); }, 12},
      {"flare of rate 2", [] { return new Flare(0, 0, 0, WHITE, 2, 1, 2.0); }, 16},
  };
  // The contexts below are ticked with zeros, so the step comes from the engine's timer, scaled by
  // each context.
  setFrameStep(1.0 / 32);
  for (const Case& c : cases) {
    for (double timeScale : {1.0, 0.5}) {
      SCOPED_TRACE(testing::Message() << c.name << " at time scale " << timeScale);
      Context context;
      context.timeScale = timeScale;
      context.addChild(c.make());
      int frames = 0;
      // The cap of 200 frames ends the loop with a failed comparison if an effect never goes away.
      for (; frames < 200 && context.firstChild; ++frames) context.tick(0.0, 0.0);
      // The last counted tick is the one that deletes the effect, hence the - 1. At rate 2, 16
      // frames of 1/32 s reach t = 1 and the 17th goes past it; at half the time scale the same
      // takes 32 frames.
      EXPECT_EQ(static_cast<int>(c.framesAlive / timeScale), frames - 1);
    }
  }
}

TEST_F(BurstTest, AMissingSpriteOrTextureIsFatal) {
  struct Case {
    std::function<void()> make;
    const char* name;
  };
  const Case cases[] = {
      {[] { SmokeBurst(1, 0, 0, 0, 1, 2, 0, PI, 1, 1, WHITE, 1.0, 1.0); }, "smoke"},
      {[] { ExplosionBurst(1, 0, 0, 0, 1, 2, 0, PI, 1, 1, WHITE, 1.0, 1.0); }, "explosion"},
      {[] { GlintBurst(0, 0, 0, 1, 2, 0, PI, WHITE, 1.0); }, "glint:0"},
      {[] { FlareBurst(1, 0, 0, 0, 1, 2, 0, PI, WHITE, 1, 1.0); }, "flareBig:0"},
      {[] { Flare(0, 0, 0, WHITE, 2, 0, 1.0); }, "flareSmall"},
      {[] { Flare(0, 0, 0, WHITE, 3, 0, 1.0); }, "flareBig:0"},
  };
  // An empty registry stands in for the engine's.
  ResourceManager empty;
  // The effects find their resources through this global pointer, so swapping it is enough to make
  // every lookup fail while the fixture's own textures stay registered.
  ResourceManager* engines = std::exchange(coreServices().resourceManager, &empty);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.make();
      ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& e) {
      // Nothing is registered, so the name in the message also tells which resource is looked up
      // first: for a flare burst the flare's skin, not the sparks'.
      EXPECT_NE(std::string::npos, std::string(e.what()).find("Could not find resource '" + std::string(c.name) + "'."))
          << e.what();
    }
  }
  // Put back before TearDown, so that the fixture and later tests do not see a pointer to the
  // local registry.
  coreServices().resourceManager = engines;
}

}  // namespace
