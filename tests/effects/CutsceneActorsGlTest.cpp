// The hero's ship and the black hole from the built archives on the real OpenGL device, frames read
// back: the ship at sixteen headings around a circle, each drawn; every left-hand heading's sprite
// the mirror image of its frame drawn as is; and the black hole at two seconds, grown to twice its
// size with its streaks around it. Needs an X display: tests/e2e/cutscene_actors.sh runs these under
// a virtual X server with Mesa's software renderer; without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/LocalRandom.h"
#include "core/ResourceManager.h"
#include "effects/cutscene/CutsceneBlackHoleActor.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "support/MathConstants.h"
#include "support/RenderTestSupport.h"

namespace {

constexpr int HEADINGS = 16;

class CutsceneActorsGlTest : public GlEngineTest {
 protected:
  CutsceneActorsGlTest() : GlEngineTest(u"cutscene-actors-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltArchive();
    if (setUpStopped()) return;
    // As the loader loads them.
    loadTexture(u"gfx/spaceship360.tga", u"spaceship360");
    loadTexture(u"gfx/exhaust2.tga", u"exhaustSpaceship");
    loadTexture(u"gfx/circleblur.tga", u"circleBlur");
    loadTexture(u"gfx/blackhole.tga", u"blackHole");
    for (auto& skin : loadTexture(u"gfx/energypull.tga", u"energyPull")->skins) skin->setAnchor(6);
    graphics->bTextShadows = false;  // Low detail: no exhaust particles drifting between frames
    localRandomSeed() = 20261214u;
    scene = std::make_unique<Context>();
    scene->clearColor = UColor(CLEAR);
  }

  void TearDown() override {
    scene.reset();
    textures.clear();
    GlEngineTest::TearDown();
  }

  Texture* loadTexture(const UString& path, const UString& name) {
    textures.push_back(std::make_unique<Texture>(0, path));
    registerTextureAs(*engine->pResourceManager, *textures.back(), name);
    return textures.back().get();
  }

  // The scene ticked without time passing (its camera placed), drawn and read back.
  PixelImage frameOfScene() { return drawContext(*scene); }
  // The logical-screen pixel of the world point (x, y) with the camera at rest on the origin.
  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, x + 400, 240 - y); }
  int inkAround(const PixelImage& frame, int cx, int cy, int radius) const {
    int ink = 0;
    for (int y = cy - radius; y < cy + radius; ++y)
      for (int x = cx - radius; x < cx + radius; ++x) ink += worldPixel(frame, x, y) != CLEAR;
    return ink;
  }

  std::vector<std::unique_ptr<Texture>> textures;
  std::unique_ptr<Context> scene;
};

TEST_F(CutsceneActorsGlTest, TheShipAtSixteenHeadingsAndItsMirroredLeftHalf) {
  const float radius = 170.0f;
  std::vector<CutsceneSpaceship*> ships;
  for (int i = 0; i < HEADINGS; ++i) {
    auto* ship = new CutsceneSpaceship;
    const float heading = 2 * PI * static_cast<float>(i) / HEADINGS;
    ship->setPosition(radius * std::cos(heading), radius * std::sin(heading), 0.0f);
    ship->heading = heading;
    ship->tick(0.0, 1.0 / 60);
    scene->addChild(ship);
    ships.push_back(ship);
  }
  const PixelImage circle = frameOfScene();
  for (int i = 0; i < HEADINGS; ++i)
    EXPECT_GT(inkAround(circle, static_cast<int>(ships[static_cast<std::size_t>(i)]->position.x),
                        static_cast<int>(ships[static_cast<std::size_t>(i)]->position.y), 12),
              40)
        << "the ship at heading " << i << " of " << HEADINGS << " is drawn";

  // One ship at the origin, so that mirroring is about the screen's middle column.
  for (CutsceneSpaceship* ship : ships) ship->bHidden = true;
  auto* ship = ships.front();
  ship->bHidden = false;
  ship->setPosition(0.0f, 0.0f, 0.0f);
  ship->exhaust.bHidden = true;
  auto* reference = new Renderable;
  scene->addChild(reference);
  int mirrored = 0;
  for (int i = 0; i < HEADINGS; ++i) {
    ship->heading = 2 * PI * static_cast<float>(i) / HEADINGS;
    ship->tick(0.0, 1.0 / 60);
    const auto frames = static_cast<std::int32_t>(ship->frames->skins.size());
    if (!CutsceneSpaceship::frameFor(ship->heading, frames).bMirrored) continue;
    ++mirrored;
    ship->bHidden = false;
    reference->bHidden = true;
    const PixelImage drawn = frameOfScene();
    ship->bHidden = true;
    reference->bHidden = false;
    reference->setSkin(ship->sprite.pSkin);
    reference->setPosition(0.0f, 0.0f, 0.0f);
    const PixelImage plain = frameOfScene();
    int differing = 0, ink = 0;
    const int half = static_cast<int>(ship->sprite.pSkin->width / 2) + 2;
    for (int y = -half; y < half; ++y)
      for (int x = -half; x < half; ++x) {
        ink += worldPixel(drawn, x, y) != CLEAR;
        differing += channelStep(worldPixel(drawn, x, y), worldPixel(plain, -1 - x, y)) > 24;
      }
    EXPECT_GT(ink, 100) << "heading " << i;
    EXPECT_LE(differing, ink / 50) << "heading " << i << ": the sprite is its frame mirrored";
  }
  EXPECT_EQ(HEADINGS / 2 + 1, mirrored) << "straight up, straight down and the left half between";
}

TEST_F(CutsceneActorsGlTest, TheBlackHoleAtTwoSeconds) {
  auto* hole = new CutsceneBlackHoleActor(0.0f, 0.0f, 0.0f);
  scene->addChild(hole);
  const PixelImage before = frameOfScene();
  for (int frame = 0; frame <= 120; ++frame) hole->tick(frame / 60.0, 1.0 / 60);
  ASSERT_FLOAT_EQ(2.0f, hole->scale.x);
  const PixelImage frame = frameOfScene();

  const float holeRadius = hole->pSkin->width;  // half the skin's width, scaled by 2
  EXPECT_NE(worldPixel(frame, 0, 0), CLEAR) << "the hole in the middle";
  EXPECT_EQ(0, inkAround(before, 0, 0, 100)) << "nothing before the first tick";
  int streakInk = 0;
  for (int y = -239; y < 240; ++y)
    for (int x = -400; x < 400; ++x)
      if (std::hypot(x, y) > holeRadius + 4) streakInk += worldPixel(frame, x, y) != CLEAR;
  EXPECT_GT(streakInk, 200) << "streaks pulled in from beyond the hole";
  EXPECT_GE(hole->countStreaks(), 20);
}

}  // namespace
