// The cutscene actors on the headless engine (recording device, fixed local seed): the ship's frame,
// mirroring, exhaust placement and steering; the black hole's streaks and their flight; the
// burger's alternation, the frame actors' first skins, the taper beam's layout and scroll, the
// comet's draws, and the composite actors' parts.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "EffectArtTest.h"
#include "core/LocalRandom.h"
#include "effects/cutscene/CutsceneBlackHoleActor.h"
#include "effects/cutscene/CutsceneBossChicken.h"
#include "effects/cutscene/CutsceneComet.h"
#include "effects/cutscene/CutsceneEnergyPull.h"
#include "effects/cutscene/CutsceneFryingPan.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneLavaAsteroid.h"
#include "effects/cutscene/CutsceneSaucer.h"
#include "effects/cutscene/CutsceneSpaceBurger.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "effects/cutscene/CutsceneSun.h"
#include "effects/cutscene/CutsceneTaperBeam.h"
#include "render/Context.h"
#include "render/SegmentedQuad.h"
#include "support/MathConstants.h"

namespace {

// The expected frame numbers follow from this count: frame 0 is straight down and frame
// SHIP_FRAMES - 1 is straight up.
constexpr int SHIP_FRAMES = 16;
// One repeat of the beam's texture. Dividing texels by it gives u, so 64 texels of scroll move u
// by 0.25.
constexpr int BEAM_TEXTURE_WIDTH = 256;

// Adds the cutscene art on top of what the base fixture sets up. The skin counts and sizes given
// here feed the expected numbers: the 32-wide energyPull skin is the divisor of a streak's length,
// and the 16-high taperBeamYolk sets the beam's end width. Changing an entry means recomputing the
// tests that use it.
class CutsceneActorsTest : public EffectArtTest {
 protected:
  void SetUp() override {
    EffectArtTest::SetUp();
    addArt(u"spaceship360", SHIP_FRAMES, 32, 32);
    addArt(u"sun", 1, 64, 64);
    addArt(u"sunCorona", 1, 64, 64);
    addArt(u"spaceBurger", 2, 32, 32);
    addArt(u"introGrennox", 6, 32, 32);
    addArt(u"introBoss", 1, 32, 32);
    addArt(u"chickenWings", 5, 32, 32);
    addArt(u"fryingPan", 8, 16, 16);
    addArt(u"flyingSaucer", 8, 16, 16);
    addArt(u"asteroidLava", 8, 16, 16);
    addArt(u"taperBeamYolk", 1, BEAM_TEXTURE_WIDTH, 16);
    addArt(u"blackHole", 1, 64, 64);
    addArt(u"energyPull", 1, 32, 8);
    addArt(u"comet", 1, 16, 16);
    addArt(u"cometTail", 1, 64, 16);
  }

