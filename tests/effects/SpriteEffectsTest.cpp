// The sprite effects on the headless engine, ticked by hand with seeded draws: the bonus notice's
// slide and its texts (squeezed or not, narrow and wide, left and right), the feather's life,
// shrinking and frames, the clothing's fall, the splat's sounds and slide, the shockwave ring's
// disc and hole, the broken egg's frames and the big flare's streaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "SpriteEffectsTest.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "effects/BigFlare.h"
#include "effects/BonusPopup.h"
#include "effects/EggBreak.h"
#include "effects/EggSplat.h"
#include "effects/FallingClothing.h"
#include "effects/Feather.h"
#include "effects/ShockwaveRing.h"
#include "effects/cutscene/CutsceneEnergyPull.h"
#include "render/Context.h"
#include "render/SegmentedQuad.h"
#include "render/Texture.h"

namespace {

using DrawRecord = platform::RecordingGraphicsDevice::DrawRecord;

constexpr double FRAME = 1.0 / 60.0;
constexpr float BOTTOM_EDGE = -240.0f;

// The leftmost and rightmost world x that the draws cover.
struct Span {
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  float width() const { return right - left; }
};
Span spanOf(const std::vector<DrawRecord>& draws, std::size_t first, std::size_t last) {
  Span span;
  for (std::size_t i = first; i < last; ++i) {
    const platform::D3DMATRIX& m = draws[i].world;
    for (const platform::DeviceVertex& v : draws[i].vertices) {
      const float x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
      span.left = std::min(span.left, x);
      span.right = std::max(span.right, x);
    }
  }
  return span;
}

// The width of a text of n glyphs of the fixture's font: 4 each, 1 between two.
float textWidth(std::size_t n) { return static_cast<float>(5 * n - 1); }

}  // namespace

using SpriteEffects = SpriteEffectsTest;

// ---- the bonus notice ----

TEST_F(SpriteEffects, ANoticeSlidesInFromItsSideOverHalfASecondAndMirrorsItsPlateOnTheRight) {
  for (const std::int32_t side : {-1, 1}) {
    SCOPED_TRACE(side);
    BonusPopup popup(UColor(0xff40c0ffu), side, false, u"Bonus", u"1000");
    popup.anchor = Vector3f(static_cast<float>(side) * 400.0f, 190.0f, 0.0f);
    const float out = static_cast<float>(side) * PLATE_WIDTH;
    popup.tick(0.0, 0.0);
    EXPECT_EQ(popup.anchor + Vector3f(out, 0.0f, 0.0f), popup.position) << "one plate width outside";
    popup.tick(0.0, 0.25);
    EXPECT_EQ(popup.anchor + Vector3f(out * 0.25f, 0.0f, 0.0f), popup.position) << "eased: three quarters in";
    popup.tick(0.0, 0.25);
    EXPECT_EQ(popup.anchor, popup.position);
    popup.anchor.y -= 30.0f;  // the HUD moves it up the stack
    popup.tick(0.0, 5.0);
    EXPECT_EQ(popup.anchor, popup.position);
    EXPECT_FALSE(popup.bDeleted) << "the HUD removes it";
    const std::vector<DrawRecord> draws = drawsOf(popup);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(0xff40c0ffu, draws[0].textureFactor);
    EXPECT_EQ(static_cast<float>(-side), draws[0].world.m[0][0]);
  }
}

