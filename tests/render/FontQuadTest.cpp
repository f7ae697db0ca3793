/*
 * Checks a bitmap font assembled from texture pages: the mapping of page skins to code points,
 * accented letters built from two glyphs, measuring, placing, cached and uncached drawing, display
 * scaling and the hand-over to a fallback font. The usual path is to choose a code page in the
 * shared texts, add pages, set metric lines, build composites or the cache, and then measure or
 * draw and read the recorded quads. The order matters, because adding a page looks up the code
 * page's table, and composites and cache rows are derived from the glyphs and heights loaded so
 * far. The derived fixtures add a page of accents, five small letters and a cache in turn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/CodePageTable.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "core/SourceData.h"
#include "generated/TextKey.h"
#include "render/FontCache.h"
#include "render/FontCacheEntry.h"
#include "render/FontGDI.h"
#include "render/FontQuad.h"
#include "render/Renderable.h"
#include "render/TextAlignFlags.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"

using testing::HasSubstr;

namespace {

constexpr UColor QUAD_WHITE(0xffffffffu);

// Owns the font along with the pages and data blocks that the font and the resource manager refer
// to by plain pointer.
class FontQuadTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    attach();
  }
  void TearDown() override {
    detach();
    RenderTest::TearDown();
  }

  // The fonts and pages live with one engine.
  void attach() {
    // The texts are installed before the font is made, and again after each restart, since a new
    // engine does not know them.
    useTexts(texts);
    font = std::make_unique<FontQuad>();
  }
  void detach() {
    // The font goes before the pages, because its symbols point at their skins.
    font.reset();
    pages.clear();
    blocks.clear();
  }
  // Gives the test a new engine and an empty font. The texts object survives, so a code page set
  // earlier stays chosen until it is set again.
  void restartEngine(const std::string& staticConfig = kStaticConfig) {
    detach();
    stopEngine();
    startEngine({}, staticConfig);
    attach();
  }

  // The fixture takes ownership. The returned pointer is valid until the next detach.
  Texture* keep(std::unique_ptr<Texture> page) {
    pages.push_back(std::move(page));
    return pages.back().get();
  }
  Texture* uniformPage(int count, int width, int height) { return keep(makeUniformPage(count, width, height)); }
  // A page of 256 glyphs for glyph indices 0 to 255, boxes as the function gives them.
  Texture* fullPage(const std::function<GlyphBox(int)>& box) {
    std::vector<GlyphBox> boxes;
    for (int k = 0; k < 256; ++k) boxes.push_back(box(k));
    // Each glyph is filled with one opaque colour, its index plus 1, so a pixel tells which glyph
    // it came from and glyph 0 differs from black.
    return keep(makeGlyphPage(boxes, [](int glyph, int, int) { return 0xFF000000u + std::uint32_t(glyph) + 1; }));
  }

  // Registers a code-point table file's bytes as a data block under the name.
  void registerTable(const UString& name, const std::vector<std::uint8_t>& bytes) {
    auto block = std::make_unique<SourceData>(0, u"");
    block->data = ByteBuffer(bytes.data(), int(bytes.size()));
    // The manager is given a plain pointer, so the block is kept in the fixture to stay alive
    // while the font reads it.
    engine->pResourceManager->addResource(block.get(), name);
    blocks.push_back(std::move(block));
  }
  // Index i of the table maps to first + i: with a first of 0x3000, index 10 is U+300A.
  static std::vector<std::uint8_t> tableFrom(std::uint16_t first, int count) {
    std::vector<std::uint16_t> entries;
    for (int i = 0; i < count; ++i) entries.push_back(static_cast<std::uint16_t>(first + i));
    return CodePageTable::writeFile(entries);
  }

  // The corners come in drawing order, which lets tests check what is drawn underneath.
  std::vector<Vector3f> drawnCorners() const {
    std::vector<Vector3f> corners;
    for (const auto& draw : device->draws()) corners.push_back(topLeftOf(draw));
    return corners;
  }

  FontTexts texts;
  std::unique_ptr<FontQuad> font;
  std::vector<std::unique_ptr<Texture>> pages;
  std::vector<std::unique_ptr<SourceData>> blocks;
};

TEST_F(FontQuadTest, TheKeysAFontReadsAreTheLanguageTablesKeys) {
  EXPECT_EQ(LANGUAGECODEPAGE, FontTexts::CODEPAGE_KEY);
  EXPECT_EQ(LANGUAGECOMPOSITECHARS, FontTexts::COMPOSITECHARS_KEY);
}

TEST_F(FontQuadTest, AFirstPageAt33MapsItsFirstSkinToTheExclamationMark) {
  // Set before the page is added, because each symbol gets its spacing while its glyph is loaded.
  font->letterSpacing = 2;
  Texture* page = uniformPage(10, 4, 6);
  font->addSourceTexture(page, 33);
  EXPECT_EQ(page->skins[0].get(), font->getSymbol(u'!').pBaseQuad);
  EXPECT_EQ(page->skins[9].get(), font->getSymbol(u'*').pBaseQuad);
  EXPECT_EQ(2, font->getSymbol(u'!').spacing);
  // Ten glyphs from index 33 end at 42, the asterisk, so the next free index is 43, the plus sign.
  EXPECT_EQ(43, font->nextSymbolToLoad);
  EXPECT_EQ(6, font->fontHeightRaw);
  EXPECT_EQ(nullptr, font->getSymbol(u' ').pBaseQuad);

  // The next page continues after it, and a taller glyph raises the font's height.
  Texture* next = uniformPage(2, 4, 9);
  font->addSourceTexture(next, FontQuad::CONTINUE);
  EXPECT_EQ(next->skins[0].get(), font->getSymbol(u'+').pBaseQuad);
  EXPECT_EQ(9, font->fontHeightRaw);

  // Glyphs hang from their top-left corner at the drawing position.
  font->drawTextAt(100.0f, 50.0f, 0.0f, QUAD_WHITE, TEXT_NOCACHE, u"!");
  ASSERT_EQ(1u, device->draws().size());
  EXPECT_EQ(Vector3f(100.0f, 50.0f, 0.0f), topLeftOf(device->draws()[0]));
}

TEST_F(FontQuadTest, TheSkinOnTheSpaceIndexIsSkippedAndTheSpaceAdvancesSpaceWidth) {
  font->spaceWidth = 7;
  // Forty skins from index 0 cover index 32. That skin is dropped, not moved on to the next
  // character, so skin 33 still belongs to the exclamation mark at 33.
  Texture* page = uniformPage(40, 4, 6);
  font->addSourceTexture(page, 0);
  EXPECT_EQ(nullptr, font->getSymbol(u' ').pBaseQuad);
  EXPECT_EQ(page->skins[33].get(), font->getSymbol(u'!').pBaseQuad);
  for (std::size_t k = 0; k < 40; ++k)
    if (k != 0x20) {
      EXPECT_EQ(page->skins[k].get(), font->getSymbol(char16_t(k)).pBaseQuad) << k;
    }
  EXPECT_EQ(7, font->measureRaw(false, nullptr, 0, u" ").width);
  // The space has no spacing of its own: (4 + 1) + 7 + (4 + 1).
  EXPECT_EQ(17, font->measureRaw(true, nullptr, 0, u"! !").width);
}

TEST_F(FontQuadTest, BrokenPagesAndTablesEndThroughTheHandlerWithTheirTexts) {
  struct Case {
    const char* what;
    std::function<void()> setUp;  // may fail already
    std::function<void()> run;
    const char* message;
  };
  // Each case breaks one rule. Ten glyphs from 250 would need 260 entries where the table has 256.
  // From index 256 on, a glyph may not raise the font's height, so one of 7 fails after pages of
  // 6. The page from 0x41 ends at 0x5E, which leaves the accent index 0xB4 without a glyph.
  const Case cases[] = {
      {"two glyphs for one code point", [&] { font->addSourceTexture(uniformPage(3, 4, 6), 65); },
       [&] { font->addSourceTexture(uniformPage(1, 4, 6), 65); }, "Statement: sym->pBaseQuad == NULL"},
      {"a page past the table", [] {}, [&] { font->addSourceTexture(uniformPage(10, 4, 6), 250); },
       "Statement: nextSymbolToLoad + _pTexture->skins.size() <= codepage2unicodeEntries"},
      {"an extra glyph taller than the others",
       [&] {
         // The table needs more than 256 entries here, or the page at 256 would already fail for
         // lack of room.
         texts.set(u"Korean", false);
         registerTable(u"Korean.codepointLUT", tableFrom(0xAC00, 300));
         font->addSourceTexture(uniformPage(3, 4, 6), 0);
         font->addSourceTexture(uniformPage(1, 4, 6), 256);
       },
       [&] { font->addSourceTexture(uniformPage(1, 4, 7), FontQuad::CONTINUE); },
       "Statement: sym->pBaseQuad->height <= fontHeightRaw"},
      {"an unknown code page", [&] { texts.set(u"1254", true); },
       [&] { font->addSourceTexture(uniformPage(1, 4, 6), 0); }, "No LUT for codepage '1254'."},
      {"a missing table", [&] { texts.set(u"Japanese", true); },
       [&] { font->addSourceTexture(uniformPage(1, 4, 6), 0); }, "Could not find resource 'Japanese.codepointLUT'."},
      {"a table shorter than its count",
       [&] {
         texts.set(u"Japanese", true);
         std::vector<std::uint8_t> bytes = tableFrom(0x3000, 100);
         // Byte 4 is the low byte of the entry count. Raising it from 100 to 200 leaves the data
         // at 408 bytes, too few for what the count now promises.
         bytes[4] = 200;
         registerTable(u"Japanese.codepointLUT", bytes);
       },
       [&] { font->addSourceTexture(uniformPage(1, 4, 6), 0); },
       "The code-point table 'Japanese.codepointLUT' is damaged: 200 entries do not fit its 408 bytes."},
      {"an accent without a glyph", [&] { font->addSourceTexture(uniformPage(30, 4, 6), 0x41); },
       [&] { font->setCompositeChar(0xE9, u'e', 0xB4, FontQuad::AUTOMATIC_ACCENT_OFFSET); },
       "Statement: sym->pAccentQuad != NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh font for each case, so that glyphs loaded by one cannot collide with those of the
    // next.
    restartEngine();
    // The previous case may have chosen another code page, and the restart does not undo that.
    texts.set(u"1252", true);
    c.setUp();
    EXPECT_THAT(c.run, testing::ThrowsMessage<FatalError>(HasSubstr(c.message)));
  }
}

TEST_F(FontQuadTest, CjkPagesAndExtraPagesFollowTheTableOfTheirDataBlock) {
  texts.set(u"Japanese", true);
  // 300 entries reach past index 256, where the extra pages begin.
  registerTable(u"Japanese.codepointLUT", tableFrom(0x3000, 300));
  Texture* first = uniformPage(10, 4, 6);
  Texture* second = uniformPage(30, 4, 8);
  Texture* extra = uniformPage(2, 4, 8);
  engine->pResourceManager->addResource(first, u"fontTestTex1");
  engine->pResourceManager->addResource(second, u"fontTestTex2");
  engine->pResourceManager->addResource(extra, u"fontTestTexExtra1");
  // Pages are found by the given name with a number, or with Extra and a number, appended. The
  // numbered pages fill indices 0 to 9 and 10 to 39, and the extra page starts at 256.
  font->addAllSourceTextures(u"fontTestTex");

  EXPECT_EQ(u"fontTestTex", font->name);
  EXPECT_EQ(first->skins[0].get(), font->getSymbol(0x3000).pBaseQuad);
  EXPECT_EQ(second->skins[0].get(), font->getSymbol(0x300A).pBaseQuad);
  // Index 32 takes no glyph whatever its code point.
  EXPECT_EQ(nullptr, font->getSymbol(0x3020).pBaseQuad);
  // Skin 1 of the extra page has index 257, and 0x3000 + 257 is 0x3101.
  EXPECT_EQ(extra->skins[1].get(), font->getSymbol(0x3101).pBaseQuad);
  EXPECT_EQ(258, font->nextSymbolToLoad);
  EXPECT_EQ(8, font->fontHeightRaw);

  // The identity table maps indices to themselves whatever the code page.
  Texture* icons = uniformPage(2, 4, 6);
  // With the flag set, indices 1 and 2 are code points 1 and 2. Through the Japanese table they
  // would be U+3001 and U+3002, which already have glyphs.
  font->addSourceTexture(icons, 1, true);
  EXPECT_EQ(icons->skins[1].get(), font->getSymbol(2).pBaseQuad);
}

class CompositeTest : public FontQuadTest {
 protected:
  // Glyphs 5 × 9, 'e' 6 wide, the accents ´ and ` 3 × 2.
  void load(const UString& codePage, bool bComposite) {
    texts.set(codePage, bComposite);
    page = fullPage([](int k) {
      if (k == 0xB4 || k == 0x60) return GlyphBox{3, 2};
      return GlyphBox{k == 'e' ? 6 : 5, 9};
    });
    font->addSourceTexture(page, 0);
    // The metric lines must be known before the composites are built, as the automatic accent
    // offsets are computed from them.
    font->fontUppercaseLineRaw = 2;
    font->fontLowercaseLineRaw = 4;
    font->setupCompositeChars();
  }
  // Counts the symbols that have an accent quad. Symbol pages that were never needed are null and
  // are skipped.
  int composites() {
    int count = 0;
    for (const auto& symbols : font->symbolPages)
      if (symbols)
        for (int i = 0; i < 256; ++i) count += symbols[i].pAccentQuad != nullptr;
    return count;
  }
  Texture* page = nullptr;
};

TEST_F(CompositeTest, AccentedLettersAreBuiltFromTheirBaseAndAccent) {
  load(u"1252", true);
  EXPECT_EQ(54, composites());
  struct Case {
    char16_t composite;
    char16_t base;
    int accentIndex;
    int offsetX, offsetY;
  } const cases[] = {
      {0xE9, u'e', 0xB4, 2, -1},  // (6 + 1 - 3) / 2; 2 - 4 + 1
      {0xC9, u'E', 0xB4, 1, 1},   // (5 + 1 - 3) / 2; 2 - 2 + 1
      {0xEC, 0x7F, 0x60, 1, -1},  // ì stands on U+007F and takes the lower-case line
      {0xC7, u'C', 0xB8, 0, 0},   // the cedilla keeps its given offset: (5 + 1 - 5) / 2 = 0
      {0xFF, u'y', 0xA8, 0, 6},   // 9 - 4 + 1
  };
  // The automatic x offset centres the accent over the base's width plus spacing, in integers: (5
  // + 1 - 3) / 2 = 1. The y offset is the capital line minus the letter's own line plus 1, so it
  // is higher over a capital than over a small letter.
  for (const Case& c : cases) {
    const FontSymbol& symbol = font->getSymbol(c.composite);
    EXPECT_EQ(font->getSymbol(c.base).pBaseQuad, symbol.pBaseQuad) << int(c.composite);
    EXPECT_EQ(page->skins[std::size_t(c.accentIndex)].get(), symbol.pAccentQuad) << int(c.composite);
    EXPECT_EQ(c.offsetX, symbol.accentOffsetX) << int(c.composite);
    EXPECT_EQ(c.offsetY, symbol.accentOffsetY) << int(c.composite);
    // The composite takes its base's spacing, so an accented letter advances the text just as the
    // plain one does.
    EXPECT_EQ(font->getSymbol(c.base).spacing, symbol.spacing);
  }

  // é: the accent first, 2 right of the glyph's origin and 1 below its top, then the 'e'.
  font->drawTextAt(100.0f, 50.0f, 0.0f, QUAD_WHITE, TEXT_NOCACHE, u"\u00e9");
  EXPECT_EQ((std::vector<Vector3f>{{102.0f, 49.0f, 0.0f}, {100.0f, 50.0f, 0.0f}}), drawnCorners());
  ASSERT_EQ(2u, device->draws().size());
  // The widths confirm the order: the accent of 3 is drawn before the letter of 6.
  EXPECT_FLOAT_EQ(3.0f, device->draws()[0].vertices[1].x - device->draws()[0].vertices[0].x);
  EXPECT_FLOAT_EQ(6.0f, device->draws()[1].vertices[1].x - device->draws()[1].vertices[0].x);
}

TEST_F(CompositeTest, CompositesFollowTheCodePageAndTheLanguage) {
  load(u"1250", true);
  EXPECT_EQ(15, composites());
  EXPECT_EQ(font->getSymbol(u'A').pBaseQuad, font->getSymbol(0x0104).pBaseQuad);
  // U+0104 carries its mark below the letter, so it is not lifted. The automatic offset for a
  // capital would be 2 - 2 + 1 = 1.
  EXPECT_EQ(0, font->getSymbol(0x0104).accentOffsetY);

  restartEngine();
  // With composites switched off for the language, the page's own glyph at 0xE9 is used.
  load(u"1252", false);
  EXPECT_EQ(0, composites());
  EXPECT_EQ(page->skins[0xE9].get(), font->getSymbol(0xE9).pBaseQuad);

  restartEngine();
  load(u"1251", true);
  EXPECT_EQ(0, composites());
}

class MeasureTest : public FontQuadTest {
 protected:
  // 'a' to 'e' 4 wide and 8 high, spacing 1, space 4.
  void SetUp() override {
    FontQuadTest::SetUp();
    font->addSourceTexture(uniformPage(5, 4, 8), u'a');
  }
};

TEST_F(MeasureTest, MeasureRawStopsBeforeTheFirstCharacterThatDoesNotFit) {
  // A letter takes 4 + 1, and the spacing after the text's last character counts only on request:
  // "ab" is 9 or 10. A limit of 9 thus holds "ab" without trailing spacing but only "a" with it.
  // When measuring stops early, the spacing after the last fitting letter is included, hence 5 for
  // one letter.
  struct Case {
    const char16_t* text;
    bool bTrailingSpacing;
    std::int32_t maxWidth;  // -1: none
    std::int32_t width, count;
  } const cases[] = {
      {u"ab", false, 5, 5, 1},    {u"ab", false, -1, 9, 2}, {u"ab", true, -1, 10, 2},
      {u"ab", false, 9, 9, 2},    {u"ab", true, 9, 5, 1},   {u"ab", false, 3, 0, 0},
      {u"a b", false, -1, 13, 3}, {u"", false, 5, 0, 0},    {u"abcde", true, 12, 10, 2},
  };
  for (const Case& c : cases) {
    // The variable works both ways: it passes the limit in and returns the number of characters
    // that fit. A null pointer means no limit.
    std::int32_t max = c.maxWidth;
    const FontQuad::RawSize size = font->measureRaw(c.bTrailingSpacing, c.maxWidth < 0 ? nullptr : &max, 0, c.text);
    EXPECT_EQ(c.width, size.width) << toUtf8(c.text) << " " << c.maxWidth;
    EXPECT_EQ(8, size.height);
    if (c.maxWidth >= 0) {
      EXPECT_EQ(c.count, max) << toUtf8(c.text) << " " << c.maxWidth;
    }
  }

  // The extent works in scaled units: 10 units are 5 raw pixels at an x scale of 2.
  font->fontScale = Vector3f(2.0f, 1.5f, 1.0f);
  // The limit of 10 becomes 10 / 2 = 5 raw, room for one letter. Its raw size of 5 by 8 is then
  // scaled back to 10 by 12.
  std::int32_t max = 10;
  const FontQuad::TextSize extent = font->getTextExtent(false, &max, 0, u"ab");
  EXPECT_EQ(1, max);
  EXPECT_FLOAT_EQ(10.0f, extent.width);
  EXPECT_FLOAT_EQ(12.0f, extent.height);
}

TEST_F(MeasureTest, MarkUpsTakeNoRoomAndAnIncompleteOneIsDropped) {
  // A complete mark-up is the marker character and eight hex digits. One with only three digits is
  // left out of the width too.
  const UString mark = UString(1, FontQuad::MARKUP) + u"FF00FF00";
  struct Case {
    UString text;
    std::int32_t width, height;
  } const cases[] = {
      {u"ab", 10, 8},
      {u"a" + mark + u"b", 10, 8},
      {mark + u"ab" + mark, 10, 8},
      {u"ab" + UString(1, FontQuad::MARKUP) + u"FF0", 10, 8},
      {mark, 0, 0},
  };
  // The widths include the spacing after the last letter, so "ab" is 10. A text of nothing but
  // mark-up has no height either, unlike an empty text in measureRaw.
  for (const Case& c : cases) {
    const FontQuad::RawSize size = font->measureMarkedRaw(c.text);
    EXPECT_EQ(c.width, size.width) << toUtf8(c.text);
    EXPECT_EQ(c.height, size.height) << toUtf8(c.text);
  }
}

TEST_F(MeasureTest, FlagsPlaceTheTextOnItsPosition) {
  // Glyphs 3 wide: "ab" is 3 + 1 + 3 = 7.
  restartEngine();
  // The inherited set-up had already given these letters glyphs, and a second glyph for a code
  // point is fatal, so this page needs the fresh font.
  font->addSourceTexture(uniformPage(2, 3, 8), u'a');
  font->fontBaselineRaw = 6;
  font->fontUppercaseLineRaw = 1;
  struct Case {
    std::int32_t flags;
    float x, y;
  } const cases[] = {
      {0, 0, 0},           {TEXT_TOP | TEXT_LEFT, 0, 0},        {TEXT_HCENTRE, -3, 0},  // integer halving of 7
      {TEXT_RIGHT, -7, 0}, {TEXT_RIGHT | TEXT_HCENTRE, -10, 0}, {TEXT_VCENTRE, 0, 4},
      {TEXT_BOTTOM, 0, 8}, {TEXT_CAPITALCENTRE, 0, 3},          {TEXT_BASELINE, 0, 6},
  };
  // Vertical offsets go up from the position: half of 8 is 4, the full cell is 8, and the capital
  // centre is the middle of 1 and 6, 3.5 cut to 3. Right and centre add up to -7 - 3 = -10.
  for (const Case& c : cases) {
    device->clearRecords();
    font->drawTextAt(0.0f, 0.0f, 0.0f, QUAD_WHITE, c.flags | TEXT_NOCACHE, u"ab");
    ASSERT_EQ(2u, device->draws().size());
    EXPECT_EQ(Vector3f(c.x, c.y, 0.0f), topLeftOf(device->draws()[0])) << c.flags;
    EXPECT_EQ(Vector3f(c.x + 4.0f, c.y, 0.0f), topLeftOf(device->draws()[1])) << c.flags;
  }
}

class DrawTest : public MeasureTest {
 protected:
  void SetUp() override {
    MeasureTest::SetUp();
    // Created after the page is loaded, because the row height follows from the font's height.
    font->createFontCache();
  }
  // How many quads the text takes, and whether the first comes from the cache.
  std::pair<std::size_t, bool> draw(const UString& text, std::int32_t flags = 0) {
    device->clearRecords();
    font->drawTextAt(-20.0f, 10.0f, 0.0f, QUAD_WHITE, flags, text);
    // A first quad that does not use the glyph page's texture must come from a cache row. This
    // holds as long as the test's glyphs are all on the first page. The check for draws comes
    // first to protect the index.
    const bool fromCache = !device->draws().empty() && font->pFontCache->getTextureCount() > 0 &&
                           device->draws()[0].texture != pages[0]->dxTexture.get();
    return {device->draws().size(), fromCache};
  }
};

TEST_F(DrawTest, ShortTextsGoGlyphByGlyphAndLongerOnesThroughTheCache) {
  // Three characters are drawn glyph by glyph and leave no entry behind, while four go through the
  // cache as one quad.
  EXPECT_EQ((std::pair<std::size_t, bool>{3, false}), draw(u"abc"));
  EXPECT_EQ(nullptr, font->pFontCache->findText(u"abc"));
  EXPECT_EQ((std::pair<std::size_t, bool>{1, true}), draw(u"abcd"));
  ASSERT_NE(nullptr, font->pFontCache->findText(u"abcd"));
  // The strip starts where the glyphs would.
  EXPECT_EQ(Vector3f(-20.0f, 10.0f, 0.0f), topLeftOf(device->draws()[0]));

  EXPECT_EQ((std::pair<std::size_t, bool>{4, false}), draw(u"abcd", TEXT_NOCACHE));
  // The device's switch and the font's own each turn the cache off, even for a text that already
  // has a row. The device's switch is set back so that the font's is tested alone.
  graphics->bEnableFontCache = false;
  EXPECT_EQ((std::pair<std::size_t, bool>{4, false}), draw(u"abcd"));
  graphics->bEnableFontCache = true;
  font->bUseFontCache = false;
  EXPECT_EQ((std::pair<std::size_t, bool>{4, false}), draw(u"abcd"));
  EXPECT_EQ((std::pair<std::size_t, bool>{0, false}), draw(u""));
}

TEST_F(DrawTest, ShadowsFollowTheDevicesSetting) {
  const UColor shadow(0x80102030u);
  graphics->bTextShadows = false;
  device->clearRecords();
  // With shadows off, the offset and shadow colour have no effect: the two letters are drawn once,
  // in the text's colour.
  font->drawShadowedTextAt(0.0f, 0.0f, 0.0f, QUAD_WHITE, Vector3f(2.0f, -2.0f, 0.0f), shadow, u"ab");
  ASSERT_EQ(2u, device->draws().size());
  // Centred on the position (9 / 2 = 4) and standing on it (8 up).
  EXPECT_EQ(Vector3f(-4.0f, 8.0f, 0.0f), topLeftOf(device->draws()[0]));
  EXPECT_EQ(0xffffffffu, device->draws()[0].textureFactor);

  graphics->bTextShadows = true;
  Renderable label;
  label.color = QUAD_WHITE;
  label.setPosition(10.0f, 20.0f, 0.0f);
  device->clearRecords();
  // The shadow is drawn first, shifted by (2, -2) from (10, 20) to (12, 18), then the text over
  // it. Draws 0 and 1 are therefore the shadow, 2 and 3 the text.
  font->drawShadowedText(label, TEXT_NOCACHE, Vector3f(2.0f, -2.0f, 0.0f), shadow, u"ab");
  EXPECT_EQ((std::vector<Vector3f>{{12, 18, 0}, {17, 18, 0}, {10, 20, 0}, {15, 20, 0}}), drawnCorners());
  EXPECT_EQ(0x80102030u, device->draws()[0].textureFactor);
  EXPECT_EQ(0xffffffffu, device->draws()[2].textureFactor);
  // The renderable is left as it was.
  EXPECT_EQ(Vector3f(10.0f, 20.0f, 0.0f), label.position);
  EXPECT_EQ(QUAD_WHITE, label.color);
}

TEST_F(DrawTest, CachedTextsAreComposedFromTheGlyphs) {
  FontCache& cache = *font->pFontCache;
  // The font was filled page by page and never given a name, so its cache gets the placeholder
  // with the height of 8. A row is one pixel higher.
  EXPECT_EQ(u"<unknown>8px", cache.name);
  EXPECT_EQ(9, cache.rowHeight);
  // Set before the request, because finding or making an entry stamps it with the current frame.
  engine->frameNumber = 7;
  FontCacheEntry* entry = font->getCachedText(u"abca");
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(entry, font->getCachedText(u"abca"));
  EXPECT_EQ(7, entry->lastUsedFrame);
  EXPECT_EQ(nullptr, entry->pNextPiece);
  // Four glyphs of 4 with their spacing from the row's margin; as high as the font.
  EXPECT_EQ((Rect{1, 0, 8, 21}), entry->pQuad->sourceRect);
  const MemoryImageFile& image = *entry->pQuad->pTexture->getSavedSourceData();
  const auto pixel = [&](int x, int y) { return image.getPixels()[std::size_t(y) * image.width + x]; };
  // Letter i starts at column 1 + 5 * i and ends 3 further on. Rows 0 and 7 are the glyph's first
  // and last, so opposite corners are checked.
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t glyph = 0xFF000000u + std::uint32_t(u"abca"[i] - u'a') + 1;
    EXPECT_EQ(glyph, pixel(1 + 5 * i, 0)) << i;
    EXPECT_EQ(glyph, pixel(4 + 5 * i, 7)) << i;
    EXPECT_EQ(0u, pixel(5 + 5 * i, 3)) << i;  // the spacing column keeps the black background
  }

  // A text longer than a row continues in chained rows; only the first holds the text.
  const UString longText(60, u'a');
  // The first row takes 50 of the 60 letters and ends at 1 + 250 = 251. The remaining 10 go into a
  // second row, which starts again at the margin.
  FontCacheEntry* first = font->getCachedText(longText);
  ASSERT_NE(nullptr, first->pNextPiece);
  EXPECT_EQ(nullptr, first->pNextPiece->pNextPiece);
  EXPECT_EQ(longText, first->text);
  EXPECT_FALSE(first->pNextPiece->bPrimaryLine);
  EXPECT_EQ(1 + 5 * 50, first->pQuad->sourceRect.right);  // 50 characters fit before 255
  EXPECT_EQ(1 + 5 * 10, first->pNextPiece->pQuad->sourceRect.right);
}

TEST_F(DrawTest, AGlyphWiderThanARowIsFatal) {
  restartEngine();
  // The margin of 1 and a width of 254 reach column 255, so not even one glyph fits. Continuing in
  // another row would not help, as no row could ever take a character.
  font->addSourceTexture(uniformPage(1, 254, 8), u'a');
  font->createFontCache();
  EXPECT_THAT([&] { font->getCachedText(u"aaaa"); },
              testing::ThrowsMessage<FatalError>(HasSubstr("Statement: numCharsBlitted > 0")));
}

TEST_F(FontQuadTest, AdvancesInTheCacheAreTimesHq2x) {
  restartEngine(
      "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
      "[Graphics]\nditherDepth=15\nhq2x=2\n");
  ASSERT_EQ(2, engine->hq2x);
  // Glyphs of 8 × 16 texels are 4 × 8 pixels.
  font->addSourceTexture(uniformPage(2, 8, 16), u'a');
  ASSERT_EQ(8, font->fontHeightRaw);
  font->createFontCache();
  // The height of 8 counts double in the cache: 8 * 2 + 1 = 17.
  EXPECT_EQ(17, font->pFontCache->rowHeight);
  FontCacheEntry* entry = font->getCachedText(u"abab");
  // The sides are left, top, bottom and right. The margin is doubled to 2 and each advance is (4 +
  // 1) * 2 = 10, so four letters end at 2 + 40 = 42. The quad's width is in screen pixels again,
  // 40 / 2 = 20.
  EXPECT_EQ((Rect{2, 0, 16, 42}), entry->pQuad->sourceRect);
  EXPECT_FLOAT_EQ(20.0f, entry->pQuad->width);
  const MemoryImageFile& image = *entry->pQuad->pTexture->getSavedSourceData();
  // The second letter starts at 2 + 10 = 12, and this is its bottom right texel. Its colour is
  // that of glyph index 1, plus 1.
  EXPECT_EQ(0xFF000002u, image.getPixels()[std::size_t(15) * image.width + 12 + 7]);
}

TEST_F(MeasureTest, ScalingFollowsTheDisplayOnlyWhereThePlatformAsksForIt) {
  font->fontLowercaseLineRaw = 3;
  font->enableScreenScaling();
  EXPECT_FALSE(font->bScreenScaling);  // platform code 1
  font->createFontCache();
  EXPECT_EQ(8, font->fontHeight);

  // Platform code 0 turns scaling on, where code 1 above left the request without effect.
  engine->platformCode = 0;
  font->enableScreenScaling();
  ASSERT_TRUE(font->bScreenScaling);
  graphics->displayScale = Vector3f(1.5f, 1.5f, 1.5f);
  // The font takes the new display scale when this notification reaches it through the object
  // list. The raw height of 8 then becomes 8 * 1.5 = 12.
  engine->objectList.notifyPresentationRestored();
  EXPECT_EQ(Vector3f(1.5f, 1.5f, 1.5f), font->fontScale);
  EXPECT_EQ(12, font->fontHeight);
  EXPECT_EQ(4, font->fontLowercaseLine);  // 4.5 truncated
}

TEST_F(MeasureTest, GdiTextsGoToTheFallbackFont) {
  font->createFontCache();
  // The fallback font is made once and then reused, with this font's height and an x scale of
  // 0.75.
  FontGDI* gdi = font->getGDIFont();
  ASSERT_NE(nullptr, gdi);
  EXPECT_EQ(gdi, font->getGDIFont());
  EXPECT_EQ(8, gdi->heightPixels);
  EXPECT_EQ(Vector3f(0.75f, 1.0f, 1.0f), gdi->fontScale);
  // The limit is not applied to fallback text: despite a maximum of 1, the whole length of 3 comes
  // back, with the fallback font's raw width.
  std::int32_t max = 1;
  const FontQuad::RawSize size = font->measureRaw(false, &max, TEXT_GDI, u"abc");
  EXPECT_EQ(3, max);
  EXPECT_EQ(gdi->measureRaw(u"abc").width, size.width);
  device->clearRecords();
  font->drawTextAt(0.0f, 0.0f, 0.0f, QUAD_WHITE, TEXT_GDI, u"abc");
  // One quad although the text has only three characters: the fallback font caches short texts
  // too, in its own cache.
  ASSERT_EQ(1u, device->draws().size());
  EXPECT_NE(nullptr, gdi->pFontCache->findText(u"abc"));
}

}  // namespace