  // The textures of one render, in draw order.
  std::vector<const platform::GraphicsTexture*> texturesDrawn(XafBase& object) {
    // One entry per draw call, so a texture drawn twice appears twice. The front entry lies at the
    // bottom of the picture and the back entry on top.
    std::vector<const platform::GraphicsTexture*> textures;
    for (const auto& draw : drawsOf(object)) textures.push_back(draw.texture);
    return textures;
  }
  // The device texture behind a named piece of art, for comparing by pointer with what the draw
  // records hold.
  const platform::GraphicsTexture* deviceTexture(const UString& name) { return artNamed(name)->dxTexture.get(); }
};

TEST_F(CutsceneActorsTest, TheShipShowsTheFrameOfItsHeadingMirroringTheLeftHalf) {
  struct Case {
    float heading;
    int frame;
    bool bMirrored;
  };
  // The rows fit 15 truncated steps per half turn. Right is 7.5 steps up from straight down and
  // gives 7. Left is 7.5 steps on from straight up, truncated to 7 and counted down from 15, which
  // gives 8. Both vertical headings count as part of the mirrored half.
  const Case cases[] = {
      {PI / 2, SHIP_FRAMES - 1, true},           // straight up
      {3 * PI / 2, 0, true},                     // straight down
      {PI / 2 - 1e-3f, SHIP_FRAMES - 2, false},  // up and a little to the right: k truncated
      {0.0f, 7, false},                          // right
      {PI, 8, true},                             // left: the right-hand frame's mirror image
      {-PI / 2, 0, true},                        // wrapped to 3π/2
      {5 * PI / 2, SHIP_FRAMES - 1, true},       // wrapped to π/2
  };
  for (const Case& c : cases) {
    CutsceneSpaceship ship;
    // Unequal x and y scales show that mirroring negates x alone and that the sprite takes its
    // size from the ship.
    ship.setScale(0.5f, 0.75f, 1.0f);
    ship.heading = c.heading;
    ship.tick(0.0, 1.0 / 60);
    // The tick writes the wrapped angle back into the ship, so -π/2 reads as 3π/2 afterwards.
    EXPECT_GE(ship.heading, 0.0f) << c.heading;
    EXPECT_LT(ship.heading, 2 * PI) << c.heading;
    EXPECT_EQ(skinOf(u"spaceship360", c.frame), ship.sprite.pSkin) << c.heading;
    EXPECT_EQ(c.bMirrored ? -0.5f : 0.5f, ship.sprite.scale.x) << c.heading;
    EXPECT_EQ(0.75f, ship.sprite.scale.y) << c.heading;
    EXPECT_EQ(nullptr, ship.pSkin) << "only the sprite and the exhaust are drawn";
  }
  // Each right-hand heading and its reflection show neighbouring frames (the index is truncated
  // the same way on both halves), the left one mirrored. Frame 0 spans straight down, mirrored.
  for (float h = -PI / 2 + 0.25f; h < PI / 2; h += 0.1f) {
    // Here h can be negative and has to be wrapped first, while π - h already lies between π/2 and
    // 3π/2. The loop starts 0.25 above straight down, more than one step of π/15 (about 0.21),
    // which keeps it out of frame 0.
    const auto right = CutsceneSpaceship::frameFor(InterpolatedValue::wrapAngle(h), SHIP_FRAMES);
    const auto left = CutsceneSpaceship::frameFor(PI - h, SHIP_FRAMES);
    EXPECT_LE(std::abs(right.index - left.index), 1) << h;
    EXPECT_FALSE(right.bMirrored) << h;
    EXPECT_TRUE(left.bMirrored) << h;
  }
}

TEST_F(CutsceneActorsTest, TheExhaustSitsBehindTheShipAndFollowsItsThrust) {
  struct Placement {
    float heading;
    Vector3f exhaust;
  };
  // The exhaust is 16 units behind a ship flying right (100 - 16 = 84) but 12 behind one flying up
  // (50 - 12 = 38), so the distance depends on the heading.
  for (const Placement& c : {Placement{0.0f, {84.0f, 50.0f, 0.0f}}, Placement{PI / 2, {100.0f, 38.0f, 0.0f}}}) {
    CutsceneSpaceship ship;
    ship.setPosition(100.0f, 50.0f, 0.0f);
    ship.heading = c.heading;
    ship.tick(0.0, 1.0 / 60);
    EXPECT_NEAR(c.exhaust.x, ship.exhaust.position.x, 1e-4f) << c.heading;
    EXPECT_NEAR(c.exhaust.y, ship.exhaust.position.y, 1e-4f) << c.heading;
    EXPECT_FLOAT_EQ(c.heading, ship.exhaust.rotation.z);
  }

  struct Steering {
    float thrust, scaleY, exhaustThrust, nozzle, trail;
  };
  // The rows fit thrust × scale for the exhaust's thrust, 16 × scale² for the nozzle and 60 ×
  // thrust × scale for the trail. At thrust 1 and scale 2 that is 2, 64 and 120. The first and
  // last rows differ in thrust alone and share a nozzle width.
  for (const Steering& c : {Steering{0.25f, 1.0f, 0.25f, 16.0f, 15.0f}, Steering{1.0f, 2.0f, 2.0f, 64.0f, 120.0f},
                            Steering{1.0f, 1.0f, 1.0f, 16.0f, 60.0f}}) {
    CutsceneSpaceship ship;
    ship.thrust.set(c.thrust);
    ship.setScale(c.scaleY, c.scaleY, 1.0f);
    ship.tick(0.0, 1.0 / 60);
    EXPECT_FLOAT_EQ(c.exhaustThrust, ship.exhaust.thrust) << c.thrust << " at " << c.scaleY;
    EXPECT_FLOAT_EQ(c.exhaustThrust, ship.exhaust.glowScaleX);
    EXPECT_FLOAT_EQ(c.nozzle, ship.exhaust.nozzleWidth);
    EXPECT_FLOAT_EQ(c.nozzle / 64.0f, ship.exhaust.glowScaleY) << "over the glow skin's height";
    EXPECT_FLOAT_EQ(c.trail, ship.exhaust.trailLength);
  }

  // Thrust moves linearly at 4 per second: idle from full in a quarter second.
  CutsceneSpaceship ship;
  // The rate counts shares of the way to the target, not units of thrust: 0.125 s × 4 is half the
  // way from 1 to 0.25, so the value is 1 - 0.5 × 0.75 = 0.625. The third tick checks that it
  // stops at the target.
  ship.thrust.setTarget(0.25f, 0.0f);
  ship.tick(0.0, 0.125);
  EXPECT_FLOAT_EQ(0.625f, ship.thrust.value);
  ship.tick(0.125, 0.125);
  EXPECT_FLOAT_EQ(0.25f, ship.thrust.value);
  ship.tick(0.25, 0.125);
  EXPECT_FLOAT_EQ(0.25f, ship.thrust.value);

  const auto textures = texturesDrawn(ship);
  ASSERT_FALSE(textures.empty());
  EXPECT_EQ(deviceTexture(u"spaceship360"), textures.back()) << "the sprite over the exhaust";
  EXPECT_EQ(deviceTexture(u"exhaustSpaceship"), textures.front());
}

TEST_F(CutsceneActorsTest, TheBlackHoleWantsMoreStreaksWithAgeAddingOneATick) {
  struct Want {
    double age;
    int streaks;
  };
  // The counts fit (2 × age + 1)² truncated, with the age capped at 2. Age 0.49 gives 1.98² =
  // 3.92, hence 3, and age 3 still gives 25.
  for (const Want& c :
       {Want{0.0, 1}, Want{0.5, 4}, Want{1.0, 9}, Want{1.5, 16}, Want{2.0, 25}, Want{3.0, 25}, Want{0.49, 3}}) {
    EXPECT_EQ(c.streaks, CutsceneBlackHoleActor::wantedStreaks(c.age)) << c.age;
    // Ticks of no time age nothing, so the hole fills up to what it wants, one streak a tick.
    CutsceneBlackHoleActor hole(10.0f, 20.0f, 0.0f);
    // Setting the age by hand and ticking with dt 0 holds it there, and the streaks do not age out
    // either. After n ticks the count is therefore n until it meets the wanted number; 30 ticks
    // are enough for the largest, 25.
    hole.timeInState = c.age;
    for (int tick = 1; tick <= 30; ++tick) {
      hole.tick(1.0, 0.0);
      ASSERT_EQ(std::min(tick, c.streaks), hole.countStreaks()) << c.age << " tick " << tick;
    }
    EXPECT_FLOAT_EQ(std::min(static_cast<float>(c.age), 2.0f), hole.scale.x) << c.age;
    EXPECT_FLOAT_EQ(hole.scale.x, hole.scale.y);
    // All 30 ticks passed clock 1.0 with no elapsed time, so the angle is set from the clock and
    // not summed up over the ticks.
    EXPECT_FLOAT_EQ(-1.0f, hole.rotation.z) << "clockwise, a radian per second";
  }

  CutsceneBlackHoleActor hole(10.0f, 20.0f, 0.0f);
  hole.tick(0.0, 0.0);
  auto* streak = dynamic_cast<CutsceneEnergyPull*>(hole.firstChild);
  ASSERT_NE(nullptr, streak);
  EXPECT_EQ(Vector3f(10.0f, 20.0f, 0.0f), streak->centre);
  EXPECT_GE(streak->radius, 50.0f);
  EXPECT_LT(streak->radius, 300.0f);
  EXPECT_EQ(0x80000000u, streak->color.argb);
  // The test draws the two numbers itself, then rewinds the seed so that the hole draws the same
  // ones. Swapping the two draws in the hole would give the streak another angle and radius.
  localRandomSeed() = 777;
  const float angle = 2 * PI * localRandomFraction();
  const float radius = 250.0f * localRandomFraction() + 50.0f;
  localRandomSeed() = 777;
  // At age 0.5 the hole wants 4 streaks and holds 1, so the next tick adds the second, which is
  // linked after the first.
  hole.timeInState = 0.5;
  hole.tick(0.0, 0.0);
  auto* second = dynamic_cast<CutsceneEnergyPull*>(hole.firstChild->next);
  ASSERT_NE(nullptr, second);
  EXPECT_FLOAT_EQ(angle, second->angle) << "the angle is drawn first";
  EXPECT_FLOAT_EQ(radius, second->radius);

  // Over a real run the hole never holds more than it wants and reaches its 25.
  CutsceneBlackHoleActor run(0.0f, 0.0f, 0.0f);
  for (int frame = 0; frame < 180; ++frame) {
    const int before = run.countStreaks();
    // Taken before the tick, because the hole decides by the age it had when the tick began.
    const double age = run.timeInState;
    run.tick(frame / 60.0, 1.0 / 60);
    ASSERT_LE(run.countStreaks(), before + 1);
    ASSERT_LE(run.countStreaks(), CutsceneBlackHoleActor::wantedStreaks(age));
  }
  // Streaks expire after half a second and at most one is added per tick, so at any given frame
  // the hole may be one short of 25.
  EXPECT_GE(run.countStreaks(), 24);
  const auto textures = texturesDrawn(run);
  EXPECT_EQ(deviceTexture(u"blackHole"), textures.back()) << "the streaks under the hole";
  EXPECT_EQ(deviceTexture(u"energyPull"), textures.front());
}

TEST_F(CutsceneActorsTest, AStreakShootsInThenItsTailFollowsAndItIsGoneAtHalfASecond) {
  struct Step {
    double age;
    float head, tail;
  };
  // With the angle at π/2 the streak flies down the line x = 10, so the distance from the centre
  // can be read straight from y.
  CutsceneEnergyPull streak(Vector3f(10.0f, 0.0f, 0.0f), 100.0f, PI / 2);
  EXPECT_FLOAT_EQ(3 * PI / 2, streak.rotation.z) << "pointing back out";
  double age = 0.0;
  // The head fits radius × (1 - (age / 0.25)²): at 0.125 that is 100 × (1 - 0.25) = 75. The tail
  // waits at the radius for a quarter second and then follows the same curve, reaching 75 at
  // 0.375.
  for (const Step& s : {Step{0.125, 75.0f, 100.0f}, Step{0.25, 0.0f, 100.0f}, Step{0.375, 0.0f, 75.0f}}) {
    // The steps pass differences, so the ages add up to s.age. When the tick returns, the streak
    // already stands where that age puts it.
    streak.tick(s.age, s.age - age);
    age = s.age;
    EXPECT_FLOAT_EQ(s.head, CutsceneEnergyPull::headAt(100.0f, s.age)) << s.age;
    EXPECT_FLOAT_EQ(s.tail, CutsceneEnergyPull::tailAt(100.0f, s.age)) << s.age;
    EXPECT_NEAR(10.0f, streak.position.x, 1e-4f);
    EXPECT_NEAR(s.head, streak.position.y, 1e-4f) << s.age;
    EXPECT_FLOAT_EQ((s.tail - s.head) / 32.0f, streak.scale.x) << "from head to tail over the skin's width";
    EXPECT_FLOAT_EQ(streak.scale.x / 2, streak.scale.y);
    EXPECT_FALSE(streak.bDeleted) << s.age;
  }
  // This brings the age to exactly 0.5, so the limit itself counts as expired.
  streak.tick(0.5, 0.125);
  EXPECT_TRUE(streak.bDeleted);
}

TEST_F(CutsceneActorsTest, TheBurgerAlternatesItsPicturesEveryTwoSeconds) {
  CutsceneSpaceBurger burger;
  burger.setPosition(40.0f, 0.0f, 0.0f);
  struct At {
    double time;
    bool bSecond;
  };
  // The pictures follow the clock and not the elapsed time, which is 1/60 in each row. A full
  // round takes 4 seconds: 6.5 is 2.5 into the second round and shows the first picture. The pair
  // 1.99 and 2.0 brackets the switch.
  for (const At& c : {At{0.0, true}, At{1.99, true}, At{2.0, false}, At{3.5, false}, At{4.0, true}, At{6.5, false}}) {
    burger.tick(c.time, 1.0 / 60);
    EXPECT_EQ(c.bSecond, burger.first.bHidden) << c.time;
    EXPECT_EQ(!c.bSecond, burger.second.bHidden) << c.time;
    const auto textures = texturesDrawn(burger);
    EXPECT_EQ(1u, textures.size()) << c.time;
  }
  // Row 3 of the matrix holds the translation, so this is the part's x in the world, taken from
  // the burger's own position.
  EXPECT_FLOAT_EQ(40.0f, burger.second.xform.m[3][0]) << "the parts follow the burger";
}

TEST_F(CutsceneActorsTest, FrameActorsHaveNoSkinUntilTheirFirstTick) {
  CutsceneFryingPan pan;
  CutsceneSaucer saucer;
  CutsceneLavaAsteroid rock(0.0f, 0.0f, 0.0f, Vector3f(30.0f, -60.0f, 0.0f));
  EXPECT_EQ(nullptr, pan.pSkin);
  EXPECT_EQ(nullptr, saucer.pSkin);
  EXPECT_EQ(nullptr, rock.pSkin);
  EXPECT_GE(rock.rate, 0.5f);
  EXPECT_LT(rock.rate, 1.0f);

  // The pan plays forwards and back once a second; the saucer loops twice a second.
  struct Phase {
    float phase;
    int pan, saucer;
  };
  // With 8 skins there are 7 steps. The pan runs up and back: phase 0.25 gives 2 × 0.25 × 7 = 3.5,
  // skin 3, and 0.5 reaches skin 7. The saucer runs one way: 0.25 × 7 = 1.75, skin 1, and 0.75
  // gives 5.25, skin 5.
  for (const Phase& c : {Phase{0.0f, 0, 0}, Phase{0.25f, 3, 1}, Phase{0.5f, 7, 3}, Phase{0.75f, 3, 5}}) {
    pan.phase = c.phase;
    saucer.phase = c.phase;
    // With dt 0 the phase stays as set, yet the tick still picks the skin.
    pan.tick(0.0, 0.0);
    saucer.tick(0.0, 0.0);
    EXPECT_EQ(skinOf(u"fryingPan", c.pan), pan.pSkin) << c.phase;
    EXPECT_EQ(skinOf(u"flyingSaucer", c.saucer), saucer.pSkin) << c.phase;
  }
  saucer.phase = 0.0f;
  saucer.tick(0.0, 0.25);
  EXPECT_EQ(skinOf(u"flyingSaucer", 3), saucer.pSkin) << "two cycles a second";

  // Phase and rate are fixed by hand to get a known result: 0.5 s × 0.5 is a quarter cycle, 0.25 ×
  // 7 = 1.75, skin 1. The velocity moves the rock by half of (30, -60).
  rock.phase = 0.0f;
  rock.rate = 0.5f;
  rock.tick(0.0, 0.5);
  EXPECT_EQ(Vector3f(15.0f, -30.0f, 0.0f), rock.position);
  EXPECT_EQ(skinOf(u"asteroidLava", 1), rock.pSkin) << "a quarter cycle of 7 steps";
}

TEST_F(CutsceneActorsTest, TheTaperBeamLaysOutBetweenItsEndsAndScrolls) {
  CutsceneTaperBeam beam;
  // Has to be set before setEnds, which works out the widths: 16 texels × 0.5 = 8 at the ends and
  // twice that in the middle.
  beam.widthFactor = 0.5f;
  beam.setEnds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(30.0f, 40.0f, 0.0f));
  EXPECT_FLOAT_EQ(50.0f, beam.length);
  EXPECT_FLOAT_EQ(8.0f, beam.endWidth);
  EXPECT_FLOAT_EQ(16.0f, beam.middleWidth);
  EXPECT_EQ(Vector3f(15.0f, 20.0f, 0.0f), beam.position);
  EXPECT_FLOAT_EQ(std::atan2(40.0f, 30.0f), beam.rotation.z);
  EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), beam.flareA->position);
  EXPECT_EQ(Vector3f(30.0f, 40.0f, 0.0f), beam.flareB->position);
  EXPECT_EQ(skinOf(u"flareSmall", 3), beam.flareA->pSkin);

  SegmentedQuad* strip = beam.getStrip();
  EXPECT_EQ(CutsceneTaperBeam::SEGMENTS, strip->segmentCount);
  // u is measured from the middle of the beam, so an end lies at half the length: 25 texels of
  // 256.
  const float u0 = strip->vertexBuffer.vertexData[0].u;
  EXPECT_FLOAT_EQ(25.0f / BEAM_TEXTURE_WIDTH, u0) << "texel-exact: one texel a unit";
  EXPECT_FLOAT_EQ(8.0f, std::fabs(strip->vertexBuffer.vertexData[0].y - strip->vertexBuffer.vertexData[1].y))
      << "the end width across pair 0";

  // Steps of 1/16 are exact in binary, so 4 × 256 / 16 adds up to exactly 64. A growing offset
  // lowers u.
  for (int frame = 0; frame < 4; ++frame) beam.tick(frame / 16.0, 1.0 / 16);
  EXPECT_FLOAT_EQ(64.0f, strip->texelOffset.x) << "256 texels a second";
  EXPECT_FLOAT_EQ(u0 - 64.0f / BEAM_TEXTURE_WIDTH, strip->vertexBuffer.vertexData[0].u);
  for (Renderable* flare : {beam.flareA, beam.flareB}) {
    // The flicker range is 0.75 to 1.25 times the width factor of 0.5.
    EXPECT_GE(flare->scale.x, 0.375f);
    EXPECT_LT(flare->scale.x, 0.625f);
  }
  EXPECT_NE(beam.flareA->scale.x, beam.flareB->scale.x) << "each flare flickers on its own";
  for (int frame = 4; frame < 16; ++frame) beam.tick(frame / 16.0, 1.0 / 16);
  // The offset is kept within one repeat: after 16 steps it reads about 0, not 256.
  EXPECT_NEAR(0.0f, strip->texelOffset.x, 1e-3f) << "after one second the texture has come round once";

  const auto textures = texturesDrawn(beam);
  ASSERT_EQ(3u, textures.size());
  EXPECT_EQ(deviceTexture(u"taperBeamYolk"), textures[0]);
  EXPECT_EQ(deviceTexture(u"flareSmall"), textures[2]);
}