TEST_F(SpriteEffects, ANameThatFitsBesideItsValueIsDrawnWholeAndALongerOneIsSqueezedToTheRoom) {
  const UString value = u"1000";  // 19 wide
  struct Case {
    std::size_t letters;
    std::int32_t side;
    bool bNarrow;
    bool bSqueezed;
  } const cases[] = {
      {5, -1, false, false},  {5, 1, true, false},  // 24 wide
      {20, -1, false, false}, {20, 1, true, true},  // 99 wide: more than a narrow room of 91
      {20, 1, false, false},  {20, -1, true, true},
      {60, -1, false, true},  {60, 1, true, true},  // 299 wide: more than a wide room of 187
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letters << " letters, side " << c.side << (c.bNarrow ? ", narrow" : ""));
    const UString label(c.letters, u'a');
    BonusPopup popup(UColor(0xffffffffu), c.side, c.bNarrow, label, value);
    popup.anchor = Vector3f(static_cast<float>(c.side) * 400.0f, 100.0f, 0.0f);
    popup.tick(0.0, 1.0);
    const std::vector<DrawRecord> draws = drawsOf(popup);
    ASSERT_EQ(1 + c.letters + value.size(), draws.size()) << "the plate, then a draw per glyph";
    const Span name = spanOf(draws, 1, 1 + c.letters);
    const Span shownValue = spanOf(draws, 1 + c.letters, draws.size());
    for (std::size_t i = 1; i < draws.size(); ++i) EXPECT_EQ(0x80ffffffu, draws[i].textureFactor) << i;

    // The name starts 2 in from the plate's edge (98 when narrow); the value ends at the room's end.
    const float inward = static_cast<float>(-c.side);
    const float margin = c.bNarrow ? 98.0f : 2.0f;
    const float room = c.bNarrow ? 112.0f : 208.0f;
    const float nameStart = popup.position.x + inward * margin;
    EXPECT_NEAR(nameStart, c.side < 0 ? name.left : name.right, 1.0f);
    EXPECT_NEAR(nameStart + inward * room, c.side < 0 ? shownValue.right : shownValue.left, 1.0f);
    EXPECT_NEAR(textWidth(value.size()), shownValue.width(), 1e-3f) << "the value is never squeezed";
    const float fit = room - (shownValue.width() + 2.0f);
    EXPECT_NEAR(c.bSqueezed ? fit : textWidth(c.letters), name.width(), 1e-2f);
    // Squeezed or not, the name stays at least 2 clear of the value.
    const float gap = c.side < 0 ? shownValue.left - name.right : name.left - shownValue.right;
    EXPECT_GE(gap, 2.0f - 1e-2f);
  }
}

TEST_F(SpriteEffects, AValueWiderThanTheRoomLeavesTheNameNothingRatherThanMirroringIt) {
  EXPECT_EQ(0.0f, BonusPopup::labelSqueeze(40.0f, 150.0f, true));
  BonusPopup popup(UColor(0xffffffffu), -1, true, u"abc", UString(30, u'a'));
  popup.tick(0.0, 1.0);
  EXPECT_EQ(1u + 30u, drawsOf(popup).size()) << "the plate and the value only";
}

// ---- the feather ----

TEST_F(SpriteEffects, AFeatherKeepsItsFullSizeTill85PercentOfItsLifeAndGoesOnTheFirstTickPastIt) {
  // The same seed makes the same feather for each age.
  localRandomSeed() = 12345;
  Feather probe(Vector3f(), 0.0f, 40.0f);
  const double life = probe.lifetime;
  ASSERT_GE(life, 1.5);
  ASSERT_LT(life, 3.0);
  struct Case {
    double age;
    float size;  // of the feather's own size
    bool bDeleted;
  } const cases[] = {
      {0.5 * life, 1.0f, false}, {0.85 * life, 1.0f, false}, {0.925 * life, 0.5f, false},
      {life, 0.0f, false},       {life + 1e-9, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age / life);
    localRandomSeed() = 12345;
    Feather feather(Vector3f(10.0f, 20.0f, 0.0f), 0.0f, 40.0f);
    ASSERT_EQ(life, feather.lifetime);
    feather.tick(0.0, c.age);
    EXPECT_EQ(c.bDeleted, feather.bDeleted);
    if (c.bDeleted) continue;
    EXPECT_NEAR(c.size * feather.size, feather.scale.x, 1e-4f);
    EXPECT_EQ(feather.scale.x, feather.scale.y);
    // Past a second the throw has settled at its end point: it sinks 64 a second and sways.
    EXPECT_NEAR(20.0f - 64.0f * static_cast<float>(c.age), feather.position.y, 1e-3f);
    if (c.age >= 1.0) {
      EXPECT_LE(std::fabs(feather.position.x - 50.0f), 16.0f * static_cast<float>(c.age / life) + 1e-3f);
    }
  }
}

