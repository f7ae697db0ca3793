/*
 * Keeps rendered texts in texture rows and hands the rows out again by age. After a failed lookup,
 * one of the two add functions splits the text, takes a row for each piece from allocateEntry and
 * links the rows into a chain. Age is lastUsedFrame measured against xaf->frameNumber. Each row
 * has to be filled before the next is requested, because filling stamps it as in use.
 */
#include "render/FontCache.h"

#include <algorithm>

#include "core/ChildIterator.h"
#include "core/ErrorManager.h"
#include "core/MemoryIniFile.h"
#include "core/TextFormat.h"
#include "render/FontCacheEntry.h"
#include "render/MemoryImageFile.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafMode.h"

XAF_REGISTER_CLASS_NO_FACTORY(FontCache, XafBase)

namespace {

constexpr char16_t SECTION[] = u"FontCache";
constexpr std::int32_t TEXTURE_SIDE = 256;  // per hq2x step
constexpr std::int32_t MAX_PIECE_WIDTH = 254;

}  // namespace

// The engine must exist first, since the initialisers read hq2x, and they read it once. With hq2x
// 2 the side is 512, the margin 2 and the widest piece 508, so a piece and both margins fill a row
// exactly.
FontCache::FontCache(std::int32_t rowHeight, bool bClearWhite, const UString& name)
    : textureSide(TEXTURE_SIDE * xaf->hq2x),
      rowMargin(xaf->hq2x),
      maxPieceWidth(MAX_PIECE_WIDTH * xaf->hq2x),
      name(name),
      rowHeight(rowHeight),
      bClearWhite(bClearWhite) {
  XAF_ASSERT(xaf->pConfig != nullptr);
  // A row must outlive the frame that filled it: with no time to live, a text's next piece could
  // take the row of its own first piece and the chain would loop back on itself.
  cacheTTLframes = std::max(1, xaf->pConfig->readInt(SECTION, u"cacheTTLframes", 2));
}

FontCache::~FontCache() { purge(); }

void FontCache::onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) purge();
}

void FontCache::purge() {
  // Entries go first because their quads point at the textures. Entry pointers handed out earlier
  // must not be used after this.
  entryList.deleteChildren();
  textureList.deleteChildren();
}

FontCacheEntry* FontCache::findText(const UString& text) {
  // Free rows and continuation pieces carry no text: nothing is cached under the empty one.
  if (text.empty()) return nullptr;
  for (ChildIterator it(&entryList, 0); !it.bDone; it.next()) {
    auto* _o = static_cast<FontCacheEntry*>(it.current);
    if (_o->text == text) {
      XAF_ASSERT(_o->bPrimaryLine);
      return _o;
    }
  }
  return nullptr;
}

FontCacheEntry* FontCache::allocateEntry() {
  for (ChildIterator it(&entryList, 0); !it.bDone; it.next()) {
    auto* entry = static_cast<FontCacheEntry*>(it.current);
    // With a time to live of 2, a row last used in frame 10 can be taken from frame 12 on.
    // Continuation pieces are passed over; they come back when their primary is released.
    if (entry->bPrimaryLine && entry->lastUsedFrame + cacheTTLframes <= xaf->frameNumber) {
      entry->release();
      return entry;
    }
  }
  return createCacheTexture();
}

FontCacheEntry* FontCache::createCacheTexture() {
  // A row height of 25 in a side of 256 gives 10 rows and leaves 6 texels unused. A row higher
  // than the texture gives none and fails the assertion below.
  const std::int32_t rows = textureSide / rowHeight;
  std::int32_t flags = Texture::TEXTURE_KEEPSOURCE;
  if (textureSide > TEXTURE_SIDE) flags |= Texture::TEXTURE_LARGE;
  auto* texture = new Texture(textureSide, textureSide, flags);
  texture->name = formatString(u"FontCacheTex%s[%d]", name, getTextureCount());
  textureList.addChild(texture);

  MemoryImageFile* image = texture->getSavedSourceData();
  image->clear(nullptr, bClearWhite);
  texture->copyImageData(*image, nullptr, nullptr);

  FontCacheEntry* result = nullptr;
  for (std::int32_t r = 0; r < rows; ++r) {
    auto* entry = new FontCacheEntry(texture, rowMargin, Rect{0, r * rowHeight, (r + 1) * rowHeight, textureSide});
    entryList.addChild(entry);
    if (!result) result = entry;
  }
  XAF_ASSERT(result != NULL);
  return result;
}

FontCacheEntry* FontCache::addFromGDI(const std::uint32_t* pixels, const UString& text, std::int32_t width,
                                      std::int32_t height) {
  FontCacheEntry* first = nullptr;
  FontCacheEntry* previous = nullptr;
  // With hq2x 1, a bitmap 600 wide is cut at 254 and 508 into three pieces. A width of 0 takes no
  // row and returns null.
  for (std::int32_t x0 = 0; x0 < width; x0 += maxPieceWidth) {
    const std::int32_t x1 = std::min(width, x0 + maxPieceWidth);
    FontCacheEntry* entry = allocateEntry();
    if (previous) {
      previous->pNextPiece = entry;
      // Left primary, this row could later expire and be reused on its own while the chain still
      // pointed to it.
      entry->bPrimaryLine = false;
    } else {
      first = entry;
      entry->text = text;
    }
    entry->fillCacheFromGDI(pixels, width, height, x0, 0, height, x1);
    previous = entry;
  }
  return first;
}

FontCacheEntry* FontCache::addFromFontQuad(FontQuad& font, const UString& text) {
  FontCacheEntry* first = nullptr;
  FontCacheEntry* previous = nullptr;
  std::u16string_view remaining = text;
  while (!remaining.empty()) {
    FontCacheEntry* entry = allocateEntry();
    if (previous) {
      previous->pNextPiece = entry;
      entry->bPrimaryLine = false;
    } else {
      first = entry;
      entry->text = text;
    }
    // The fill returns how many characters it took and asserts at least one, so the loop moves
    // forward on every pass.
    remaining.remove_prefix(static_cast<std::size_t>(entry->fillCacheFromFontQuad(font, remaining)));
    previous = entry;
  }
  return first;
}
