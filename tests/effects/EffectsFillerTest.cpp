// The effects folder's filling of the game's effects seam: game code reaches every entry through
// GameEffects::get and gets this folder's classes with what it asked for; the warning ring's
// position is cut to whole units; an entry that the filling object does not provide is fatal and
// named.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EffectArtTest.h"
#include "SpriteEffectsTest.h"
#include "effects/BigFlare.h"
#include "effects/BonusPopup.h"
#include "effects/DangerZoneStrip.h"
#include "effects/EggBreak.h"
#include "effects/EggSplat.h"
#include "effects/Exhaust.h"
#include "effects/ExhaustSpaceship.h"
#include "effects/FallingClothing.h"
#include "effects/Feather.h"
#include "effects/LaserBeam.h"
#include "effects/LightningBolt.h"
#include "effects/PlasmaBeam.h"
#include "effects/ShockwaveRing.h"
#include "effects/SoundEmitter.h"
#include "effects/WarningStrip.h"
#include "player/ChainStrip.h"
#include "player/GameEffects.h"
#include "player/MissileExhaust.h"
#include "player/ShipExhaust.h"
#include "player/ShotSoundEmitter.h"
#include "render/TextLabel.h"
#include "support/FatalText.h"

namespace {

using EffectsFillerTest = EffectArtTest;
using EffectsFillerSpriteTest = SpriteEffectsTest;

}  // namespace

// Each make call returns a raw pointer that a unique_ptr takes over, so the test owns every
// effect. The results are held by the base types the seam returns, and dynamic_cast then finds
// which class of this folder was really built.
TEST_F(EffectsFillerTest, GameCodeMakesThisFoldersEffectsThroughTheSeam) {
  GameEffects& seam = GameEffects::get(u"test");
  std::unique_ptr<Renderable> laser(seam.makeLaserBeam(Vector3f(1.0f, 2.0f, 0.0f), 80.0f, 0.5f, 3));
  // An ASSERT, since the cast on the next line reads a member through this pointer and a null or
  // another class must stop the test first.
  ASSERT_NE(nullptr, dynamic_cast<LaserBeam*>(laser.get()));
  EXPECT_FLOAT_EQ(2.0f, static_cast<LaserBeam*>(laser.get())->widthFactor);
  // The green entry also builds a LaserBeam, so the class cannot tell the two beams apart; the
  // texture of its beam does.
  std::unique_ptr<Renderable> green(seam.makeGreenLaserBeam(Vector3f(), 80.0f, 0.5f));
  EXPECT_EQ(artNamed(u"laserGreen"), static_cast<LaserBeam*>(green.get())->beam->pTexture);

  std::unique_ptr<ChainStrip> bolt(seam.makeLightningBolt());
  std::unique_ptr<ChainStrip> plasma(seam.makePlasmaBeam());
  EXPECT_NE(nullptr, dynamic_cast<LightningBolt*>(bolt.get()));
  ASSERT_NE(nullptr, dynamic_cast<PlasmaBeam*>(plasma.get()));
  plasma->setShape(100.0f, 0.0f, true);  // through the shot's view of it
  EXPECT_EQ(artNamed(u"plasmaNoise"), static_cast<PlasmaBeam*>(plasma.get())->getStrip()->pTexture);

  std::unique_ptr<ShotSoundEmitter> emitter(seam.makeSoundEmitter());
  EXPECT_NE(nullptr, dynamic_cast<SoundEmitter*>(emitter.get()));
  // A new emitter holds no channel yet.
  EXPECT_EQ(nullptr, emitter->channel);

  std::unique_ptr<ShipExhaust> exhaust(seam.makeShipExhaust());
  ASSERT_NE(nullptr, dynamic_cast<ExhaustSpaceship*>(exhaust.get()));
  // Called through ShipExhaust, yet it must change the skin of the object behind it: index 2 is
  // the third of the four skins the fixture makes for this art.
  exhaust->colorizeExhaust(2);
  EXPECT_EQ(skinOf(u"exhaustSpaceship", 2), exhaust->pSkin);
  std::unique_ptr<MissileExhaust> missile(seam.makeMissileExhaust());
  EXPECT_NE(nullptr, dynamic_cast<Exhaust*>(missile.get()));
  EXPECT_EQ(8.0f, missile->width);
}

