#pragma once
// The display fixture of the GL test suites: the engine on a fake clock with its graphics service
// on the suite's real window (800 × 480, one unit one pixel), TGA sheets written to a temporary
// folder, and frames of skins or of whole contexts read back with the pixel at a logical point.
// Needs an X display: without DISPLAY every test skips; the e2e scripts run the suites under
// xvfb-run with Mesa's software renderer.

#include <gtest/gtest.h>

#include "../support/DisplayWindow.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../core/FileTestSupport.h"
#include "ImageTestSupport.h"
#include "core/MemoryIniFile.h"
#include "core/PixelImage.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "render/Context.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace rendergltest {

using namespace platform;

constexpr D3DCOLOR BLUE = 0xff0000ffu;
constexpr D3DCOLOR GREEN = 0xff00ff00u;

inline bool near(D3DCOLOR a, D3DCOLOR b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) return false;
  return true;
}

class RenderGlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { window = openSuiteWindow("RenderGlTest", &setUpError); }

  static void TearDownTestSuite() { closeSuiteWindow(window); }

  void SetUp() override {
    if (!hasDisplay()) GTEST_SKIP() << "no X display; the e2e scripts run this under xvfb-run";
    ASSERT_NE(nullptr, window) << setUpError;
    std::remove(toUtf8(getUserConfigPath()).c_str());
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
    engine->pFileManager->bUseWad = false;
    // A window of the logical screen's own size: one unit is one pixel.
    engine->pConfig->setBool(u"XafGraphics", u"bFullScreen", false);
    engine->pConfig->setInt(u"XafGraphics", u"videoModeWidth", 800);
    engine->pConfig->setInt(u"XafGraphics", u"videoModeHeight", 480);
    startGraphics();
  }

  // The graphics service on the window as the user configuration describes it.
  void startGraphics() {
    engine->pXafGraphics = nullptr;
    graphics.reset();
    XafGraphicsSetup setup;
    setup.config = engine->pConfig;
    setup.window = window;
    setup.requestReset = [] {};
    graphics = std::make_unique<XafGraphics>(setup);
    engine->pXafGraphics = graphics.get();
  }

  void TearDown() override {
    if (engine) engine->pXafGraphics = nullptr;
    graphics.reset();
    engine.reset();
    std::remove(toUtf8(staticPath).c_str());
  }

  // A 64 × 32 sheet: skin 0 is a checkerboard of 8-pixel blocks, opaque white and transparent red;
  // skin 1 is opaque grey.
  UString writeSheet() {
    std::vector<std::uint32_t> pixels(64 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x)
        pixels[y * 64 + x] = x >= 32 ? 0xff808080u : ((x / 8 + y / 8) % 2 == 0 ? 0xffffffffu : 0x00ff0000u);
    testsupport::writeFile(folder.path() / "sheet.tga", imagetest::makeTga(64, 32, pixels));
    testsupport::writeFile(folder.path() / "sheet.tga.ini",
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
    testsupport::writeFile(folder.path() / (file + ".ini"),
                           "[Skin 0]\nleft=0\ntop=0\nwidth=" + std::to_string(w) + "\nheight=" + std::to_string(h) + "\n");
    return folder / file;
  }

  // One frame: cleared to blue, each skin drawn at its centre (logical units, y up) with its tint.
  PixelImage drawFrame(const std::vector<std::tuple<Skin*, float, float, UColor>>& drawn) {
    XafGraphics& g = *graphics;
    EXPECT_EQ(D3D_OK, g.testCooperativeLevel());
    g.beginFrame();
    g.dxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
    // The logical screen, 800 × 480 units with y up, over the viewport.
    D3DMATRIX projection{};
    projection.m[0][0] = 2.0f / 800.0f;
    projection.m[1][1] = 2.0f / 480.0f;
    projection.m[2][2] = 1.0f;
    projection.m[3][3] = 1.0f;
    g.dxDevice->SetTransform(D3DTS_PROJECTION, &projection);
    for (const auto& [skin, x, y, tint] : drawn) {
      D3DMATRIX world{};
      for (int i = 0; i < 4; ++i) world.m[i][i] = 1.0f;
      world.m[3][0] = x - skin->origin.x;
      world.m[3][1] = y - skin->origin.y;
      g.dxDevice->SetTransform(D3DTS_WORLD, &world);
      skin->draw(tint);
    }
    g.endFrame();
    std::optional<PixelImage> frame = g.captureBackBuffer();
    g.flip();
    EXPECT_TRUE(frame.has_value());
    return frame ? *frame : PixelImage();
  }

  // One frame of a context: its camera placed, then the context drawn as the engine turn does.
  PixelImage drawContext(Context& context) {
    XafGraphics& g = *graphics;
    EXPECT_EQ(D3D_OK, g.testCooperativeLevel());
    context.tick(0.0, 0.0);
    g.beginFrame();
    context.render();
    g.endFrame();
    std::optional<PixelImage> frame = g.captureBackBuffer();
    g.flip();
    EXPECT_TRUE(frame.has_value());
    return frame ? *frame : PixelImage();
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

  static inline Window* window = nullptr;
  static inline std::string setUpError;
  testsupport::TempFolder folder;
  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"render-gl.cfg.static";
  std::unique_ptr<Xaf> engine;
  std::unique_ptr<XafGraphics> graphics;
};

}  // namespace rendergltest

using rendergltest::RenderGlTest;
