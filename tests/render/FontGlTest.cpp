// The debug font on the real OpenGL device and window, frames read back. Needs an X display:
// tests/e2e/fonts.sh runs these under xvfb-run with Mesa's software renderer; without DISPLAY
// they are skipped.

#include <gtest/gtest.h>

#include "../support/DisplayWindow.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "../support/InkBox.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "render/FontCache.h"
#include "render/FontCacheEntry.h"
#include "render/FontGDI.h"
#include "render/Quad.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafMode.h"

using namespace platform;

namespace {

constexpr D3DCOLOR BLACK = 0xff000000u;

class FontGlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { window = openSuiteWindow("FontGlTest", &setUpError); }

  static void TearDownTestSuite() { closeSuiteWindow(window); }

  void SetUp() override {
    if (!hasDisplay()) GTEST_SKIP() << "no X display; tests/e2e/fonts.sh runs this under xvfb-run";
    ASSERT_NE(nullptr, window) << setUpError;
    std::remove(toUtf8(getUserConfigPath()).c_str());
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
    // A window of the logical screen's own size: one unit is one pixel.
    engine->pConfig->setBool(u"XafGraphics", u"bFullScreen", false);
    engine->pConfig->setInt(u"XafGraphics", u"videoModeWidth", 800);
    engine->pConfig->setInt(u"XafGraphics", u"videoModeHeight", 480);
    XafGraphicsSetup setup;
    setup.config = engine->pConfig;
    setup.window = window;
    setup.requestReset = [] {};
    graphics = std::make_unique<XafGraphics>(setup);
    engine->pXafGraphics = graphics.get();
    font = static_cast<FontGDI*>(engine->pDebugFont);
    ASSERT_NE(nullptr, font);
  }

  void TearDown() override {
    // The cache's textures belong to this test's device.
    if (font) font->pFontCache->purge();
    if (engine) engine->pXafGraphics = nullptr;
    graphics.reset();
    engine.reset();
    std::remove(toUtf8(staticPath).c_str());
  }

  // One frame: cleared to black, the text drawn in white with its cell's top-left at (x, y).
  PixelImage drawFrame(const UString& text, float x, float y) {
    XafGraphics& g = *graphics;
    EXPECT_EQ(D3D_OK, g.testCooperativeLevel());
    g.beginFrame();
    g.dxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, BLACK, 1.0f, 0);
    // The logical screen, 800 × 480 units with y up, over the viewport.
    D3DMATRIX projection{};
    projection.m[0][0] = 2.0f / 800.0f;
    projection.m[1][1] = 2.0f / 480.0f;
    projection.m[2][2] = 1.0f;
    projection.m[3][3] = 1.0f;
    g.dxDevice->SetTransform(D3DTS_PROJECTION, &projection);
    // The half-pixel texel alignment a camera puts into its view, so that texels meet pixels.
    D3DMATRIX view{};
    for (int i = 0; i < 4; ++i) view.m[i][i] = 1.0f;
    view.m[3][0] = -g.texelAlignment[0] * 800.0f / static_cast<float>(g.viewport.width());
    view.m[3][1] = -g.texelAlignment[1] * 480.0f / static_cast<float>(g.viewport.height());
    g.dxDevice->SetTransform(D3DTS_VIEW, &view);
    font->drawTextAt(x, y, 0.0f, UColor(0xffffffffu), 0, text);
    g.endFrame();
    std::optional<PixelImage> frame = g.captureBackBuffer();
    g.flip();
    EXPECT_TRUE(frame.has_value());
    return frame ? *frame : PixelImage();
  }

  // The text's box in frame pixels: from (x, y) the measured width widened by both overhangs, the
  // cell's height down.
  InkBox expectedBox(const UString& text, float x, float y) const {
    std::int32_t left = 0, right = 0;
    const FontGDI::RawSize raw = font->measureRaw(text, &left, &right);
    const float width = static_cast<float>(raw.width) + static_cast<float>(left + right) / xaf->hq2x;
    const Rect& viewport = graphics->viewport;
    const float scaleX = static_cast<float>(viewport.width()) / 800.0f;
    const float scaleY = static_cast<float>(viewport.height()) / 480.0f;
    InkBox box;
    box.left = viewport.left + static_cast<int>(std::floor((x + 400.0f) * scaleX));
    box.right = viewport.left + static_cast<int>(std::ceil((x + width + 400.0f) * scaleX));
    box.top = viewport.top + static_cast<int>(std::floor((240.0f - y) * scaleY));
    box.bottom = viewport.top + static_cast<int>(std::ceil((240.0f - y + static_cast<float>(raw.height)) * scaleY));
    return box;
  }

  // Ink inside the box, and none outside it.
  void expectInkInside(const PixelImage& frame, const InkBox& box) {
    const InkBox ink = findInk(frame.data().data(), frame.getWidth(), frame.getHeight(),
                               [](std::uint32_t pixel) { return static_cast<long>((pixel & 0xffffff) != 0); });
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, box.left);
    EXPECT_LE(ink.right, box.right);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.bottom, box.bottom);
    // The text is there, not a stray pixel: ink reaches across most of the box.
    EXPECT_GT(ink.right - ink.left, (box.right - box.left) / 2);
  }

  static inline Window* window = nullptr;
  static inline std::string setUpError;
  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"font-gl.cfg.static";
  std::unique_ptr<Xaf> engine;
  std::unique_ptr<XafGraphics> graphics;
  FontGDI* font = nullptr;
};

TEST_F(FontGlTest, DebugFontTextLandsInsideItsMeasuredBox) {
  const UString text = u"Debug font: Wj|gy 0123456789 W";
  ASSERT_EQ(800, graphics->viewport.width());
  expectInkInside(drawFrame(text, -300.0f, 100.0f), expectedBox(text, -300.0f, 100.0f));
  // A text wider than one cache row is drawn piece after piece.
  const UString wide(70, u'W');
  ASSERT_NE(nullptr, font->getCacheEntry(wide)->pNextPiece);
  expectInkInside(drawFrame(wide, -390.0f, -50.0f), expectedBox(wide, -390.0f, -50.0f));
}

TEST_F(FontGlTest, APresentationChangeRebuildsTheCache) {
  const UString text = u"Rebuilt after a reset: Wj|gy";
  expectInkInside(drawFrame(text, -100.0f, 0.0f), expectedBox(text, -100.0f, 0.0f));
  ASSERT_EQ(1, font->pFontCache->getTextureCount());

  // The options ask for another window size: the engine freezes (the cache is emptied), the
  // presentation is rebuilt with a device reset, and the engine runs again.
  graphics->changePresentationParameters(1000, 600, false, true, true, false);
  xaf->changeXAFmode(MODE_PAUSED);
  xaf->changeXAFmode(MODE_FROZEN);
  EXPECT_EQ(0, font->pFontCache->getTextureCount());
  ASSERT_TRUE(graphics->restorePresentation(true));
  xaf->changeXAFmode(MODE_OK);
  ASSERT_EQ(1000, graphics->viewport.width());

  expectInkInside(drawFrame(text, -100.0f, 0.0f), expectedBox(text, -100.0f, 0.0f));
  EXPECT_EQ(1, font->pFontCache->getTextureCount());
}

}  // namespace
