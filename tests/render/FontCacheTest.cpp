/*
 * Tests a cache that keeps rendered texts as rows of shared textures. A bitmap goes in through
 * addFromGDI, takes one row or a chain of rows, and is found again by its text until its row is
 * given away. Rows have a fixed height, and a frame-based time to live decides when they may be
 * reused. The tests read pixels both from the image kept in memory and from the device texture,
 * and set the engine's frame number by hand to age the entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/ErrorManager.h"
#include "platform/MemoryTexture.h"
#include "render/FontCache.h"
#include "render/FontCacheEntry.h"
#include "render/MemoryImageFile.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "runtime/XafMode.h"
#include "support/RenderTestSupport.h"

using testing::HasSubstr;

namespace {

// A white-on-black bitmap whose blue byte tells the column: 1 + x modulo 251, never 0.
std::vector<std::uint32_t> columnBitmap(int width, int height) {
  // Pixels are stored row by row. Since 251 does not divide the piece width of 254, the pieces of
  // a wide text start with different values (columns 0, 254 and 508 give 1, 4 and 7), so a
  // mixed-up piece shows.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(std::uint32_t(1 + x % 251) * 0x010101u);
  return pixels;
}

// The brightness of the bitmap becomes the alpha of the cached texel, so this is the value
// expected in the top byte.
std::uint32_t columnAlpha(int x) { return std::uint32_t(1 + x % 251); }

class FontCacheTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    cache = std::make_unique<FontCache>(13, true, u"Arial12px");
  }
  // The engine reaches the cache when its mode changes, so the cache has to go while the engine
  // still exists.
  void TearDown() override {
    cache.reset();
    RenderTest::TearDown();
  }

  // Returns the primary entry, or null for a width of 0. The default height of 12 leaves one spare
  // line in a row of 13.
  FontCacheEntry* add(const UString& text, int width, int height = 12) {
    const std::vector<std::uint32_t> pixels = columnBitmap(width, height);
    return cache->addFromGDI(pixels.data(), text, width, height);
  }

  std::vector<FontCacheEntry*> entries() const {
    std::vector<FontCacheEntry*> list;
    for (BasicLink* child = cache->entryList.firstChild; child; child = child->next)
      list.push_back(static_cast<FontCacheEntry*>(child));
    return list;
  }

  // The index is not checked and must be below getTextureCount().
  Texture& texture(int index) const {
    BasicLink* child = cache->textureList.firstChild;
    for (int i = 0; i < index; ++i) child = child->next;
    return *static_cast<Texture*>(child);
  }

  // Reads the copy in memory, which can differ from the device texture until the row is uploaded.
  static std::uint32_t keptPixel(FontCacheEntry& entry, int x, int y) {
    MemoryImageFile* image = entry.pQuad->pTexture->getSavedSourceData();
    return image->getPixels()[std::size_t(y) * image->width + x];
  }

  std::unique_ptr<FontCache> cache;
};

TEST_F(FontCacheTest, ATextureOfRowHeight13Holds19ClearedRows) {
  FontCacheEntry* first = cache->createCacheTexture();
  EXPECT_EQ(1, cache->getTextureCount());
  Texture& made = texture(0);
  EXPECT_EQ(u"FontCacheTexArial12px[0]", made.name);
  EXPECT_EQ(Texture::TEXTURE_KEEPSOURCE, made.flags);
  EXPECT_EQ(256, made.realWidth);

  const std::vector<FontCacheEntry*> rows = entries();
  // 256 / 13 leaves 19 whole rows; the last 9 lines stay unused.
  ASSERT_EQ(19u, rows.size());
  EXPECT_EQ(rows[0], first);
  for (int r = 0; r < 19; ++r) {
    EXPECT_EQ((Rect{0, 13 * r, 13 * r + 13, 256}), rows[r]->cacheBounds);
    EXPECT_TRUE(rows[r]->bPrimaryLine);
    // A frame number so far back that a new row counts as expired and can be taken at once.
    EXPECT_EQ(-999, rows[r]->lastUsedFrame);
    EXPECT_EQ(1, rows[r]->margin);
  }
  // Transparent white in the kept image and on the device.
  MemoryImageFile* image = made.getSavedSourceData();
  EXPECT_EQ(0x00ffffffu, image->getPixels()[0]);
  EXPECT_EQ(0x00ffffffu, image->getPixels()[std::size_t(256) * 256 - 1]);
  auto* device = dynamic_cast<platform::MemoryTexture*>(made.dxTexture.get());
  ASSERT_NE(nullptr, device);
  EXPECT_EQ(0x00ffffffu, device->pixelAt(255, 255));
}

TEST_F(FontCacheTest, TheConfiguredTimeToLiveIsWrittenWithItsDefault) {
  EXPECT_EQ(2, cache->cacheTTLframes);
  EXPECT_EQ(2, engine->pConfig->getInt(u"FontCache", u"cacheTTLframes"));
  // A row must outlive the frame that filled it.
  engine->pConfig->setInt(u"FontCache", u"cacheTTLframes", 0);
  // Values below 1 are raised to 1.
  EXPECT_EQ(1, FontCache(13, true, u"x").cacheTTLframes);
  engine->pConfig->setInt(u"FontCache", u"cacheTTLframes", 5);
  EXPECT_EQ(5, FontCache(13, true, u"x").cacheTTLframes);
}

TEST_F(FontCacheTest, ATextCanBeGivenAwayTwoFramesAfterItWasLastUsed) {
  engine->frameNumber = 10;
  FontCacheEntry* hello = add(u"Hello", 40);
  EXPECT_EQ(10, hello->lastUsedFrame);
  EXPECT_EQ(hello, cache->findText(u"Hello"));

  engine->frameNumber = 11;
  // One frame old is below the limit of 2, so another row is handed out and the text stays.
  FontCacheEntry* other = cache->allocateEntry();
  EXPECT_NE(hello, other);
  EXPECT_EQ(u"Hello", hello->text);

  // Expired, it is still found, and given away when a row is asked for.
  engine->frameNumber = 12;
  // The lookup does not renew lastUsedFrame; otherwise the next call could not take this row.
  // Giving it away clears the text, so an entry kept by a caller may then stand for nothing.
  EXPECT_EQ(hello, cache->findText(u"Hello"));
  EXPECT_EQ(hello, cache->allocateEntry());
  EXPECT_EQ(nullptr, cache->findText(u"Hello"));
  EXPECT_EQ(-999, hello->lastUsedFrame);
}

TEST_F(FontCacheTest, AWideTextTakesChainedRowsWithTheNeighbouringColumns) {
  FontCacheEntry* first = add(u"wide", 600);
  const std::vector<FontCacheEntry*> rows = entries();
  ASSERT_EQ(rows[0], first);
  FontCacheEntry* pieces[] = {rows[0], rows[1], rows[2]};
  EXPECT_EQ(pieces[1], pieces[0]->pNextPiece);
  EXPECT_EQ(pieces[2], pieces[1]->pNextPiece);
  EXPECT_EQ(nullptr, pieces[2]->pNextPiece);
  EXPECT_TRUE(pieces[0]->bPrimaryLine);
  EXPECT_EQ(u"wide", pieces[0]->text);

  // A row of 256 less a margin on each side holds 254 columns: 600 = 254 + 254 + 92.
  const int starts[] = {0, 254, 508}, ends[] = {254, 508, 600};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    FontCacheEntry& piece = *pieces[k];
    if (k > 0) {
      EXPECT_FALSE(piece.bPrimaryLine);
      EXPECT_TRUE(piece.text.empty());
    }
    const int top = piece.cacheBounds.top, width = ends[k] - starts[k];
    EXPECT_EQ((Rect{1, top, top + 12, 1 + width}), piece.pQuad->sourceRect);
    EXPECT_EQ(float(width), piece.pQuad->width);
    // Anchored at the top-left corner.
    EXPECT_EQ(-float(width) / 2, piece.pQuad->origin.x);
    EXPECT_EQ(6.0f, piece.pQuad->origin.y);
    // The text starts one texel in, after the margin. ASSERT stops at the first wrong column
    // instead of reporting hundreds.
    for (int x = 0; x < width; ++x) ASSERT_EQ(columnAlpha(starts[k] + x), keptPixel(piece, 1 + x, top + 11) >> 24);
    // One column of each neighbour beside the quad; clear where there is none.
    EXPECT_EQ(k > 0 ? columnAlpha(starts[k] - 1) : 0u, keptPixel(piece, 0, top) >> 24);
    EXPECT_EQ(k < 2 ? columnAlpha(ends[k]) : 0u, keptPixel(piece, 1 + width, top) >> 24);
    // A full piece ends at texel 255, so only the last one, 92 wide, has a further column to look
    // at.
    if (2 + width < 256) {
      EXPECT_EQ(0u, keptPixel(piece, 2 + width, top) >> 24);
    }
    EXPECT_EQ(0u, keptPixel(piece, 0, top + 12) >> 24);  // the row's spare texel line
    // The colour bytes keep their cleared white.
    EXPECT_EQ(0x00ffffffu, keptPixel(piece, 1, top) & 0x00ffffffu);
  }
}

TEST_F(FontCacheTest, AFillUploadsOnlyItsRow) {
  FontCacheEntry* first = add(u"first", 20);
  Texture& cacheTexture = *first->pQuad->pTexture;
  auto* device = dynamic_cast<platform::MemoryTexture*>(cacheTexture.dxTexture.get());
  ASSERT_NE(nullptr, device);
  // Column 5 of the text lies at x = 6 because of the margin.
  EXPECT_EQ(columnAlpha(5) << 24 | 0xffffffu, device->pixelAt(6, 3));

  // A change of the kept image outside the next row stays off the device.
  cacheTexture.getSavedSourceData()->getPixels()[std::size_t(100) * 256 + 100] = 0x12345678;
  FontCacheEntry* second = add(u"second", 20);
  EXPECT_EQ(13, second->cacheBounds.top);
  EXPECT_EQ(columnAlpha(5) << 24 | 0xffffffu, device->pixelAt(6, 13 + 3));
  EXPECT_EQ(0x00ffffffu, device->pixelAt(100, 100));
}

TEST_F(FontCacheTest, ReleasingAPrimaryFreesItsPieces) {
  FontCacheEntry* first = add(u"wide", 600);
  // Collected before the release, which cuts the chain.
  const std::vector<FontCacheEntry*> pieces = {first, first->pNextPiece, first->pNextPiece->pNextPiece};
  first->release();
  for (FontCacheEntry* piece : pieces) {
    // Pieces become primary again, as any free row must be able to start a new text.
    EXPECT_TRUE(piece->bPrimaryLine);
    EXPECT_TRUE(piece->text.empty());
    EXPECT_EQ(-999, piece->lastUsedFrame);
    EXPECT_EQ(nullptr, piece->pNextPiece);
    EXPECT_EQ(0x00ffffffu, keptPixel(*piece, 10, piece->cacheBounds.top + 5));
  }
  EXPECT_EQ(nullptr, cache->findText(u"wide"));
  // The freed rows are taken again, first row first.
  EXPECT_EQ(pieces[0], cache->allocateEntry());
}

TEST_F(FontCacheTest, TheStepToFrozenEmptiesTheCache) {
  add(u"one", 30);
  cache->createCacheTexture();
  ASSERT_EQ(2, cache->getTextureCount());
  // A pause keeps the cache; only the step to frozen drops the textures and their rows.
  engine->changeXAFmode(MODE_PAUSED);
  EXPECT_EQ(2, cache->getTextureCount());
  engine->changeXAFmode(MODE_FROZEN);
  EXPECT_EQ(0, cache->getTextureCount());
  EXPECT_EQ(0, cache->getEntryCount());
  EXPECT_EQ(nullptr, cache->findText(u"one"));

  engine->changeXAFmode(MODE_OK);
  add(u"one", 30);
  // The numbering in the texture names starts again from 0.
  EXPECT_EQ(u"FontCacheTexArial12px[0]", texture(0).name);
  EXPECT_EQ(19, cache->getEntryCount());
}

TEST_F(FontCacheTest, PurgeEmptiesTheCacheAndEmptyTextsAreNeverFound) {
  add(u"one", 30);
  cache->purge();
  EXPECT_EQ(0, cache->getTextureCount());
  EXPECT_EQ(0, cache->getEntryCount());
  // Makes rows with an empty text, which a plain comparison with the empty string would match.
  cache->createCacheTexture();
  EXPECT_EQ(nullptr, cache->findText(u""));
  EXPECT_EQ(nullptr, add(u"nothing", 0));
}

TEST_F(FontCacheTest, HighResolutionCachesUseLargeTexturesAndWiderPieces) {
  // The cache goes before its engine, and a new one is made after the restart so that it reads the
  // changed hq2x.
  cache.reset();
  stopEngine();
  startEngine({},
              "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
              "[Graphics]\nditherDepth=15\nhq2x=2\n");
  cache = std::make_unique<FontCache>(25, true, u"Arial12px");
  EXPECT_EQ(512, cache->textureSide);
  EXPECT_EQ(2, cache->rowMargin);
  // 512 less a margin of 2 on each side, so 600 columns split into 508 and 92.
  EXPECT_EQ(508, cache->maxPieceWidth);
  FontCacheEntry* first = add(u"wide", 600, 24);
  EXPECT_EQ(Texture::TEXTURE_KEEPSOURCE | Texture::TEXTURE_LARGE, texture(0).flags);
  EXPECT_EQ(20, cache->getEntryCount());  // 512 / 25
  EXPECT_EQ((Rect{2, 0, 24, 510}), first->pQuad->sourceRect);
  EXPECT_EQ(254.0f, first->pQuad->width);  // in units: texels / hq2x
  ASSERT_NE(nullptr, first->pNextPiece);
  EXPECT_EQ((Rect{2, 25, 49, 94}), first->pNextPiece->pQuad->sourceRect);
}

TEST_F(FontCacheTest, BrokenInvariantsAreFatal) {
  // A row taller than the texture.
  FontCache tall(257, true, u"tall");
  EXPECT_THAT([&] { tall.createCacheTexture(); },
              testing::ThrowsMessage<FatalError>(HasSubstr("Statement: result != NULL")));

  FontCacheEntry* row = cache->createCacheTexture();
  const std::vector<std::uint32_t> pixels = columnBitmap(300, 14);
  // The last two numbers are the height and width of the piece. A width of 256 fails because the
  // margin columns count as well: 254 is the most a row can take.
  EXPECT_THAT([&] { row->fillCacheFromGDI(pixels.data(), 300, 14, 0, 0, 12, 256); },
              testing::ThrowsMessage<FatalError>(HasSubstr("Statement: loopWidth <= cacheBounds.width()")));
  // A height of 14 exceeds the row's 13.
  EXPECT_THAT([&] { row->fillCacheFromGDI(pixels.data(), 300, 14, 0, 0, 14, 100); },
              testing::ThrowsMessage<FatalError>(HasSubstr("Statement: loopHeight <= cacheBounds.height()")));

  // A continuation piece found by a text.
  FontCacheEntry* piece = entries()[3];
  // Builds by hand a state the cache does not produce: continuation pieces carry no text, so a
  // lookup should never end at one.
  piece->bPrimaryLine = false;
  piece->text = u"lost";
  EXPECT_THAT([&] { cache->findText(u"lost"); },
              testing::ThrowsMessage<FatalError>(HasSubstr("Statement: _o->bPrimaryLine")));
}

}  // namespace
