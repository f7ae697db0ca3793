// The debug font on the real OpenGL device and window, frames read back. Needs an X display:
// tests/e2e/fonts.sh runs these on a virtual X server with Mesa's software renderer; without DISPLAY
// they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "render/FontCache.h"
#include "render/FontCacheEntry.h"
#include "render/FontGDI.h"
#include "render/FontQuad.h"
#include "render/FontQuadCanvas.h"
#include "render/MultiLineLabel.h"
#include "render/Quad.h"
#include "render/TextAlignFlags.h"
#include "render/TextBlock.h"
#include "render/TextLabel.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafMode.h"
#include "support/GlyphPages.h"
#include "support/InkBox.h"
#include "support/ReplicationWorld.h"

using namespace platform;

namespace {

constexpr D3DCOLOR BLACK = 0xff000000u;

// A 1252 bitmap font of DejaVu Sans glyphs at the pixel height, with the language row it reads its
// code page from; the cache (made by the test) is emptied and the row taken away at the end.
struct DejaVuFont {
  explicit DejaVuFont(int pixelHeight) : page(renderDejaVuPage("1252", 0x20, pixelHeight)) {
    // In place of the engine's own table, which comes back for the shut-down.
    engineTable = std::exchange(xaf->pLanguage, &texts);
    font.addSourceTexture(page.texture.get(), 0x20);
  }
  ~DejaVuFont() {
    if (font.pFontCache) font.pFontCache->purge();
    xaf->pLanguage = engineTable;
  }
  FontTexts texts{u"1252", true};
  TextTable* engineTable = nullptr;
  RenderedPage page;
  FontQuad font;
};

class FontGlTest : public GlEngineTest {
 protected:
  FontGlTest() : GlEngineTest(u"font-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    font = static_cast<FontGDI*>(engine->pDebugFont);
    ASSERT_NE(nullptr, font);
  }

  void TearDown() override {
    // The cache's textures belong to this test's device.
    if (font) font->pFontCache->purge();
    GlEngineTest::TearDown();
  }

