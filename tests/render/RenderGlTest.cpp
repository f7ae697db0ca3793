// Textures, quads, renderables and contexts on the real OpenGL device and window, frames read
// back. Needs an X display: tests/e2e/render.sh runs these on a virtual X server with Mesa's software
// renderer (a 1280 × 1024 screen, so full screen is letterboxed); without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/FileManager.h"
#include "core/LocalRandom.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "render/Camera.h"
#include "render/Context.h"
#include "render/ExplosionBurst.h"
#include "render/NinePatchFrame.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/SegmentedQuad.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafMode.h"
#include "runtime/XafTimer.h"
#include "support/FileTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/InkBox.h"
#include "support/RenderTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace platform;

namespace {

constexpr D3DCOLOR BLUE = 0xff0000ffu;
constexpr D3DCOLOR GREEN = 0xff00ff00u;

bool near(D3DCOLOR a, D3DCOLOR b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) return false;
  return true;
}

class RenderGlTest : public GlEngineTest {
 protected:
  RenderGlTest() : GlEngineTest(u"render-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    engine->pFileManager->bUseWad = false;
  }

  // A 64 × 32 sheet: skin 0 is a checkerboard of 8-pixel blocks, opaque white and transparent red;
  // skin 1 is opaque grey.
  UString writeSheet() {
    std::vector<std::uint32_t> pixels(64 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x)
        pixels[y * 64 + x] = x >= 32 ? 0xff808080u : ((x / 8 + y / 8) % 2 == 0 ? 0xffffffffu : 0x00ff0000u);
    testsupport::writeFile(folder.path() / "sheet.tga", imagetest::makeTga(64, 32, pixels));
    testsupport::writeFile(
        folder.path() / "sheet.tga.ini",
        "[Skin 0]\nleft=0\ntop=0\nwidth=32\nheight=32\n[Skin 1]\nleft=32\ntop=0\nwidth=32\nheight=32\n");
    return folder / "sheet.tga";
  }

  // A one-skin image of w × h pixels coloured by pixel(x, y), with its skin definition.
  template <typename PixelFunction>
  UString writeImage(const char* name, int w, int h, PixelFunction pixel) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[y * w + x] = pixel(x, y);
    const std::string file = std::string(name) + ".tga";
    testsupport::writeFile(folder.path() / file, imagetest::makeTga(w, h, pixels));
    testsupport::writeFile(folder.path() / (file + ".ini"), "[Skin 0]\nleft=0\ntop=0\nwidth=" + std::to_string(w) +
                                                                "\nheight=" + std::to_string(h) + "\n");
    return folder / file;
  }

  // One frame: cleared to blue, each skin drawn at its centre (logical units, y up) with its tint.
  PixelImage drawFrame(const std::vector<std::tuple<Skin*, float, float, UColor>>& drawn) {
    beginLogicalFrame(BLUE);
    for (const auto& [skin, x, y, tint] : drawn) {
      setWorldOffset(x - skin->origin.x, y - skin->origin.y);
      skin->draw(tint);
    }
    return finishFrame();
  }

  // A renderable showing a skin at a point, owned by the context.
  static Renderable* addSprite(Context& context, Skin* skin, float x, float y, UColor color) {
    auto* sprite = new Renderable;
    sprite->color = color;
    sprite->setSkin(skin);
    sprite->setPosition(x, y, 0.0f);
    context.addChild(sprite);
    return sprite;
  }

  // The frame pixel at a point of the logical screen.
  D3DCOLOR at(const PixelImage& frame, float x, float y) const {
    const Rect& viewport = graphics->viewport;
    const float scaleX = static_cast<float>(viewport.width()) / 800.0f;
    const float scaleY = static_cast<float>(viewport.height()) / 480.0f;
    const int px = viewport.left + static_cast<int>((x + 400.0f) * scaleX);
    const int py = viewport.top + static_cast<int>((240.0f - y) * scaleY);
    return frame.at(px, py) | 0xff000000u;
  }

  // The checkerboard skin centred at (cx, cy) and tinted green: white blocks show green, the
  // transparent ones are discarded by the alpha test and leave the blue background.
  void expectCheckerboard(const PixelImage& frame, float cx, float cy) {
    for (int by = 0; by < 4; ++by)
      for (int bx = 0; bx < 4; ++bx) {
        const float x = cx - 16.0f + 8.0f * bx + 4.0f, y = cy + 16.0f - 8.0f * by - 4.0f;
        EXPECT_EQ((bx + by) % 2 == 0 ? GREEN : BLUE, at(frame, x, y)) << "block " << bx << ", " << by;
      }
    EXPECT_EQ(BLUE, at(frame, cx - 20.0f, cy));
    EXPECT_EQ(BLUE, at(frame, cx + 20.0f, cy));
    EXPECT_EQ(BLUE, at(frame, cx, cy + 20.0f));
  }

  testsupport::TempFolder folder;
};