TEST_F(SpriteEffects, FeatherFramesRunEitherWayWrapAroundAndNeverShowTheLastSkin) {
  // The frames' speed is never 0, and either sign comes up.
  bool bForwards = false, bBackwards = false;
  for (int i = 0; i < 200; ++i) {
    Feather feather(Vector3f(), 0.0f, 10.0f);
    EXPECT_GE(std::fabs(feather.frameSpeed), 0.5f);
    EXPECT_LT(std::fabs(feather.frameSpeed), 3.0f);
    (feather.frameSpeed > 0.0f ? bForwards : bBackwards) = true;
  }
  EXPECT_TRUE(bForwards && bBackwards);

  struct Case {
    float from, speed;
    double dt;
    float to;
    int skin;  // of FRAMES: trunc(3 × position)
  } const cases[] = {
      {0.1f, -1.0f, 0.25, 0.85f, 2},   // backwards across 0
      {0.9f, 1.0f, 0.25, 0.15f, 0},    // forwards across 1
      {0.5f, -2.5f, 1.0, 0.0025f, 0},  // more than a whole cycle back
      {0.2f, -0.5f, 0.3, 0.05f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " at " << c.speed);
    Feather feather(Vector3f(), 0.0f, 10.0f);
    feather.lifetime = 1000.0;  // the spin's slowing: a factor of 1 - age / 1000
    feather.framePosition = c.from;
    feather.frameSpeed = c.speed;
    feather.tick(0.0, c.dt);
    EXPECT_NEAR(c.to, feather.framePosition, 1e-3f);
    EXPECT_EQ(skinOf(u"feather", c.skin), feather.pSkin);
  }

  const Skin* last = skinOf(u"feather", FRAMES - 1);
  std::set<const Skin*> shown;
  for (float speed : {-2.9f, 2.9f}) {
    Feather feather(Vector3f(), 0.0f, 10.0f);
    feather.frameSpeed = speed;
    for (int i = 0; i < 200 && !feather.bDeleted; ++i) {
      feather.tick(0.0, FRAME);
      if (feather.bDeleted) break;
      EXPECT_NE(last, feather.pSkin);
      shown.insert(feather.pSkin);
    }
  }
  EXPECT_EQ(std::size_t(FRAMES - 1), shown.size());
}

// ---- the falling clothing ----

TEST_F(SpriteEffects, ClothingThrownUpOffTheScreenLivesUntilItFallsBackBelowTheBottomEdge) {
  for (std::uint32_t seed : {1u, 77u, 4242u}) {
    SCOPED_TRACE(seed);
    localRandomSeed() = seed;
    Context scene;
    auto* piece = new FallingClothing(*skinOf(u"cloth", 0), Vector3f(0.0f, 300.0f, 0.0f));
    scene.addChild(piece);
    EXPECT_EQ(skinOf(u"cloth", 0), piece->pSkin);
    EXPECT_GE(piece->velocity.y, 128.0f);
    EXPECT_LT(piece->velocity.y, 256.0f);
    EXPECT_GE(piece->velocity.x, -256.0f);
    EXPECT_LT(piece->velocity.x, 256.0f);
    EXPECT_GE(std::fabs(piece->spinSpeed), FULL_TURN);
    EXPECT_LT(std::fabs(piece->spinSpeed), 2.0f * FULL_TURN);
    piece->velocity.x = 0.0f;  // straight up and down, through the middle of the screen
    bool bSeen = false;
    float highest = piece->position.y;
    int frame = 0;
    for (; frame < 600; ++frame) {
      scene.render();  // its visibility comes from its last draw
      bSeen = bSeen || piece->bVisible;
      piece->tick(0.0, FRAME);
      highest = std::max(highest, piece->position.y);
      if (piece->bDeleted) break;
      ASSERT_TRUE(piece->position.y >= BOTTOM_EDGE || piece->bVisible)
          << "below the edge and unseen, yet alive at frame " << frame;
    }
    ASSERT_TRUE(piece->bDeleted);
    EXPECT_GT(highest, 320.0f) << "it rose off the top first";
    EXPECT_TRUE(bSeen) << "it fell through the screen";
    EXPECT_LT(piece->position.y, BOTTOM_EDGE);
    EXPECT_FALSE(piece->bVisible);
    EXPECT_EQ(0.0, piece->timeInState) << "it keeps no clock";
  }
}

// ---- the splat ----