TEST_F(CutsceneActorsTest, TheCometDrawsItsPhaseSignSpinAndRollInOrder) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    // The test replays the constructor's four draws from the same seed: tail phase, sign bit,
    // spin, roll. The sign uses up a draw of its own, so leaving it out or moving it would shift
    // the numbers that follow.
    localRandomSeed() = seed;
    const float tailPhase = 2 * PI * localRandomFraction();
    const bool bPositive = (localRandom() & 1u) != 0;
    const float spin = 0.25f + 0.25f * localRandomFraction();
    const float roll = 2 * PI * localRandomFraction();
    localRandomSeed() = seed;
    CutsceneComet comet(-100.0f, 10.0f, 0.0f, 0.0f, 200.0f);
    EXPECT_FLOAT_EQ(tailPhase, comet.tailPhase) << seed;
    EXPECT_FLOAT_EQ(bPositive ? spin : -spin, comet.spin) << seed;
    EXPECT_FLOAT_EQ(roll, comet.rotation.z) << seed;
    EXPECT_EQ(Vector3f(-100.0f, 10.0f, 0.0f), comet.position);
  }

  CutsceneComet comet(0.0f, 0.0f, 0.0f, PI, 200.0f);
  comet.setScale2D(0.5f);
  comet.tick(0.0, 0.5);
  EXPECT_NEAR(-100.0f, comet.position.x, 1e-3f);
  // Half a second at 200 puts the comet at -100, and the tail's position lies a further 60 × 1.3 =
  // 78 along the direction of flight.
  EXPECT_NEAR(-100.0f - 60.0f * 1.3f, comet.tail.position.x, 1e-3f);
  EXPECT_FLOAT_EQ(PI, comet.tail.rotation.z);
  EXPECT_FLOAT_EQ(1.3f, comet.tail.scale.y);
  const auto textures = texturesDrawn(comet);
  ASSERT_EQ(2u, textures.size());
  EXPECT_EQ(deviceTexture(u"comet"), textures[0]);
  EXPECT_EQ(deviceTexture(u"cometTail"), textures[1]);
}

