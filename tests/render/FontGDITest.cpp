/*
 * Checks a font whose glyphs come from the system font layer: the metric lines it derives from
 * height and scale, its text measures, the cache rows it draws texts into and the quads it sends
 * to a recording device. A test takes a font from the fixture, asks it for measures, a cache entry
 * or a drawing, and compares the result with the font layer's own figures or with the recorded
 * draws. Raw sizes are in font pixels before the scale, while drawn positions have the scale
 * applied. The fixture owns the fonts, and they must be gone before their engine stops.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/ErrorManager.h"
#include "platform/SystemFont.h"
#include "render/FontCache.h"
#include "render/FontCacheEntry.h"
#include "render/FontGDI.h"
#include "render/MemoryImageFile.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/TextAlignFlags.h"
#include "render/Texture.h"
#include "support/InkBox.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"

using platform::RecordingGraphicsDevice;
using testing::HasSubstr;

namespace {

class FontGDITest : public RenderTest {
 protected:
  // The fonts are destroyed first, while the engine and device of the base class still stand.
  void TearDown() override {
    fonts.clear();
    RenderTest::TearDown();
  }

  // The vector holds pointers, so a returned reference stays valid when more fonts are added. If
  // the constructor throws, nothing is stored.
  FontGDI& makeFont(std::int32_t height, Vector3f scale, const UString& face) {
    fonts.push_back(std::make_unique<FontGDI>(height, scale, face));
    return *fonts.back();
  }
  FontGDI& debugFont() { return makeFont(12, Vector3f(1, 1, 1), u"Arial"); }

  // Restarts the engine with the given factor. Fonts belong to the engine they were made under, so
  // clear old ones before this call and make new ones after it.
  void useHq2x(int factor) {
    stopEngine();
    startEngine({},
                "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
                "[Graphics]\nditherDepth=15\nhq2x=" +
                    std::to_string(factor) + "\n");
  }

  // The ink a text's cache rows hold, piece by piece, as one image of the rows side by side.
  static std::vector<std::uint32_t> cachedRows(FontCacheEntry* first, int& width, int& height) {
    width = 0;
    height = 0;
    // The first pass only sums the widths and finds the greatest height, because the joined image
    // needs its final width as row stride before a pixel can be copied.
    for (FontCacheEntry* piece = first; piece; piece = piece->pNextPiece) {
      width += piece->pQuad->sourceRect.width();
      height = std::max(height, piece->pQuad->sourceRect.height());
    }
    std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0);
    int x0 = 0;
    for (FontCacheEntry* piece = first; piece; piece = piece->pNextPiece) {
      const Rect& rect = piece->pQuad->sourceRect;
      // The image is the whole cache texture, so the piece's rectangle has to be added to each
      // coordinate.
      MemoryImageFile* image = piece->pQuad->pTexture->getSavedSourceData();
      for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
          pixels[std::size_t(y) * width + x0 + x] =
              image->getPixels()[std::size_t(rect.top + y) * image->width + rect.left + x];
      x0 += rect.width();
    }
    return pixels;
  }

  std::vector<std::unique_ptr<FontGDI>> fonts;
};

// Raw height is the height divided by the y scale: 20 at a scale of 2 gives 10, while 24 with only
// x scaled stays 24. The cache name keeps the unscaled 20, and a cache row is one pixel higher
// than the raw height.
TEST_F(FontGDITest, MetricLinesFollowTheRawHeight) {
  struct Case {
    std::int32_t height;
    Vector3f scale;
    const char16_t* face;
    std::int32_t raw, baseline, upper, lower;
    const char16_t* cacheName;
  };
  const Case cases[] = {
      {12, {1, 1, 1}, u"Arial", 12, 9, 2, 4, u"Arial12px"},
      {24, {0.75f, 1, 1}, u"Impact", 24, 19, 4, 8, u"Impact24px"},
      {20, {1, 2, 1}, u"Arial", 10, 8, 2, 3, u"Arial20px"},
  };
  for (const Case& c : cases) {
    FontGDI& font = makeFont(c.height, c.scale, c.face);
    EXPECT_EQ(c.raw, font.rawHeight);
    EXPECT_EQ(c.baseline, font.fontBaselineRaw);
    EXPECT_EQ(c.upper, font.fontUppercaseLineRaw);
    EXPECT_EQ(c.lower, font.fontLowercaseLineRaw);
    EXPECT_EQ(c.raw, font.hFont->getCellHeight());
    EXPECT_EQ(c.cacheName, font.pFontCache->name);
    EXPECT_EQ(c.raw + 1, font.pFontCache->rowHeight);
  }
}

TEST_F(FontGDITest, CreationLogsItsSizeAndMetricLines) {
  // The capture must exist before the font does. ElementsAre also fixes the number and order of
  // the messages, so an additional log line during creation fails the test.
  LogCapture log;
  debugFont();
  EXPECT_THAT(
      log.texts(),
      testing::ElementsAre("FontGDI::FontGDI(): Creating GDI font (height=12 pixels, raw=12).",
                           "FontGDI::FontGDI(): fontBaselineRaw=9, fontUppercaseLineRaw=2, fontLowercaseLineRaw=4"));
}

TEST_F(FontGDITest, FaceNamesMustFitAFontRequestAndAnUnknownFaceFallsBack) {
  // LF_FACESIZE is 32, so the length must be below 31: 30 characters pass and get the fallback
  // family, 31 end in the fatal error.
  EXPECT_EQ("DejaVu Sans", makeFont(12, Vector3f(1, 1, 1), UString(30, u'x')).hFont->getFamilyName());
  EXPECT_THAT([&] { makeFont(12, Vector3f(1, 1, 1), UString(31, u'x')); },
              testing::ThrowsMessage<FatalError>(HasSubstr("Statement: fontName.length() < LF_FACESIZE - 1")));
}

TEST_F(FontGDITest, MeasuresComeFromTheFontLayer) {
  FontGDI& font = debugFont();
  // In the one-character texts the same glyph supplies both the left and the right overhang.
  for (const UString text : {u"Hello, world", u"j", u"W"}) {
    const platform::TextExtent extent = font.hFont->getTextExtent(text);
    const FontGDI::RawSize raw = font.measureRaw(text);
    EXPECT_EQ(extent.cx, raw.width);
    EXPECT_EQ(12, raw.height);
    std::int32_t left = 0, right = 0;
    font.measureRaw(text, &left, &right);
    const platform::GlyphWidths first = font.hFont->getCharWidths(text.front());
    const platform::GlyphWidths last = font.hFont->getCharWidths(text.back());
    // A negative a or c width means ink outside the glyph's cell. An a of -2 gives an overhang of
    // 2 + 1 = 3, and an a of 1 gives 0 + 1 = 1, so one spare column remains in either case.
    EXPECT_EQ(std::max(0, -first.a) + 1, left);
    EXPECT_EQ(std::max(0, -last.c) + 1, right);
  }
  // An empty text has no first or last character to look up, so it stands outside the loop. It
  // still measures one line high.
  const FontGDI::RawSize empty = font.measureRaw(u"");
  EXPECT_EQ(0, empty.width);
  EXPECT_EQ(12, empty.height);
}

TEST_F(FontGDITest, TheXScaleNarrowsReportedWidths) {
  FontGDI& impact = makeFont(24, Vector3f(0.75f, 1, 1), u"Impact");
  const FontGDI::RawSize raw = impact.measureRaw(u"GAME OVER");
  const FontGDI::TextSize scaled = impact.getTextExtent(u"GAME OVER");
  EXPECT_GT(raw.width, 0);
  // The raw width ignores the x scale, which getTextExtent applies: a raw width of 100 would be
  // reported as 75.
  EXPECT_FLOAT_EQ(0.75f * float(raw.width), scaled.width);
  EXPECT_FLOAT_EQ(24.0f, scaled.height);
}

TEST_F(FontGDITest, AtHq2x2TheFontLayerDrawsTwiceAsLargeAndMeasuresAreHalved) {
  useHq2x(2);
  FontGDI& font = debugFont();
  // The raw height stays at 12 while the font layer works at 12 * 2 = 24, which makes the cache
  // row 24 + 1 = 25 high.
  EXPECT_EQ(12, font.rawHeight);
  EXPECT_EQ(24, font.hFont->getCellHeight());
  EXPECT_EQ(25, font.pFontCache->rowHeight);
  const platform::TextExtent extent = font.hFont->getTextExtent(u"Hello");
  const FontGDI::RawSize raw = font.measureRaw(u"Hello");
  EXPECT_EQ(extent.cx / 2, raw.width);
  EXPECT_EQ(12, raw.height);
}

TEST_F(FontGDITest, AnEmptyTextIsNeitherMeasuredNorCached) {
  FontGDI& font = debugFont();
  EXPECT_EQ(nullptr, font.getCacheEntry(u""));
  EXPECT_EQ(0, font.pFontCache->getTextureCount());
}

TEST_F(FontGDITest, ACachedTextIsFoundAgain) {
  FontGDI& font = debugFont();
  FontCacheEntry* entry = font.getCacheEntry(u"Console");
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(u"Console", entry->text);
  // Compares pointers: the second request must return the same entry instead of filling another
  // row.
  EXPECT_EQ(entry, font.getCacheEntry(u"Console"));
  ASSERT_EQ(1, font.pFontCache->getTextureCount());
  EXPECT_EQ(u"FontCacheTexArial12px[0]", static_cast<Texture*>(font.pFontCache->textureList.firstChild)->name);
}

// The rows hold all the ink the font layer draws, overhangs included, at the measured size widened by
// both overhangs; the text starts past the left overhang.
TEST_F(FontGDITest, CachedRowsKeepEveryInkedColumn) {
  for (int factor : {1, 2}) {
    useHq2x(factor);
    FontGDI& font = debugFont();
    // The 90 W's make a text that continues over several rows, so the joining of pieces is tested
    // too.
    for (const UString& text : std::vector<UString>{u"W", u"fj", u"Hello, world!", u"AVW/", UString(90, u'W')}) {
      SCOPED_TRACE(toUtf8(text) + " at hq2x " + std::to_string(factor));
      std::int32_t left = 0, right = 0;
      const FontGDI::RawSize raw = font.measureRaw(text, &left, &right);
      FontCacheEntry* first = font.getCacheEntry(text);
      ASSERT_NE(nullptr, first);
      int width = 0, height = 0;
      const std::vector<std::uint32_t> rows = cachedRows(first, width, height);
      // Only the raw width is multiplied, since overhangs are already in font layer pixels: at
      // factor 2, a raw width of 50 with overhangs of 1 and 1 takes 102 columns.
      EXPECT_EQ(factor * raw.width + left + right, width);
      EXPECT_EQ(factor * 12, height);

      // The same text drawn by the font layer with room to spare.
      const int wide = width + 40;
      std::vector<std::uint32_t> reference(std::size_t(wide) * height, 0);
      // Starting at the left overhang puts the text in the same column as in the cached rows, so
      // the ink edges can be compared directly. The extra columns would show ink that the cache
      // had cut off.
      font.hFont->drawText(text, left, 0, reference.data(), wide, height);
      const InkBox cached = findInk(rows.data(), width, height, alphaInk);
      const InkBox drawn = findInk(reference.data(), wide, height, blueInk);
      // Without this, two blank images would agree and the comparisons below would pass.
      ASSERT_FALSE(drawn.empty());
      EXPECT_EQ(drawn.coverage, cached.coverage);
      EXPECT_EQ(drawn.left, cached.left);
      EXPECT_EQ(drawn.right, cached.right);
    }
    // The next round stops the engine in useHq2x, so this round's fonts have to go now.
    fonts.clear();
  }
}

}  // namespace

namespace {

TEST_F(FontGDITest, DrawTextPlacesTheCellByItsFlags) {
  FontGDI& font = makeFont(24, Vector3f(0.75f, 1, 1), u"Impact");
  const UString text = u"Placed";
  const std::int32_t w = font.measureRaw(text).width;
  // rawHeight 24: baseline 19, capital line 4.
  struct Case {
    std::int32_t flags;
    std::int32_t x, y;  // the raw offset before the scale
  };
  // Positive y is up, so TEXT_BOTTOM lifts the cell by its full 24. TEXT_CAPITALCENTRE takes the
  // middle of 4 and 19, 11.5 cut to 11. Right and centre together add their shifts, and the
  // halving of w is done in integers before the scale.
  const Case cases[] = {
      {0, 0, 0},
      {TEXT_TOP | TEXT_LEFT, 0, 0},
      {TEXT_RIGHT, -w, 0},
      {TEXT_HCENTRE, -(w / 2), 0},
      {TEXT_RIGHT | TEXT_HCENTRE, -w - w / 2, 0},
      {TEXT_VCENTRE, 0, 12},
      {TEXT_BOTTOM, 0, 24},
      {TEXT_CAPITALCENTRE, 0, 11},
      {TEXT_BASELINE, 0, 19},
      {TEXT_HCENTRE | TEXT_BASELINE, -(w / 2), 19},
      {TEXT_NOCACHE | TEXT_GDI, 0, 0},
  };
  Renderable anchor;
  anchor.color = UColor(0xff20c040u);
  anchor.setPosition(100.0f, 50.0f, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    device->clearRecords();
    font.drawText(anchor, c.flags, text);
    ASSERT_EQ(1u, device->draws().size());
    const Vector3f corner = topLeftOf(device->draws()[0]);
    // The offset is scaled but the anchor's position is not. The left overhang is not subtracted:
    // the quad's corner lies on the position itself.
    EXPECT_FLOAT_EQ(100.0f + 0.75f * float(c.x), corner.x);
    EXPECT_FLOAT_EQ(50.0f + float(c.y), corner.y);
    EXPECT_EQ(0xff20c040u, device->draws()[0].textureFactor);
  }
}

TEST_F(FontGDITest, PiecesFollowEachOtherAtTheFontsScale) {
  FontGDI& font = makeFont(24, Vector3f(0.75f, 1, 1), u"Impact");
  const UString text(40, u'W');
  FontCacheEntry* first = font.getCacheEntry(text);
  ASSERT_NE(nullptr, first->pNextPiece);
  font.drawTextAt(-300.0f, 10.0f, 0.0f, UColor(0xffffffffu), 0, text);
  ASSERT_GE(device->draws().size(), 2u);
  float x = -300.0f;
  std::size_t drawn = 0;
  // Walks the cached pieces and the recorded draws in step. A quad's width is unscaled, so a piece
  // 200 wide moves the next one by 150.
  for (FontCacheEntry* piece = first; piece; piece = piece->pNextPiece, ++drawn) {
    ASSERT_LT(drawn, device->draws().size());
    const Vector3f corner = topLeftOf(device->draws()[drawn]);
    EXPECT_FLOAT_EQ(x, corner.x);
    EXPECT_FLOAT_EQ(10.0f, corner.y);
    x += piece->pQuad->width * 0.75f;
  }
  EXPECT_EQ(drawn, device->draws().size());
}

TEST_F(FontGDITest, AnEmptyTextDrawsNothing) {
  FontGDI& font = debugFont();
  font.drawTextAt(0.0f, 0.0f, 0.0f, UColor(0xffffffffu), TEXT_HCENTRE, u"");
  EXPECT_TRUE(device->draws().empty());
  EXPECT_EQ(0, font.pFontCache->getTextureCount());
}

TEST_F(FontGDITest, DrawingATextEveryFrameKeepsItsRow) {
  FontGDI& font = debugFont();
  for (int frame = 10; frame < 16; ++frame) {
    // Drawing stamps the entry with this frame number, which must therefore be set first. The last
    // round is frame 15, the value expected after the loop.
    engine->frameNumber = frame;
    font.drawTextAt(0.0f, 0.0f, 0.0f, UColor(0xffffffffu), 0, u"kept");
    // Another text asks for a row every frame: never the one in use.
    EXPECT_NE(font.pFontCache->findText(u"kept"), font.pFontCache->allocateEntry());
  }
  EXPECT_EQ(15, font.pFontCache->findText(u"kept")->lastUsedFrame);
}

TEST_F(FontGDITest, TheEngineBuildsTheDebugFont) {
  auto* font = dynamic_cast<FontGDI*>(engine->pDebugFont);
  ASSERT_NE(nullptr, font);
  EXPECT_EQ(12, font->heightPixels);
  EXPECT_EQ(12, font->rawHeight);
  EXPECT_EQ(Vector3f(1, 1, 1), font->fontScale);
  EXPECT_EQ(u"Arial12px", font->pFontCache->name);
  // After the audio service; the font cache read its setting into the user configuration.
  EXPECT_TRUE(engine->pConfig->hasKey(u"FontCache", u"cacheTTLframes"));
  // Services shut down in reverse order of their start, so the debug font, made after the audio,
  // comes directly before it.
  const std::vector<UString> order = Xaf::getShutdownOrder();
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(u"debug font", order[3]);
  EXPECT_EQ(u"XafAudio", order[4]);
}

}  // namespace
