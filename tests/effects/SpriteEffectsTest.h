#pragma once
// The headless engine for the sprite effects: the cutscenes' engine (its "fontSmall" of 4 × 10
// glyphs spaced 1, the tests' audio environment, a fixed local seed) with flat art under the
// effects' names and the two splat sounds; the detail level is High unless a test lowers it.
//   "hud"         five plates of PLATE_WIDTH × 26      "feather", "eggBreak"  FRAMES frames each
//   "splatWhite"  64 × 64, "splatYolk" 32 × 32          "ring2"  64 × 16
//   "flareBig"    64 × 64, "energyPull" 64 × 24         "cloth"  16 × 16

#include <memory>

#include "CutsceneTestSupport.h"
#include "render/Quad.h"
#include "runtime/Sound.h"

class SpriteEffectsTest : public CutsceneTest {
 protected:
  static constexpr int PLATE_WIDTH = 236;
  static constexpr int FRAMES = 4;

  void SetUp() override {
    CutsceneTest::SetUp();
    graphics->bTextShadows = true;  // the High detail level
    addArt(u"hud", 5, PLATE_WIDTH, 26);
    addArt(u"feather", FRAMES, 16, 16);
    addArt(u"eggBreak", FRAMES, 24, 12);
    addArt(u"splatWhite", 1, 64, 64);
    addArt(u"splatYolk", 1, 32, 32);
    addArt(u"ring2", 1, 64, 16);
    addArt(u"flareBig", 1, 64, 64);
    addArt(u"energyPull", 1, 64, 24);
    addArt(u"cloth", 1, 16, 16);
    env->writeTone("splat.ogg", RATE, RATE / 2);
    splatSound = std::make_unique<Sound>(0, 3, u"splat.ogg");
    squeakSound = std::make_unique<Sound>(0, 3, u"splat.ogg");
    engine->pResourceManager->addResource(splatSound.get(), u"eggSplat");
    engine->pResourceManager->addResource(squeakSound.get(), u"glassSqueak");
  }

  void TearDown() override {
    splatSound.reset();
    squeakSound.reset();
    CutsceneTest::TearDown();
  }

  Skin* skinOf(const char16_t* name, int index) { return art.at(name)->skins.at(std::size_t(index)).get(); }
  // The voices of the sound playing now.
  int voicesOf(const Sound& sound) { return sound.pSample ? mixer().sampleGetChannels(sound.pSample) : 0; }

  std::unique_ptr<Sound> splatSound;
  std::unique_ptr<Sound> squeakSound;
};