TEST_F(RenderGlTest, TintedAlphaTestedQuadFromATgaSheetLandsOnItsPixels) {
  Texture sheet(0, writeSheet());
  Skin* checker = sheet.skins[0].get();
  Skin* grey = sheet.skins[1].get();
  ASSERT_EQ(800, graphics->viewport.width());
  const PixelImage frame =
      drawFrame({{checker, -100.0f, 40.0f, UColor(GREEN)}, {grey, 100.0f, 0.0f, UColor(0x80ffffffu)}});
  expectCheckerboard(frame, -100.0f, 40.0f);
  // Half the grey over the blue background: blended per draw.
  EXPECT_TRUE(near(0xff4040bfu, at(frame, 100.0f, 0.0f), 3)) << std::hex << at(frame, 100.0f, 0.0f);
}

TEST_F(RenderGlTest, TextureSurvivesAForcedPresentationChange) {
  Texture sheet(0, writeSheet());
  Skin* checker = sheet.skins[0].get();
  expectCheckerboard(drawFrame({{checker, 50.0f, -60.0f, UColor(GREEN)}}), 50.0f, -60.0f);
  ASSERT_NE(nullptr, sheet.dxTexture);

  // The options ask for another window size: the engine freezes (textures are released), the
  // presentation is rebuilt with a device reset, and the engine runs again.
  graphics->changePresentationParameters(1000, 600, false, true, true, false);
  xaf->changeXAFmode(MODE_PAUSED);
  xaf->changeXAFmode(MODE_FROZEN);
  EXPECT_EQ(nullptr, sheet.dxTexture);
  ASSERT_TRUE(graphics->restorePresentation(true));
  xaf->changeXAFmode(MODE_OK);
  ASSERT_EQ(1000, graphics->viewport.width());

  // The next draw reloads the texture from its file, at the new scale.
  expectCheckerboard(drawFrame({{checker, 50.0f, -60.0f, UColor(GREEN)}}), 50.0f, -60.0f);
  EXPECT_NE(nullptr, sheet.dxTexture);
}

TEST_F(RenderGlTest, AContextWithAClearColourAndACameraDrawsSpritesThatMoveWithTheCamera) {
  Texture sheet(0, writeSheet());
  Context context;
  context.clearColor = UColor(BLUE);
  addSprite(context, sheet.skins[0].get(), -100.0f, 40.0f, UColor(GREEN));
  expectCheckerboard(drawContext(context), -100.0f, 40.0f);

  // The camera moves right and up: the sprite moves left and down on the screen.
  context.pCamera->position = Vector3f(50.0f, 30.0f, -400.0f);
  context.pCamera->target = Vector3f(50.0f, 30.0f, 0.0f);
  expectCheckerboard(drawContext(context), -150.0f, 10.0f);
}

TEST_F(RenderGlTest, ARotatedSpriteCoversItsTurnedCorners) {
  Texture sheet(0, writeSheet());
  Context context;
  context.clearColor = UColor(BLUE);
  Renderable* grey = addSprite(context, sheet.skins[1].get(), 100.0f, 0.0f, UColor(0xffffffffu));
  grey->rotation.z = 3.14159265f / 4;
  grey->updateXform();
  const PixelImage frame = drawContext(context);
  // Turned by 45 degrees, the 32-unit square reaches about 22.6 units along the axes and no longer
  // covers its own corners.
  for (const auto& [dx, dy] : {std::pair{20.0f, 0.0f}, {-20.0f, 0.0f}, {0.0f, 20.0f}, {0.0f, -20.0f}, {0.0f, 0.0f}})
    EXPECT_EQ(0xff808080u, at(frame, 100.0f + dx, dy)) << dx << ", " << dy;
  for (const auto& [dx, dy] : {std::pair{14.0f, 14.0f}, {-14.0f, 14.0f}, {14.0f, -14.0f}, {-14.0f, -14.0f}})
    EXPECT_EQ(BLUE, at(frame, 100.0f + dx, dy)) << dx << ", " << dy;
}

