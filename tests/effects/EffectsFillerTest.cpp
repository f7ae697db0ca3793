// The effects folder's filling of the game's effects seam: game code reaches every entry through
// GameEffects::get and gets this folder's classes; the warning ring's position is cut to whole
// units; an entry that the filling object does not provide is fatal and named.

#include <gtest/gtest.h>

#include <memory>

#include "../support/FatalText.h"
#include "EffectArtTest.h"
#include "effects/DangerZoneStrip.h"
#include "effects/Exhaust.h"
#include "effects/ExhaustSpaceship.h"
#include "effects/LaserBeam.h"
#include "effects/LightningBolt.h"
#include "effects/PlasmaBeam.h"
#include "effects/SoundEmitter.h"
#include "effects/WarningStrip.h"
#include "player/ChainStrip.h"
#include "player/GameEffects.h"
#include "player/MissileExhaust.h"
#include "player/ShipExhaust.h"
#include "player/ShotSoundEmitter.h"
#include "render/TextLabel.h"

namespace {

using EffectsFillerTest = EffectArtTest;

}  // namespace

TEST_F(EffectsFillerTest, GameCodeMakesThisFoldersEffectsThroughTheSeam) {
  GameEffects& seam = GameEffects::get(u"test");
  std::unique_ptr<Renderable> laser(seam.makeLaserBeam(Vector3f(1.0f, 2.0f, 0.0f), 80.0f, 0.5f, 3));
  ASSERT_NE(nullptr, dynamic_cast<LaserBeam*>(laser.get()));
  EXPECT_FLOAT_EQ(2.0f, static_cast<LaserBeam*>(laser.get())->widthFactor);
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
  EXPECT_EQ(nullptr, emitter->channel);

  std::unique_ptr<ShipExhaust> exhaust(seam.makeShipExhaust());
  ASSERT_NE(nullptr, dynamic_cast<ExhaustSpaceship*>(exhaust.get()));
  exhaust->colorizeExhaust(2);
  EXPECT_EQ(skinOf(u"exhaustSpaceship", 2), exhaust->pSkin);
  std::unique_ptr<MissileExhaust> missile(seam.makeMissileExhaust());
  EXPECT_NE(nullptr, dynamic_cast<Exhaust*>(missile.get()));
  EXPECT_EQ(8.0f, missile->width);
}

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
    EXPECT_EQ(c.placed, strip->label->position);
    EXPECT_EQ(c.text, strip->label->text);
  }
}

TEST_F(EffectsFillerTest, AnEntryTheFillingObjectLacksIsFatalAndNamed) {
  GameEffects bare;
  GameEffects* previous = GameEffects::install(&bare);
  EXPECT_NE(std::string::npos, fatalText([] {
                                 GameEffects::get(u"makeLightningBolt").makeLightningBolt();
                               }).find("The game's effects do not provide makeLightningBolt."));
  GameEffects::install(previous);
}