TEST_F(CutsceneActorsTest, ACometIsDeletedOnceItHasLeftTheViewAheadOfIt) {
  struct Flight {
    float x, direction;
    bool bGone;
  };
  // Being out of view is not enough: the comet at -700 flying right is still on its way in and has
  // to survive, while the same place flying left is past the edge.
  for (const Flight& c : {Flight{700.0f, 0.0f, true}, Flight{-700.0f, 0.0f, false}, Flight{-700.0f, PI, true},
                          Flight{0.0f, 0.0f, false}}) {
    Context scene;
    // The scene owns the comet and removes it once it is deleted, so an empty child list is the
    // sign that it has gone.
    scene.addChild(new CutsceneComet(c.x, 0.0f, 0.0f, c.direction, 100.0f));
    for (int frame = 0; frame < 2; ++frame) {
      scene.render();  // the tail's visibility comes from the last draw
      scene.tick(0.0, 0.0);
    }
    EXPECT_EQ(c.bGone, scene.firstChild == nullptr) << c.x << " flying " << c.direction;
  }
}

TEST_F(CutsceneActorsTest, TheSunsCoronaTurnsBreathesAndNeedsHighDetail) {
  CutsceneSun sun;
  sun.setScale2D(0.5f);
  sun.tick(0.0, 32.0);
  // The breathing fits 1.5 + 0.05 × cos(clock), times the sun's scale: 1.55 at clock 0 and 1.45 at
  // π. The second tick has dt 0, so the clock alone drives it.
  EXPECT_FLOAT_EQ(1.0f + PI / 4, sun.corona.rotation.z);
  EXPECT_FLOAT_EQ(1.55f * 0.5f, sun.corona.scale.x);
  sun.tick(PI, 0.0);
  EXPECT_FLOAT_EQ(1.45f * 0.5f, sun.corona.scale.y);
  EXPECT_EQ(2u, texturesDrawn(sun).size());
  EXPECT_EQ(deviceTexture(u"sunCorona"), texturesDrawn(sun).front());
  // No tick follows, so the detail setting takes effect at the next draw.
  graphics->bTextShadows = false;
  const auto low = texturesDrawn(sun);
  ASSERT_EQ(1u, low.size());
  EXPECT_EQ(deviceTexture(u"sun"), low[0]);
}