TEST_F(RenderGlTest, AContextsClearStaysInsideALetterboxedViewport) {
  engine->pConfig->setBool(u"XafGraphics", u"bFullScreen", true);
  startGraphics();
  const XafGraphics& g = *graphics;
  ASSERT_TRUE(g.bFullScreen);
  ASSERT_GT(g.viewport.top, 0) << "the virtual screen's aspect should differ from the logical screen's";
  Texture sheet(0, writeSheet());
  Context context;
  context.clearColor = UColor(BLUE);
  addSprite(context, sheet.skins[0].get(), 60.0f, -80.0f, UColor(GREEN));
  const PixelImage frame = drawContext(context);
  const int midX = (g.viewport.left + g.viewport.right) / 2;
  for (int y = 0; y < frame.getHeight(); ++y) {
    const bool bInside = y >= g.viewport.top && y < g.viewport.bottom;
    ASSERT_EQ(bInside ? BLUE : 0xff000000u, frame.at(midX, y) | 0xff000000u) << "row " << y;
  }
  // Scaled up with the viewport, the sprite keeps its place on the logical screen.
  expectCheckerboard(frame, 60.0f, -80.0f);
}

TEST_F(RenderGlTest, APixelSnappedCameraShowsAOneTexelCheckerboardUnblurredUnderBilinearFiltering) {
  ASSERT_TRUE(graphics->bBilinearFilter);
  ASSERT_EQ(800, graphics->viewport.width());
  constexpr int SIDE = 32;
  std::vector<std::uint32_t> pixels(SIDE * SIDE);
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) pixels[y * SIDE + x] = (x + y) % 2 == 0 ? 0xffffffffu : 0xff000000u;
  testsupport::writeFile(folder.path() / "fine.tga", imagetest::makeTga(SIDE, SIDE, pixels));
  testsupport::writeFile(folder.path() / "fine.tga.ini", "[Skin 0]\nleft=0\ntop=0\nwidth=32\nheight=32\n");
  Texture sheet(Texture::TEXTURE_NODITHER, folder / "fine.tga");
  Context context;
  context.clearColor = UColor(BLUE);
  addSprite(context, sheet.skins[0].get(), 0.0f, 0.0f, UColor(0xffffffffu));
  // The camera stands between whole units; snapped, it looks from whole ones.
  context.pCamera->position = Vector3f(0.6f, 0.3f, -400.0f);
  context.pCamera->target = Vector3f(0.6f, 0.3f, 0.0f);

  // The sprite covers the columns 384 to 415 and the rows 224 to 255 of the 800 × 480 window.
  auto blurred = [](const PixelImage& frame) {
    int count = 0;
    for (int y = 224; y < 256; ++y)
      for (int x = 384; x < 416; ++x) {
        const D3DCOLOR expected = (x - 384 + y - 224) % 2 == 0 ? 0xffffffffu : 0xff000000u;
        count += !near(expected, frame.at(x, y) | 0xff000000u, 4);
      }
    return count;
  };
  const PixelImage snapped = drawContext(context);
  EXPECT_EQ(0, blurred(snapped));
  EXPECT_EQ(BLUE, snapped.at(383, 240) | 0xff000000u);
  EXPECT_EQ(BLUE, snapped.at(416, 240) | 0xff000000u);
  EXPECT_EQ(BLUE, snapped.at(400, 223) | 0xff000000u);
  EXPECT_EQ(BLUE, snapped.at(400, 256) | 0xff000000u);

  // Without the snap the texels fall between pixels and the filter mixes them.
  context.pCamera->bPixelSnap = false;
  EXPECT_GT(blurred(drawContext(context)), 100);
}

TEST_F(RenderGlTest, ARingDrawnThroughARenderableLeavesItsHoleEmpty) {
  // Strips are as wide as the texture, so u runs across the whole band.
  Texture band(0, writeImage("band", 256, 8, [](int, int) { return 0xff808080u; }));
  SegmentedQuad ring;
  ring.segmentCount = 48;
  ring.vertexBuffer.resize(2 * 48 + 2);
  ring.setSkinRing(static_cast<Quad*>(band.skins[0].get()), 3);
  ring.layoutRing(40, 80);
  Context context;
  context.clearColor = UColor(BLUE);
  addSprite(context, &ring, 100.0f, 20.0f, UColor(0xffffffffu));
  const PixelImage frame = drawContext(context);
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 12 + 0.1f;
    const float c = std::cos(a), s = std::sin(a);
    SCOPED_TRACE(testing::Message() << "angle " << a);
    EXPECT_EQ(0xff808080u, at(frame, 100.0f + 60 * c, 20.0f + 60 * s));  // the band
    EXPECT_EQ(BLUE, at(frame, 100.0f + 30 * c, 20.0f + 30 * s));         // the hole
    EXPECT_EQ(BLUE, at(frame, 100.0f + 90 * c, 20.0f + 90 * s));         // outside
  }
  EXPECT_EQ(BLUE, at(frame, 100.0f, 20.0f));
}