  // One frame: cleared to black, the text drawn in white with its cell's top-left at (x, y).
  PixelImage drawFrame(const UString& text, float x, float y) {
    return drawFrame([&] { font->drawTextAt(x, y, 0.0f, UColor(0xffffffffu), 0, text); });
  }
  // One frame: cleared to black, then drawn by the function on the logical screen.
  PixelImage drawFrame(const std::function<void()>& draw) {
    beginLogicalFrame(BLACK, true);
    draw();
    return finishFrame();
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

// A 1252 font of DejaVu Sans glyphs: "Hello, café" from the cache reads back as it does glyph by
// glyph, and its é is the e with the acute accent above it.
TEST_F(FontGlTest, BitmapFontTextFromTheCacheMatchesTheGlyphs) {
  DejaVuFont dejaVu(14);
  FontQuad& bitmapFont = dejaVu.font;
  const RenderedPage& page = dejaVu.page;
  bitmapFont.fontUppercaseLineRaw = page.uppercaseLine;
  bitmapFont.fontLowercaseLineRaw = page.lowercaseLine;
  bitmapFont.setupCompositeChars();
  bitmapFont.finishSetup();
  bitmapFont.createFontCache();

  const auto frameOf = [&](const UString& text, std::int32_t flags) {
    return drawFrame([&] { bitmapFont.drawTextAt(-120.0f, 40.0f, 0.0f, UColor(0xffffffffu), flags, text); });
  };
  const auto isInk = [](std::uint32_t pixel) { return static_cast<long>((pixel & 0xff) > 0x40); };
  const UString text = u"Hello, caf\u00e9";
  const PixelImage glyphs = frameOf(text, TEXT_NOCACHE);
  const PixelImage cached = frameOf(text, 0);
  ASSERT_NE(nullptr, bitmapFont.pFontCache->findText(text));
  const InkBox glyphInk = findInk(glyphs.data().data(), glyphs.getWidth(), glyphs.getHeight(), isInk);
  const InkBox cachedInk = findInk(cached.data().data(), cached.getWidth(), cached.getHeight(), isInk);
  ASSERT_GT(glyphInk.count, 100);
  EXPECT_EQ(glyphInk.left, cachedInk.left);
  EXPECT_EQ(glyphInk.right, cachedInk.right);
  EXPECT_EQ(glyphInk.top, cachedInk.top);
  EXPECT_EQ(glyphInk.bottom, cachedInk.bottom);
  long differing = 0;
  for (std::size_t i = 0; i < glyphs.data().size(); ++i)
    differing += isInk(glyphs.data()[i]) != isInk(cached.data()[i]);
  EXPECT_EQ(0, differing);

  // é is the e's ink and the accent's, wholly above the e.
  const PixelImage e = frameOf(u"e", TEXT_NOCACHE);
  const PixelImage acute = frameOf(u"\u00e9", TEXT_NOCACHE);
  const InkBox eInk = findInk(e.data().data(), e.getWidth(), e.getHeight(), isInk);
  const InkBox acuteInk = findInk(acute.data().data(), acute.getWidth(), acute.getHeight(), isInk);
  ASSERT_FALSE(eInk.empty());
  EXPECT_LT(acuteInk.top, eInk.top - 1);
  EXPECT_EQ(eInk.bottom, acuteInk.bottom);
  EXPECT_GE(acuteInk.left, eInk.left - 1);
  EXPECT_LE(acuteInk.right, eInk.right + 1);
  long accentRows = 0, eRows = 0;
  for (int y = 0; y < acute.getHeight(); ++y)
    for (int x = 0; x < acute.getWidth(); ++x) {
      const bool ink = isInk(acute.row(y)[x]);
      if (y < eInk.top)
        accentRows += ink;
      else
        eRows += ink != isInk(e.row(y)[x]);
    }
  EXPECT_GT(accentRows, 3);
  EXPECT_EQ(0, eRows);
}

TEST_F(FontGlTest, AMultiLineLabelWrapsIntoLinesWithTheirRunsInTheirColours) {
  DejaVuFont dejaVu(14);
  FontQuad& bitmapFont = dejaVu.font;
  bitmapFont.createFontCache();

  // A red run, then default (white) words that wrap onto the lines below.
  const UString text = u"\x1E{ff0000}Red words\x1E{000001} plain text that wraps";
  const float maxWidth = static_cast<float>(bitmapFont.measureMarkedRaw(u"Red words").width + 2);
  TextLabel prototype(Vector3f(-200.0f, 100.0f, 0.0f), text, &bitmapFont, UColor(0xffffffffu));
  prototype.flags = TEXT_TOP | TEXT_LEFT;
  prototype.bShadow = false;
  MultiLineLabel label(prototype, static_cast<std::int32_t>(maxWidth));
  const TextBlock block(bitmapFont, maxWidth, -1.0f, text);
  const std::size_t lineCount = block.getLines().size();
  ASSERT_GE(lineCount, 3u);
  EXPECT_EQ(block.height, label.height);

  const PixelImage frame = drawFrame([&] { label.render(); });
  const Rect& viewport = graphics->viewport;
  const float scaleY = static_cast<float>(viewport.height()) / 480.0f;
  const int fontHeight = bitmapFont.fontHeight;
  // Line i lies between the rows of its top and the next line's top.
  const auto lineOfRow = [&](int row) {
    return static_cast<int>(std::floor((static_cast<float>(row - viewport.top) / scaleY - (240.0f - 100.0f)) /
                                       static_cast<float>(fontHeight)));
  };
  const auto channel = [](std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xff; };
  const auto isRed = [&](std::uint32_t p) {
    return static_cast<long>(channel(p, 16) > 0x80 && channel(p, 8) < 0x30 && channel(p, 0) < 0x30);
  };
  const auto isWhite = [&](std::uint32_t p) {
    return static_cast<long>(channel(p, 16) > 0x80 && channel(p, 8) > 0x80 && channel(p, 0) > 0x80);
  };
  std::vector<long> redByLine(lineCount + 2, 0), whiteByLine(lineCount + 2, 0);
  long outside = 0;
  for (int y = 0; y < frame.getHeight(); ++y)
    for (int x = 0; x < frame.getWidth(); ++x) {
      const std::uint32_t p = frame.row(y)[x];
      if (!isRed(p) && !isWhite(p)) continue;
      const int line = lineOfRow(y);
      if (line < 0 || line >= static_cast<int>(lineCount)) {
        ++outside;
        continue;
      }
      redByLine[std::size_t(line)] += isRed(p);
      whiteByLine[std::size_t(line)] += isWhite(p);
    }
  EXPECT_EQ(0, outside);
  // The red run fills the first line alone; every later line is in the default colour.
  EXPECT_GT(redByLine[0], 50);
  EXPECT_EQ(0, whiteByLine[0]);
  for (std::size_t i = 1; i < lineCount; ++i) {
    EXPECT_EQ(0, redByLine[i]) << i;
    EXPECT_GT(whiteByLine[i], 20) << i;
  }
}

// The network statistics overlay of a server and its client over the in-memory link, written with
// a bitmap font: nothing without bit 0x200; with it, each role's text column and its yellow graphs
// land right of its position, and nothing left of the server's column.
TEST_F(FontGlTest, TheNetworkOverlayOfTwoRolesDrawsTheirColumnsAndGraphsWithBit0x200) {
  DejaVuFont dejaVu(10);
  dejaVu.font.createFontCache();
  FontQuadCanvas canvas(dejaVu.font);

  reptest::Session session;
  Client& client = session.addClient(u"Guest");
  ASSERT_TRUE(session.connectAll());
  // Five seconds of traffic: the graphs have points, the newest closed one well inside each graph.
  session.settle(300);
  session.network.setDebugLevelSource([] { return xaf->debugLevel; });
  const auto drawOverlays = [&] {
    return drawFrame([&] {
      session.server->dumpStatistics(-390.0f, 230.0f, 0.0f, canvas);
      client.dumpStatistics(-40.0f, 230.0f, 0.0f, canvas);
    });
  };

  engine->debugLevel = 0x1ff;
  const PixelImage hidden = drawOverlays();
  EXPECT_TRUE(findInk(hidden.data().data(), hidden.getWidth(), hidden.getHeight(), [](std::uint32_t pixel) {
                return static_cast<long>((pixel & 0xffffff) != 0);
              }).empty());

  engine->debugLevel = 0x200;
  const PixelImage frame = drawOverlays();
  const Rect& viewport = graphics->viewport;
  const float scaleX = static_cast<float>(viewport.width()) / 800.0f;
  const auto column = [&](float x) { return viewport.left + static_cast<int>(std::floor((x + 400.0f) * scaleX)); };
  const auto channel = [](std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xff; };
  const auto count = [&](int left, int right, auto isInk) {
    long n = 0;
    for (int y = viewport.top; y < viewport.bottom; ++y)
      for (int x = std::max(left, viewport.left); x < std::min(right, viewport.right); ++x) n += isInk(frame.row(y)[x]);
    return n;
  };
  const auto isWhite = [&](std::uint32_t p) { return channel(p, 0) > 0x80 && channel(p, 8) > 0x80; };
  const auto isYellow = [&](std::uint32_t p) {
    return channel(p, 16) > 0x80 && channel(p, 8) > 0x80 && channel(p, 0) < 0x40;
  };
  const auto isAnyInk = [](std::uint32_t p) { return (p & 0xffffff) != 0; };
  EXPECT_EQ(0, count(viewport.left, column(-242.0f), isAnyInk)) << "nothing left of the server's column";
  // The server's column from -240, the client's from 110; each has its texts and its graphs.
  EXPECT_GT(count(column(-240.0f), column(-100.0f), isWhite), 500);
  EXPECT_GT(count(column(-240.0f), column(50.0f), isYellow), 200);
  EXPECT_GT(count(column(110.0f), column(250.0f), isWhite), 500);
  EXPECT_GT(count(column(110.0f), column(400.0f), isYellow), 200);
}

}  // namespace