TEST_F(CutsceneActorsTest, TheStationsPartsFollowItAndTheDishMovesAndCharges) {
  CutsceneGrennoxStar station(1);
  EXPECT_EQ(skinOf(u"introGrennox", 3), station.stageOverlay.pSkin) << "stage s shows skin s + 2";
  station.setPosition(100.0f, 0.0f, 0.0f);
  station.tick(0.0, 0.0);
  // The dish starts 46 to the right of the station, whose x is 100.
  EXPECT_FLOAT_EQ(146.0f, station.dish.xform.m[3][0]) << "the dish at its offset from the station";
  EXPECT_FLOAT_EQ(100.0f, station.body.xform.m[3][0]);

  station.dishOffset.setTarget(-30.0f, 55.0f, 0.0f);
  station.charge.setTarget(1.0f, 0.0f);
  station.tick(0.0, 0.5);
  EXPECT_EQ(Vector3f(-30.0f, 55.0f, 0.0f), station.dish.position) << "half a second a move";
  // 100 - 30. Nothing has been drawn yet, so the tick itself brings the part's matrix up to date.
  EXPECT_FLOAT_EQ(70.0f, station.dish.xform.m[3][0]);
  // The charge has already run for the 0.5 s of the previous tick, which makes 2 s in all. At full
  // charge the dish's green channel is 0.
  station.tick(0.5, 1.5);
  EXPECT_EQ(0xffff00ffu, station.dish.color.argb) << "two seconds to full charge";
  EXPECT_EQ(3u, texturesDrawn(station).size());
}

