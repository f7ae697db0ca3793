#pragma once
// Recently drawn texts of one font, kept as ready-made rows of square cache textures, so that a
// text is rendered once and then drawn as one textured quad per row. Every font has its own.
//
// A row (FontCacheEntry) holds one text, or one piece of a text too wide for a row. A row that has
// not been drawn for cacheTTLframes engine frames may be given to another text. The cache grows by
// whole textures only; it is emptied when the device is lost (the step from paused to frozen), by
// purge, and when it is destroyed, and each text is rendered again when next drawn.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/XafBase.h"

class FontCacheEntry;
class FontQuad;

class FontCache : public XafBase {
  XAF_DECLARE_CLASS(FontCache)

 public:
  // A cache of rows rowHeight texels high, its images cleared to transparent white or black; its
  // textures are named after it. Reads cacheTTLframes from section "FontCache" of the user
  // configuration.
  FontCache(std::int32_t rowHeight, bool bClearWhite, const UString& name);
  // Destroys the entries, then the textures.
  ~FontCache() override;

  // --- engine notifications ---
  // Empties the cache on the step from MODE_PAUSED to MODE_FROZEN.
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override;
  // Empties the cache: every entry (from the last), then every texture.
  void purge() override;

  // --- texts ---
  // The primary entry holding the text, expired or not; null when it is not cached.
  FontCacheEntry* findText(const UString& text);
  // Caches a top-down 32-bit bitmap of width × height (white text on black) in pieces of at most
  // maxPieceWidth columns, chained from the first, which holds the text and is returned.
  FontCacheEntry* addFromGDI(const std::uint32_t* pixels, const UString& text, std::int32_t width, std::int32_t height);
  // Caches a text composed from a bitmap font's glyphs, in as many rows as it needs, chained from
  // the first, which holds the text and is returned.
  FontCacheEntry* addFromFontQuad(FontQuad& font, const UString& text);

  // --- rows ---
  // The first free or expired primary row, released; else row 0 of a new cache texture.
  FontCacheEntry* allocateEntry();
  // Appends a cache texture, cleared, with its rows; returns its first row.
  FontCacheEntry* createCacheTexture();

  // The number of cache textures and of rows.
  std::int32_t getTextureCount() const { return textureList.countChildren(); }
  std::int32_t getEntryCount() const { return entryList.countChildren(); }

  // --- fields, in their documented order ---
  std::int32_t textureSide;    // texels of every cache texture's side: 256 × hq2x
  std::int32_t rowMargin;      // texels kept free at each end of a row: hq2x
  std::int32_t maxPieceWidth;  // the widest piece of a bitmap one row takes: 254 × hq2x
  UString name;                // "<face or font name><pixel height>px"
  std::int32_t rowHeight;
  bool bClearWhite;  // cache images are cleared to 0x00ffffff, else to 0
  std::int32_t cacheTTLframes = 2;
  XafBase textureList;  // its children are the cache textures, oldest first
  XafBase entryList;    // its children are the rows, texture by texture, top row first
};