// The cut goes toward zero, which is neither rounding nor rounding down: -3.9 becomes -3 where a
// floor gives -4, -0.5 becomes 0, and 239.99 stays at 239 where rounding gives 240.
TEST_F(EffectsFillerTest, AWarningRingStandsOnWholeUnits) {
  GameEffects& seam = GameEffects::get(u"test");
  struct Case {
    Vector3f position;
    bool bSafe;
    Vector3f placed;
    const char16_t* text;
  };
  const Case cases[] = {
      {Vector3f(10.7f, -3.9f, 0.0f), true, Vector3f(10.0f, -3.0f, 0.0f), u"SAFE ZONE"},
      {Vector3f(-0.5f, 239.99f, 0.0f), false, Vector3f(0.0f, 239.0f, 0.0f), u"DANGER ZONE!"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Renderable> ring(seam.makeWarningStrip(c.position, 60.0f, c.bSafe));
    auto* strip = dynamic_cast<WarningStrip*>(ring.get());
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(c.placed, strip->position);
    // The label has a position of its own, so it is checked apart from the strip's: both must get
    // the cut value.
    EXPECT_EQ(c.placed, strip->label->position);
    EXPECT_EQ(c.text, strip->label->text);
  }
}

TEST_F(EffectsFillerSpriteTest, GameCodeMakesTheSpriteEffectsWithWhatItAskedFor) {
  GameEffects& seam = GameEffects::get(u"test");
  // The coordinates differ in size and sign, so a swapped or dropped one shows in the comparisons
  // below.
  const Vector3f at(12.0f, -34.0f, 0.0f);

  std::unique_ptr<BonusNotice> notice(seam.makeBonusPopup(UColor(0xff00ff00u), 1, true, u"Early bird", u"500"));
  auto* popup = dynamic_cast<BonusPopup*>(notice.get());
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(1, popup->side);
  EXPECT_TRUE(popup->bNarrow);
  EXPECT_EQ(u"Early bird", popup->label);
  EXPECT_EQ(u"500", popup->value);
  EXPECT_EQ(0xff00ff00u, popup->color.argb);
  // The caller names no skin; the popup arrives at this one from what it was asked for.
  EXPECT_EQ(skinOf(u"hud", 4), popup->pSkin);

  std::unique_ptr<Renderable> egg(seam.makeEggBreak(at));
  ASSERT_NE(nullptr, dynamic_cast<EggBreak*>(egg.get()));
  EXPECT_EQ(at, egg->position);

  std::unique_ptr<Renderable> splat(seam.makeEggSplat(at, 1.25f));
  ASSERT_NE(nullptr, dynamic_cast<EggSplat*>(splat.get()));
  // The one factor scales x and y alike, while z stays 1.
  EXPECT_EQ(Vector3f(1.25f, 1.25f, 1.0f), splat->scale);
  // The splat's sound already holds a voice here, before any update or render.
  EXPECT_EQ(1, voicesOf(*splatSound));

  std::unique_ptr<Renderable> made(seam.makeFeather(at, 0.0f, 30.0f));
  auto* feather = dynamic_cast<Feather*>(made.get());
  ASSERT_NE(nullptr, feather);
  EXPECT_EQ(at, feather->start);
  // Angle 0 and distance 30 put the end at x = 12 + 30 = 42; the end is computed, hence the small
  // tolerance.
  EXPECT_NEAR(at.x + 30.0f, feather->end.x, 1e-4f);

  std::unique_ptr<Renderable> piece(seam.makeFallingClothing(*skinOf(u"cloth", 0), at));
  ASSERT_NE(nullptr, dynamic_cast<FallingClothing*>(piece.get()));
  // Compares addresses: the piece shows the very quad passed in, not a copy.
  EXPECT_EQ(skinOf(u"cloth", 0), piece->pSkin);
  EXPECT_EQ(at, piece->position);

  // The last two arguments are both doubles, so the compiler would accept them swapped; different
  // values let the checks below notice. Both are exact in binary, so plain equality works.
  std::unique_ptr<Renderable> wave(seam.makeShockwaveRing(at, UColor(0xffff8000u), 800.0f, 0.25, 1.25));
  auto* ring = dynamic_cast<ShockwaveRing*>(wave.get());
  ASSERT_NE(nullptr, ring);
  EXPECT_EQ(800.0f, ring->radius);
  EXPECT_EQ(0.25, ring->startFraction);
  EXPECT_EQ(1.25, ring->rate);
  EXPECT_EQ(0xffff8000u, ring->color.argb);
  EXPECT_EQ(at, ring->position);

  std::unique_ptr<Renderable> flash(seam.makeBigFlare(at, 6.0));
  auto* flare = dynamic_cast<BigFlare*>(flash.get());
  ASSERT_NE(nullptr, flare);
  EXPECT_EQ(6.0, flare->streakRate);
  // The flare keeps the place it was given in basePoint, so that is compared instead of position.
  EXPECT_EQ(at, flare->basePoint);
}

// A plain GameEffects overrides none of the entries, so each call below ends in the base class's
// fatal error, whose text must name the entry.
TEST_F(EffectsFillerTest, AnEntryTheFillingObjectLacksIsFatalAndNamed) {
  GameEffects bare;
  // fill hands back the object it replaces. It is kept because the seam now points at a local of
  // this test.
  GameEffects* previous = GameEffectsSeam::fill(&bare);
  struct Case {
    std::function<void()> use;
    const char* message;
  } const cases[] = {
      {[] { GameEffects::get(u"makeLightningBolt").makeLightningBolt(); },
       "The game's effects do not provide makeLightningBolt."},
      // The ring and the flare are no exception: an explosion without its ring is a fault too.
      {[] { GameEffects::get(u"makeShockwaveRing").makeShockwaveRing(Vector3f(), UColor(0u), 800.0f, 0.25, 1.25); },
       "The game's effects do not provide makeShockwaveRing."},
      {[] { GameEffects::get(u"makeBigFlare").makeBigFlare(Vector3f(), 6.0); },
       "The game's effects do not provide makeBigFlare."},
  };
  // The message may stand anywhere in the fatal text. EXPECT lets the remaining cases run after a
  // failure and still reaches the line that restores the seam.
  for (const Case& c : cases) EXPECT_NE(std::string::npos, fatalText(c.use).find(c.message)) << c.message;
  // Must come before bare goes out of scope, or later tests would reach a destroyed object through
  // the seam.
  GameEffectsSeam::fill(previous);
}
