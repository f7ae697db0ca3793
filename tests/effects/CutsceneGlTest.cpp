// A galaxy-map scene from the built archives on the real OpenGL device, frame read back: the galaxy
// covers the screen, the route trail runs from the start of the journey to planet 5 and no further,
// and a narrated two-line text stands in the narrator's two lowest lines, its first piece on top.
// Needs an X display: tests/e2e/cutscene.sh runs these on a virtual X server with Mesa's software
// renderer; without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "core/AssetList.h"
#include "core/FileManager.h"
#include "core/ResourceManager.h"
#include "effects/Messenger.h"
#include "effects/cutscene/CutsceneGalaxyMap.h"
#include "effects/cutscene/CutsceneRouteTrail.h"
#include "render/FontCache.h"
#include "render/FontQuad.h"
#include "render/Texture.h"
#include "runtime/XafTimer.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"

namespace {

class CutsceneGlTest : public GlEngineTest {
 protected:
  CutsceneGlTest() : GlEngineTest(u"cutscene-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltArchive();
    useBuiltArchive("1252");
    engineTable = std::exchange(engine->pLanguage, &texts);
    // As the loader loads them.
    loadTexture(Texture::TEXTURE_HALVE | Texture::TEXTURE_LARGE | Texture::TEXTURE_KEEPSOURCE,
                u"gfx/font/1252/font-large-1.tga", u"fontLargeTex1");
    font = std::make_unique<FontQuad>();
    font->addAllSourceTextures(u"fontLargeTex");
    font->setupCompositeChars();
    font->finishSetup();
    font->createFontCache();
    engine->pResourceManager->addResource(font.get(), u"fontLarge");
    loadTexture(0, u"gfx/galaxy.jpg", u"galaxy");
    loadTexture(0, u"gfx/glint.tga", u"glint");
    loadTexture(Texture::TEXTURE_HALVE, u"gfx/gui/game/dashedline.tga", u"ladder");
  }

  void TearDown() override {
    if (font && font->pFontCache) font->pFontCache->purge();
    font.reset();
    textures.clear();
    if (engine && engineTable) engine->pLanguage = std::exchange(engineTable, nullptr);
    GlEngineTest::TearDown();
  }

  void loadTexture(std::int32_t flags, const UString& path, const UString& name) {
    textures.push_back(std::make_unique<Texture>(flags, path));
    registerTextureAs(*engine->pResourceManager, *textures.back(), name);
  }

  PixelImage frameOf(Context& scene) {
    EXPECT_EQ(platform::D3D_OK, graphics->testCooperativeLevel());
    graphics->beginFrame();
    scene.render();
    return finishFrame();
  }
  // The logical-screen pixel of the world point (x, y) with the camera at rest on the origin.
  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, x + 400, 240 - y); }

  // The world points inside the screen where two frames differ.
  struct Ink {
    std::vector<std::pair<int, int>> points;
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN;
    bool near(float x, float y, float radius) const {
      return std::any_of(points.begin(), points.end(), [&](const auto& p) {
        return (p.first - x) * (p.first - x) + (p.second - y) * (p.second - y) <= radius * radius;
      });
    }
  };
  Ink differences(const PixelImage& a, const PixelImage& b, int bottomLimit = -239, int topLimit = 240) const {
    Ink ink;
    for (int y = bottomLimit; y <= topLimit; ++y)
      for (int x = -400; x < 400; ++x)
        if (worldPixel(a, x, y) != worldPixel(b, x, y)) {
          ink.points.emplace_back(x, y);
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ink.bottom = std::min(ink.bottom, y);
          ink.top = std::max(ink.top, y);
        }
    return ink;
  }

  FontTexts texts{u"1252", true};
  TextTable* engineTable = nullptr;
  std::vector<std::unique_ptr<Texture>> textures;
  std::unique_ptr<FontQuad> font;
};

TEST_F(CutsceneGlTest, TheGalaxyTheRouteToPlanetFiveAndANarratedTwoLineText) {
  CutsceneGalaxyMap map;
  map.clearColor = UColor(CLEAR);
  auto* trail = new CutsceneRouteTrail;
  map.actorLayer->addChild(trail);
  const float stop = map.routeStops[5];
  trail->update(map.route, stop);
  map.sayLine(0, u"Far away|the journey goes on to the fifth planet", 10.0);
  // Two seconds: every glyph has popped up, and glints twinkle.
  engine->timer->previousFrameStart = 0.0;
  engine->timer->frameStart = 0.5;
  for (int i = 0; i < 4; ++i) map.update(0.0, 0.0);

  const PixelImage full = frameOf(map);
  trail->bHidden = true;
  const PixelImage withoutTrail = frameOf(map);
  trail->bHidden = false;
  map.removeChild(map.textLayer);
  const PixelImage withoutText = frameOf(map);
  map.addChild(map.textLayer);

  int uncovered = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 800; ++x) uncovered += screenPixel(full, x, y) == CLEAR;
  EXPECT_EQ(0, uncovered) << "the galaxy fills the screen";

  // The trail follows the route up to planet 5's stop and not beyond it.
  const Ink route = differences(full, withoutTrail);
  ASSERT_FALSE(route.points.empty());
  std::vector<Vector3f> travelled;
  for (float d = 0.0f; d <= stop; d += 24.0f) {
    Vector3f p;
    map.route.evaluate(p, d, nullptr);
    travelled.push_back(p);
    if (std::fabs(p.x) < 390.0f && std::fabs(p.y) < 230.0f) {
      EXPECT_TRUE(route.near(p.x, p.y, 10.0f)) << "at " << d;
    }
  }
  int checkedAhead = 0;
  for (float d = stop + 48.0f; d <= map.route.totalLength; d += 24.0f) {
    Vector3f p;
    map.route.evaluate(p, d, nullptr);
    const bool bClear =
        std::all_of(travelled.begin(), travelled.end(), [&](const Vector3f& q) { return (p - q).length() > 40.0f; });
    if (!bClear || std::fabs(p.x) > 390.0f || std::fabs(p.y) > 230.0f) continue;
    ++checkedAhead;
    EXPECT_FALSE(route.near(p.x, p.y, 4.0f)) << "the trail runs on at " << d;
  }
  EXPECT_GT(checkedAhead, 10);

  // The two pieces stand on the two lowest narrator lines, the first one on top, centred.
  const Ink words = differences(full, withoutText);
  ASSERT_FALSE(words.points.empty());
  const int y1 = 30 - 240, y2 = y1 + font->fontHeight + 2;
  EXPECT_GE(words.bottom, y1 - 2);
  EXPECT_LE(words.top, y2 + font->fontHeight + 1) << "nothing on the third line";
  const Ink lower = differences(full, withoutText, y1 - 2, y2 - 1);
  const Ink upper = differences(full, withoutText, y2, y2 + font->fontHeight + 1);
  ASSERT_FALSE(lower.points.empty());
  ASSERT_FALSE(upper.points.empty());
  EXPECT_LT(upper.right - upper.left, (lower.right - lower.left) / 2) << "the short first piece on top";
  EXPECT_NEAR(0, (upper.left + upper.right) / 2, 3);
  EXPECT_NEAR(0, (lower.left + lower.right) / 2, 3);
}

}  // namespace