TEST_F(CutsceneActorsTest, TheBossChickenBobsAndFlapsKeepingItsArea) {
  CutsceneBossChicken chicken;
  chicken.home = Vector3f(50.0f, 20.0f, 0.0f);
  chicken.size = 2.0f;
  struct Phase {
    float phase;
    int wing;
    float dy;
  };
  // The 5 wing skins make 4 steps, played up and back: phase 0.25 gives 2 × 0.25 × 4 = 2. The bob
  // fits -4 × cos(2π × phase) around home, lowest at phase 0. Height is worked out from home on
  // each tick, so the rows do not build on one another.
  for (const Phase& c : {Phase{0.0f, 0, -4.0f}, Phase{0.25f, 2, 0.0f}, Phase{0.5f, 4, 4.0f}, Phase{0.75f, 2, 0.0f}}) {
    chicken.phase = c.phase;
    chicken.tick(0.0, 0.0);
    EXPECT_EQ(skinOf(u"chickenWings", c.wing), chicken.wings.pSkin) << c.phase;
    EXPECT_NEAR(20.0f + c.dy, chicken.position.y, 1e-4f) << c.phase;
    // Squash and stretch cancel out: the product of the scales stays at size² = 4.
    EXPECT_NEAR(4.0f, chicken.scale.x * chicken.scale.y, 1e-4f) << c.phase;
    EXPECT_EQ(chicken.scale, chicken.wings.scale);
  }
  const auto textures = texturesDrawn(chicken);
  ASSERT_EQ(2u, textures.size());
  EXPECT_EQ(deviceTexture(u"chickenWings"), textures[0]);
}

}  // namespace