TEST_F(SpriteEffects, ASplatSoundsAtOnceSqueaksAtHalfASecondAndSlidesOffTheScreen) {
  Context scene;
  auto* splat = new EggSplat(Vector3f(0.0f, 100.0f, 0.0f), 1.0f);
  scene.addChild(splat);
  EXPECT_EQ(1, voicesOf(*splatSound));
  EXPECT_EQ(0, voicesOf(*squeakSound));
  // Each part keeps a roll of its own: the white within π/8 either way, the yolk within π/4.
  EXPECT_LE(std::fabs(splat->white.rotation.z), 3.14159265f / 8.0f);
  EXPECT_LE(std::fabs(splat->yolk.rotation.z), 3.14159265f / 4.0f);
  // Quarter steps: the squeak comes on the tick that reaches 0.5 s, once.
  const int squeaks[] = {0, 0, 0, 1, 1, 1};
  for (int squeak : squeaks) {
    splat->tick(0.0, 0.125);
    EXPECT_EQ(squeak, voicesOf(*squeakSound)) << splat->timeInState;
    if (splat->timeInState < EggSplat::IMPACT_TIME) {
      // The pop: 0.5 + 0.7072 sin(3π/4 p) and a wobble that is back to round at half the impact.
      EXPECT_NEAR(0.5f + 0.7072136f * std::sin(0.5f * 3.0f * 3.14159265f / 4.0f), splat->white.scale.x, 1e-5f);
      EXPECT_NEAR(1.0f, splat->yolk.scale.x, 1e-5f);
    }
  }
  EXPECT_EQ(1, voicesOf(*splatSound));
  EXPECT_GT(splat->white.getStretch().y, 1.0f) << "the white runs down";
  EXPECT_GT(splat->yolk.position.y, 0.0f);
  EXPECT_LT(splat->position.y, 100.0f);

  int frame = 0;
  for (; frame < 600 && !splat->bDeleted; ++frame) {
    scene.render();
    splat->tick(0.0, FRAME);
  }
  EXPECT_TRUE(splat->bDeleted) << "gone once its white was not drawn";
  EXPECT_LT(splat->position.y, BOTTOM_EDGE);
}

// ---- the shockwave ring ----

TEST_F(SpriteEffects, ARingIsASolidDiscUntilItsStartFractionAndThenItsHoleCatchesUp) {
  // Radius 800, start fraction 0.75, a life of 2 s: k is the age's fraction of it.
  struct Step {
    double k;
    float outer, inner;
    std::uint32_t alpha;
  } const steps[] = {
      {0.25, 200.0f, 0.0f, 239},   {0.5, 400.0f, 0.0f, 191},     {0.75, 600.0f, 0.0f, 111},
      {0.875, 700.0f, 400.0f, 59}, {0.9375, 750.0f, 600.0f, 30},
  };
  ShockwaveRing ring(Vector3f(30.0f, -40.0f, 0.0f), UColor(0xffffffffu), 800.0f, 0.75, 0.5);
  double k = 0.0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.k);
    ring.tick(0.0, (s.k - k) / 0.5);
    k = s.k;
    const std::vector<DrawRecord> draws = drawsOf(ring);
    ASSERT_EQ(1u, draws.size());
    ASSERT_EQ(std::size_t(2 * 64 + 2), draws[0].vertices.size());
    // Pair 0 lies on the +x axis from the centre: outer edge, then inner edge.
    EXPECT_NEAR(s.outer, draws[0].vertices[0].x, 1e-2f);
    EXPECT_NEAR(s.inner, draws[0].vertices[1].x, 1e-2f);
    EXPECT_EQ(s.alpha, ring.color.getAlpha());
    EXPECT_EQ(0xffffffu, ring.color.argb & 0xffffffu);
    EXPECT_FALSE(ring.bDeleted);
  }
  ring.tick(0.0, 0.125);
  EXPECT_TRUE(ring.bDeleted) << "at k = 1";

  graphics->bTextShadows = false;  // the Low detail level without application globals
  ShockwaveRing low(Vector3f(), UColor(0xff00c0ffu), 800.0f, 0.25, 1.25);
  EXPECT_EQ(32, low.ring->segmentCount);
  EXPECT_EQ(0.0f, low.innerRadiusAt(0.25));
  EXPECT_EQ(400.0f, low.innerRadiusAt(0.625));
  ShockwaveRing closed(Vector3f(), UColor(0xff00c0ffu), 800.0f, 1.0, 1.0);
  EXPECT_EQ(0.0f, closed.innerRadiusAt(1.0)) << "a start fraction of 1 never opens the hole";
}

