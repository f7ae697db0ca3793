// The sprite effects from the built archives on the real OpenGL device, frames read back: a
// feather, a shockwave ring, an egg splat and a bonus notice, each caught in the middle of its life
// in one frame, each drawn where it stands and nowhere near the others. Needs an X display:
// tests/e2e/sprite_effects.sh runs these under a virtual X server with Mesa's software renderer;
// without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"
#include "support/GlyphPages.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/LocalRandom.h"
#include "core/ResourceManager.h"
#include "effects/BonusPopup.h"
#include "effects/EggSplat.h"
#include "effects/Feather.h"
#include "effects/ShockwaveRing.h"
#include "render/Skin.h"
#include "runtime/Sound.h"

namespace {

constexpr std::uint32_t SCENE_CLEAR = 0xff000000u;

class SpriteEffectsGlTest : public GlEngineTest {
 protected:
  SpriteEffectsGlTest() : GlEngineTest(u"sprite-effects-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltArchive();
    useBuiltArchive("1252");
    if (setUpStopped()) return;
    // In place of the engine's own table, which comes back for the shut-down.
    engineTable = std::exchange(engine->pLanguage, &texts);
    // As the loader loads them.
    Texture& hud = loadTexture(0, u"pellavin-edition/gfx/gui/game/hud.tga", u"hud");
    const std::int32_t anchors[] = {7, 1, 3, 4, 4};
    for (std::size_t i = 0; i < hud.skins.size() && i < 5; ++i) hud.skins[i]->setAnchor(anchors[i]);
    loadTexture(0, u"gfx/feather_anim.tga", u"feather");
    loadTexture(0, u"gfx/ring2.tga", u"ring2");
    loadTexture(0, u"gfx/splat_white.tga", u"splatWhite");
    loadTexture(0, u"gfx/splat_yolk.tga", u"splatYolk");
    loadFont(u"fontSmall", u"gfx/font/1252/font-small-1.tga");
    for (const char16_t* name : {u"eggSplat", u"glassSqueak"}) {
      sounds.push_back(std::make_unique<Sound>(0, 3, u"sfx/(eggsplat,dopplered).ogg"));
      engine->pResourceManager->addResource(sounds.back().get(), name);
    }
    graphics->bTextShadows = true;  // High detail
    localRandomSeed() = 20261215u;
    scene = std::make_unique<Context>();
    scene->clearColor = UColor(SCENE_CLEAR);
  }

  void TearDown() override {
    scene.reset();
    sounds.clear();
    if (engine && engineTable) engine->pLanguage = std::exchange(engineTable, nullptr);
    GlEngineTest::TearDown();
  }

  // The logical-screen pixel of the world point (x, y) with the camera at rest on the origin.
  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, x + 400, 240 - y); }
  // Pixels other than the background in the box from (left, bottom) to (right, top).
  int inkIn(const PixelImage& frame, int left, int bottom, int right, int top) const {
    int ink = 0;
    for (int y = bottom; y < top; ++y)
      for (int x = left; x < right; ++x) ink += worldPixel(frame, x, y) != SCENE_CLEAR;
    return ink;
  }

  FontTexts texts{u"1252", true};
  TextTable* engineTable = nullptr;  // the engine's own, while texts stand in for it
  std::vector<std::unique_ptr<Sound>> sounds;
  std::unique_ptr<Context> scene;
};

TEST_F(SpriteEffectsGlTest, AFeatherARingASplatAndANoticeMidLife) {
  // The ring in the lower right, half grown with its hole opening: k = 0.5 of a start at 0.25.
  auto* ring = new ShockwaveRing(Vector3f(200.0f, -100.0f, 0.0f), UColor(0xff00c0ffu), 200.0f, 0.25, 1.0);
  ring->tick(0.0, 0.5);
  scene->addChild(ring);
  // The feather in the lower left, a second into its life, before it shrinks.
  auto* feather = new Feather(Vector3f(-250.0f, -40.0f, 0.0f), 0.0f, 40.0f);
  feather->tick(0.0, 1.0);
  scene->addChild(feather);
  // The splat in the upper right, sliding.
  auto* splat = new EggSplat(Vector3f(250.0f, 150.0f, 0.0f), 1.0f);
  for (int i = 0; i < 24; ++i) splat->tick(i / 60.0, 1.0 / 60.0);
  scene->addChild(splat);
  // The notice in the upper left, at rest against the left edge.
  auto* notice = new BonusPopup(UColor(0xffffc040u), -1, false, u"Early bird", u"10,000");
  notice->anchor = Vector3f(-400.0f, 190.0f, 0.0f);
  notice->tick(0.0, 1.0);
  scene->addChild(notice);

  const PixelImage frame = drawContext(*scene);
  // The ring: ink on its band (the hole's edge at 67, the outer edge at 100), none in the hole.
  EXPECT_GT(inkIn(frame, 280, -110, 295, -90), 50) << "the band right of the centre";
  EXPECT_EQ(0, inkIn(frame, 190, -110, 210, -90)) << "the opening hole";
  const int featherX = static_cast<int>(feather->position.x), featherY = static_cast<int>(feather->position.y);
  EXPECT_GT(inkIn(frame, featherX - 12, featherY - 12, featherX + 12, featherY + 12), 40) << "the feather";
  const int splatY = static_cast<int>(splat->position.y);
  EXPECT_GT(inkIn(frame, 220, splatY - 30, 280, splatY + 30), 400) << "the splat's white";
  EXPECT_GT(inkIn(frame, -400, 180, -190, 200), 1000) << "the notice's plate";
  EXPECT_EQ(0, inkIn(frame, -100, -60, 100, 60)) << "nothing in the middle";
}

}  // namespace