TEST_F(RenderGlTest, ANinePatchPanelStretchedToTwiceItsSizeKeepsItsBorderPixels) {
  // 32 × 32: 8-pixel borders, green in the corners and red along the edges, around a grey middle.
  constexpr D3DCOLOR RED = 0xffff0000u, GREY = 0xff808080u;
  auto inBorder = [](int p) { return p < 8 || p >= 24; };
  Texture panel(0, writeImage("panel", 32, 32, [&](int x, int y) {
                  return inBorder(x) && inBorder(y) ? GREEN : inBorder(x) || inBorder(y) ? RED : GREY;
                }));
  NinePatchFrame frame(static_cast<Quad*>(panel.skins[0].get()));
  frame.setBorders(8, 8, 8, 8);
  frame.setSize(64, 64);
  Context context;
  context.clearColor = UColor(BLUE);
  addSprite(context, &frame, -100.0f, 40.0f, UColor(0xffffffffu));
  const PixelImage image = drawContext(context);
  // 4 units inside an edge lies in the border; 12 units inside lies in the stretched middle (a
  // plain stretch would double the border and show red or green there).
  const float offsets[] = {-28, -20, 0, 20, 28};
  auto border = [](float offset) { return std::fabs(offset) > 24; };
  for (float dx : offsets)
    for (float dy : offsets) {
      const D3DCOLOR expected = border(dx) && border(dy) ? GREEN : border(dx) || border(dy) ? RED : GREY;
      EXPECT_EQ(expected, at(image, -100.0f + dx, 40.0f + dy)) << dx << ", " << dy;
    }
  EXPECT_EQ(BLUE, at(image, -100.0f - 36, 40.0f));
  EXPECT_EQ(BLUE, at(image, -100.0f, 40.0f + 36));
}

TEST_F(RenderGlTest, AnExplosionBurstShowsInkAroundItsCentreWhileItLivesAndNoneAfterItsLongestLife) {
  // Four 16 × 16 frames of opaque white, tinted orange by the burst.
  testsupport::writeFile(folder.path() / "explosion.tga",
                         imagetest::makeTga(64, 16, std::vector<std::uint32_t>(64 * 16, 0xffffffffu)));
  std::string skins;
  for (int i = 0; i < 4; ++i)
    skins += "[Skin " + std::to_string(i) + "]\nleft=" + std::to_string(16 * i) + "\ntop=0\nwidth=16\nheight=16\n";
  testsupport::writeFile(folder.path() / "explosion.tga.ini", skins);
  Texture frames(0, folder / "explosion.tga");
  registerTextureAs(*engine->pResourceManager, frames, u"explosion");

  Context context;
  context.clearColor = UColor(BLUE);
  localRandomSeed() = 1;
  // A full circle of 12 sprites of scale 1 to 1.5 flying 20 to 60 units from (100, -50); rates of
  // 2 to 4, so the longest life is half a second.
  constexpr float CX = 100.0f, CY = -50.0f, REACH = 60.0f + 12.0f * 1.5f;
  context.addChild(
      new ExplosionBurst(12, CX, CY, 0.0f, 20.0f, 60.0f, 0.0f, 6.2831855f, 1.0f, 1.5f, UColor(0xffff8000u), 2.0, 4.0));
  engine->timer->previousFrameStart = 0.0;
  engine->timer->frameStart = 0.05;
  auto ink = [](const PixelImage& frame) {
    return findInk(frame.data().data(), frame.getWidth(), frame.getHeight(),
                   [](std::uint32_t pixel) { return (pixel | 0xff000000u) != BLUE ? 1L : 0L; });
  };
  // The centre on the 800 × 480 window: one unit is one pixel, y down.
  const int cx = 400 + static_cast<int>(CX), cy = 240 - static_cast<int>(CY);
  for (int frame = 1; frame <= 11; ++frame) {
    SCOPED_TRACE(frame);
    const InkBox box = ink(drawContext(context));
    if (frame <= 4) {
      // Alive: ink on every side of the centre and within the sprites' reach.
      ASSERT_FALSE(box.empty());
      EXPECT_LT(box.left, cx);
      EXPECT_GT(box.right, cx);
      EXPECT_LT(box.top, cy);
      EXPECT_GT(box.bottom, cy);
      EXPECT_GE(box.left, cx - REACH);
      EXPECT_LE(box.right, cx + REACH);
      EXPECT_GE(box.top, cy - REACH);
      EXPECT_LE(box.bottom, cy + REACH);
    }
    if (frame == 11) {
      EXPECT_TRUE(box.empty()) << box.count << " pixels of ink after the longest life";
      EXPECT_EQ(nullptr, context.firstChild) << "the burst has removed itself";
    }
  }
}

}  // namespace