// ---- the broken egg ----

TEST_F(SpriteEffects, ABrokenEggPlaysItsFramesOnceAndNeverDrawsTheLast) {
  for (std::uint32_t seed : {3u, 99u}) {
    SCOPED_TRACE(seed);
    localRandomSeed() = seed;
    EggBreak egg(Vector3f(5.0f, -200.0f, 0.0f));
    EXPECT_GE(egg.speed, 0.75f);
    EXPECT_LT(egg.speed, 1.5f);
    EXPECT_EQ(nullptr, egg.pSkin);
    EXPECT_TRUE(drawsOf(egg).empty()) << "no skin before its first tick";
    const Skin* last = skinOf(u"eggBreak", FRAMES - 1);
    std::vector<const Skin*> shown;
    int ticks = 0;
    for (; ticks < 200 && !egg.bDeleted; ++ticks) {
      egg.tick(0.0, FRAME);
      if (egg.bDeleted) break;
      ASSERT_NE(last, egg.pSkin);
      if (shown.empty() || shown.back() != egg.pSkin) shown.push_back(egg.pSkin);
      EXPECT_EQ(1u, drawsOf(egg).size());
    }
    EXPECT_TRUE(egg.bDeleted);
    EXPECT_EQ(last, egg.pSkin) << "chosen only by the tick that ends it";
    EXPECT_EQ((std::vector<const Skin*>{skinOf(u"eggBreak", 0), skinOf(u"eggBreak", 1), skinOf(u"eggBreak", 2)}),
              shown);
    EXPECT_NEAR(1.0 / egg.speed, ticks * FRAME, FRAME);
  }
}

// ---- the big flare ----

TEST_F(SpriteEffects, TheFlaresStreaksMultiplyAsTheSquareOfItsAgeUpToFifty) {
  // Millisecond ticks: one streak may join per tick, and none has lived its half second yet.
  struct Case {
    double rate;
    int ticks;
    int streaks;  // (rate × age + 1)² at the age before the last tick
  } const cases[] = {{6.0, 250, 6}, {2.0, 400, 3}, {0.0, 400, 1}, {6.0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " over " << c.ticks);
    BigFlare flare(Vector3f(-120.0f, -150.0f, 0.0f), c.rate);
    for (int i = 0; i < c.ticks; ++i) flare.tick(0.0, 0.001);
    EXPECT_EQ(c.streaks, flare.countChildren());
    for (BasicLink* link = flare.firstChild; link; link = link->next) {
      const auto& streak = *static_cast<CutsceneEnergyPull*>(link);
      EXPECT_EQ(flare.basePoint, streak.centre);
      EXPECT_GE(streak.radius, 50.0f);
      EXPECT_LT(streak.radius, 300.0f);
    }
  }
  // Streaks live half a second; the flare tops them up to at most fifty.
  BigFlare flare(Vector3f(), 6.0);
  int most = 0;
  for (int i = 0; i < 3000; ++i) {
    flare.tick(i * 0.001, 0.001);
    most = std::max(most, flare.countChildren());
  }
  EXPECT_EQ(BigFlare::MAX_STREAKS, most);
  // It grew for two seconds and turns with the clock against its halo.
  EXPECT_FLOAT_EQ(2.0f, flare.scale.x);
  EXPECT_FLOAT_EQ(2.0f, flare.halo.scale.y);
  EXPECT_FLOAT_EQ(2.999f, flare.rotation.z);
  EXPECT_FLOAT_EQ(-2.999f, flare.halo.rotation.z);
  // The halo first, the streaks, the flare on top.
  const std::vector<DrawRecord> draws = drawsOf(flare);
  ASSERT_GE(draws.size(), 3u);
  EXPECT_EQ(0xff0080ffu, draws.front().textureFactor);
  EXPECT_EQ(0xff00c0ffu, draws.back().textureFactor);
  EXPECT_EQ(draws.size() - 2, static_cast<std::size_t>(flare.countChildren()));
}
