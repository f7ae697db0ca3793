/*
 * Carries a text through one texture row: pixels are written to the image the texture keeps in
 * memory, the row's rectangle is uploaded, and a quad narrowed to the used part shows it. Both
 * fills and every draw stamp lastUsedFrame, on which reuse of the row depends. Release resets the
 * whole chain but leaves each quad's source rectangle as it was until the next fill.
 */
#include "render/FontCacheEntry.h"

#include <algorithm>

#include "core/ErrorManager.h"
#include "render/FontQuad.h"
#include "render/MemoryImageFile.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"

XAF_REGISTER_CLASS_NO_FACTORY(FontCacheEntry, XafBase)

namespace {

constexpr std::int32_t TOP_LEFT_ANCHOR = 7;

}  // namespace

FontCacheEntry::FontCacheEntry(Texture* texture, std::int32_t margin, const Rect& rect)
    : pQuad(std::make_unique<Quad>()), cacheBounds(rect), margin(margin) {
  pQuad->pTexture = texture;
  pQuad->setSourceRect(rect);
}

FontCacheEntry::~FontCacheEntry() = default;

void FontCacheEntry::release() {
  // A chain is walked, not recursed: a long text is many pieces.
  for (FontCacheEntry* piece = this; piece;) {
    // fillCacheFromGDI replaces alpha alone, so the colour it shows is the white written here.
    if (MemoryImageFile* image = piece->pQuad->pTexture->getSavedSourceData()) image->clear(&piece->cacheBounds, true);
    piece->text.clear();
    piece->bPrimaryLine = true;
    piece->lastUsedFrame = FREE_FRAME;
    // The link is read before it is cut, or the rest of the chain would be lost.
    FontCacheEntry* next = piece->pNextPiece;
    piece->pNextPiece = nullptr;
    piece = next;
  }
}

void FontCacheEntry::fillCacheFromGDI(const std::uint32_t* pixels, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                      std::int32_t x0, std::int32_t y0, std::int32_t y1, std::int32_t x1) {
  lastUsedFrame = xaf->frameNumber;
  XAF_ASSERT(pixels != nullptr && 0 <= x0 && x0 <= x1 && x1 <= sourceWidth && 0 <= y0 && y0 <= y1 &&
             y1 <= sourceHeight);

  // The row also holds one column of each neighbouring piece, so that filtering at the quad's
  // edges reads the text's own pixels.
  std::int32_t sourceLeft = x0, sourceRight = x1;
  std::int32_t destLeft = cacheBounds.left + margin;
  if (margin > 0) {
    // Source and destination both start one column earlier, so column x0 still lands at left +
    // margin. With margin 1 and x0 254, column 253 goes to texel 0 of the row and column 254 to
    // texel 1.
    if (x0 > 0) {
      --sourceLeft;
      --destLeft;
    }
    if (x1 < sourceWidth) ++sourceRight;
  }

  MemoryImageFile* pDestMIF = pQuad->pTexture->getSavedSourceData();
  XAF_ASSERT(pDestMIF != NULL);
  const std::int32_t loopWidth = sourceRight - sourceLeft;
  const std::int32_t loopHeight = y1 - y0;
  // A middle piece at hq2x 1 is the tightest case: 254 columns and two neighbours make exactly
  // 256.
  XAF_ASSERT(loopWidth <= cacheBounds.width());
  XAF_ASSERT(loopHeight <= cacheBounds.height());
  XAF_ASSERT(cacheBounds.right <= pDestMIF->width && cacheBounds.bottom <= pDestMIF->height);

  for (std::int32_t row = 0; row < loopHeight; ++row) {
    const std::uint32_t* source = pixels + static_cast<std::size_t>(y0 + row) * sourceWidth + sourceLeft;
    std::uint32_t* dest =
        pDestMIF->getPixels() + static_cast<std::size_t>(cacheBounds.top + row) * pDestMIF->width + destLeft;
    // A source pixel 0x00808080 over a cleared 0x00FFFFFF gives 0x80FFFFFF, which is white at
    // about half opacity.
    for (std::int32_t column = 0; column < loopWidth; ++column)
      dest[column] = (dest[column] & 0x00FFFFFFu) | (source[column] & 0xFFu) << 24;
  }

  pQuad->setSourceRect(Rect{cacheBounds.left + margin, cacheBounds.top, cacheBounds.top + loopHeight,
                            cacheBounds.left + margin + (x1 - x0)});
  pQuad->setAnchor(TOP_LEFT_ANCHOR);
  pQuad->pTexture->copyImageData(*pDestMIF, &cacheBounds, nullptr);
}

std::int32_t FontCacheEntry::fillCacheFromFontQuad(FontQuad& font, std::u16string_view text) {
  lastUsedFrame = xaf->frameNumber;
  MemoryImageFile* pDestMIF = pQuad->pTexture->getSavedSourceData();
  XAF_ASSERT(pDestMIF != NULL);
  pDestMIF->clear(&cacheBounds, font.bWhiteCacheBackground);

  const std::int32_t hq2x = xaf->hq2x;
  std::int32_t x = cacheBounds.left + margin;
  const std::int32_t limit = cacheBounds.right - margin;
  std::int32_t numCharsBlitted = 0;
  for (char16_t c : text) {
    const FontSymbol& symbol = font.getSymbol(c);
    const std::int32_t advance = std::max(0, hq2x * (symbol.spacing + font.advanceOf(symbol)));
    // Reaching the limit already counts as full. In a row of 256 with margin 1, x starts at 1 and
    // must stay below 255, so the advances may add up to 253 at most.
    if (x + advance >= limit) break;
    // A character without a glyph, such as the space, writes nothing but still advances.
    if (const auto* glyph = dynamic_cast<const Quad*>(symbol.pBaseQuad)) {
      MemoryImageFile* source = glyph->pTexture->getSavedSourceData();
      const Point at{x, cacheBounds.top};
      pDestMIF->blit(*source, &glyph->sourceRect, &at);
    }
    x += advance;
    ++numCharsBlitted;
  }
  // Without progress here, the caller's loop over the remaining text would never end.
  XAF_ASSERT(numCharsBlitted > 0);

  pQuad->setSourceRect(
      Rect{cacheBounds.left + margin, cacheBounds.top, cacheBounds.top + hq2x * font.fontHeightRaw, x});
  pQuad->setAnchor(TOP_LEFT_ANCHOR);
  pQuad->pTexture->copyImageData(*pDestMIF, &cacheBounds, nullptr);
  return numCharsBlitted;
}

void FontCacheEntry::draw(Renderable& renderable) {
  // The quad is the cache's: the temporary object shows it without owning it.
  Renderable shown;
  shown.color = renderable.color;
  shown.bSkipVisibility = true;
  shown.pSkin = pQuad.get();
  shown.setPostXform(renderable.xform);
  shown.render();
  lastUsedFrame = xaf->frameNumber;
}
