#pragma once
// A bitmap font: its glyphs are the skins of font page textures, each mapped to a code point by the
// code page of the current language. Accented characters without a glyph of their own are composed
// from a base glyph and an accent glyph. Texts are measured, placed by TextAlignFlags and drawn
// glyph by glyph or as ready-made strips of the font's cache; a system font of the same height
// stands in for texts drawn with TEXT_GDI.
//
// Metrics are in source pixels; "raw" values are unscaled, the others follow the font's scale. A
// code point is one UTF-16 unit. Glyph entries live in 256 pages of 256, made on first use, so a
// lookup is two indexings and only the ranges a font uses take memory.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/RuntimeClass.h"
#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"
#include "render/FontSymbol.h"

class FontCache;
class FontCacheEntry;
class FontGDI;
class Renderable;
class Texture;

class FontQuad : public XafBase {
  XAF_DECLARE_CLASS(FontQuad)

 public:
  // A text's size in raw pixels.
  struct RawSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
  };
  // A text's size in scaled units.
  struct TextSize {
    float width = 0.0f;
    float height = 0.0f;
  };

  // firstSymbol of addSourceTexture that continues after the previous page.
  static constexpr std::uint16_t CONTINUE = 0xFFFF;
  // yOffset of setCompositeChar that places the accent over the base's capital or lower-case line.
  static constexpr std::int32_t AUTOMATIC_ACCENT_OFFSET = -999;
  // The character that starts a colour mark-up, and the characters of the mark-up after it.
  static constexpr char16_t MARKUP = 0x001E;
  static constexpr std::size_t MARKUP_LENGTH = 8;

  // A font without glyphs, with the default metrics.
  FontQuad();
  // Deletes the system font and the cache and frees the glyph pages; the skins stay the textures'.
  ~FontQuad() override;

  // The presentation was restored (a device reset or a video-mode change): updateScale.
  void onPresentationRestored() override;

  // --- glyphs ---
  // Gives the page's skins consecutive glyph indices from firstSymbol (CONTINUE: after the previous
  // page) and maps each index to its code point through the current language's code-page table, or
  // with bIdentityTable through the identity over 256 indices. The skin on index 0x20 (the space)
  // is skipped. A page past the table, two glyphs for one code point, an extra glyph (index 256 or
  // above) taller than the others, or a code page without a table is fatal.
  void addSourceTexture(Texture* texture, std::uint16_t firstSymbol, bool bIdentityTable = false);
  // Sets name and adds the pages registered as "<name>1", "<name>2"… from index 0, then the extra
  // pages "<name>Extra1"… from index 256.
  void addAllSourceTextures(const UString& pageName);
  // Makes the composite draw the base's glyph with the accent's glyph centred over it, raised by
  // yOffset (AUTOMATIC_ACCENT_OFFSET: over the base's lower-case or capital line). An accent
  // without a glyph is fatal.
  void setCompositeChar(char16_t composite, char16_t base, char16_t accent, std::int32_t yOffset);
  // The composites of code pages 1250 and 1252, when the language allows composite characters.
  void setupCompositeChars();
  // The loader's last setup call; nothing is left to do.
  void finishSetup() {}
  // Requests that the font follow the device's display scale; granted on platform code 0 only.
  void enableScreenScaling();
  // Sets fontBaselineRaw from 'A', 'a' or '0' and makes the cache (which also scales the font).
  void createFontCache();
  // fontScale from the display (screen scaling) or 1, and the scaled metrics from the raw ones.
  void updateScale();
  // The glyph entry of a code point; its page is made on first use.
  FontSymbol& getSymbol(char16_t codePoint);

  // --- measuring ---
  // The text's raw size. Each character advances by its glyph's width (spaceWidth without one) and
  // its spacing, except the last one's spacing unless bTrailingSpacing. With maxWidthInOut, the
  // text stops before the first character that makes the width exceed it: *maxWidthInOut receives
  // the number of characters that fit (the whole length when all do) and the width theirs. With
  // TEXT_GDI the system font measures.
  RawSize measureRaw(bool bTrailingSpacing, std::int32_t* maxWidthInOut, std::int32_t flags, const UString& text);
  // measureRaw at the font's scale; maxWidthInOut in scaled units going in.
  TextSize getTextExtent(bool bTrailingSpacing, std::int32_t* maxWidthInOut, std::int32_t flags, const UString& text);
  // The raw size of a text with colour mark-ups (U+001E and the eight characters after it), which
  // take no room; an incomplete mark-up at the end is dropped.
  RawSize measureMarkedRaw(const UString& text);
  TextSize getMarkedTextExtent(const UString& text);

  // --- drawing ---
  // Draws the text in the renderable's space and colour, placed on its position by the flags:
  // from the font's cache for texts of four characters or more when the font, the device and the
  // flags allow it, glyph by glyph otherwise; accents first, under their glyphs.
  void drawText(Renderable& renderable, std::int32_t flags, const UString& text);
  // drawText through a temporary renderable at the position with the colour.
  void drawTextAt(float x, float y, float z, UColor color, std::int32_t flags, const UString& text);
  // With the device's text shadows on, the text in the shadow colour moved by the offset first.
  void drawShadowedText(Renderable& renderable, std::int32_t flags, const Vector3f& shadowOffset, UColor shadowColour,
                        const UString& text);
  // drawShadowedText at the position with the colour, centred on it and standing on it.
  void drawShadowedTextAt(float x, float y, float z, UColor color, const Vector3f& shadowOffset, UColor shadowColour,
                          const UString& text);

  // The system font of TEXT_GDI, made on first use.
  FontGDI* getGDIFont();
  // The first of the cache's strips holding the text, made from the glyphs when not cached.
  FontCacheEntry* getCachedText(const UString& text);

  // The advance of a glyph entry in raw pixels without its spacing: the glyph's width, truncated,
  // or spaceWidth for a code point without a glyph.
  std::int32_t advanceOf(const FontSymbol& symbol) const;

  // --- fields, in their documented order ---
  std::int32_t spaceWidth = 4;
  std::int32_t letterSpacing = 1;  // the spacing each glyph receives as it is loaded
  std::int32_t fontHeightRaw = 0;  // the tallest glyph of indices 0 to 255
  std::int32_t fontBaselineRaw = 0;
  std::int32_t fontUppercaseLineRaw = 0;  // from the glyph top down to the capitals' top
  std::int32_t fontLowercaseLineRaw = 0;  // and to the lower-case letters' top
  std::int32_t fontHeight = 0;            // the raw metrics × fontScale.y, truncated
  std::int32_t fontBaseline = 0;
  std::int32_t fontUppercaseLine = 0;
  std::int32_t fontLowercaseLine = 0;
  bool bUseFontCache = true;
  bool bWhiteCacheBackground = false;                          // cache images cleared to 0x00FFFFFF, else to 0
  FontCache* pFontCache = nullptr;                             // owned
  UString name = u"<unknown>";                                 // the page textures' base name
  std::array<std::unique_ptr<FontSymbol[]>, 256> symbolPages;  // by the code point's high byte
  std::uint16_t nextSymbolToLoad = 0;
  FontGDI* pGDIFont = nullptr;  // owned
  Vector3f fontScale{1.0f, 1.0f, 1.0f};
  bool bScreenScaling = false;

 private:
  // The code points of the glyph indices under the current code page (or the identity).
  static std::vector<std::uint16_t> codePointTable(bool bIdentityTable);
  // Draws the accents of the text's composites in the space of t, from raw x 0.
  void drawAccents(Renderable& t, const UString& text);
  // The offset of the text's origin from the flags, in raw pixels.
  Vector3f alignmentOffset(std::int32_t flags, std::int32_t width) const;
  // Moves the offset so that the text's origin lies on a whole viewport pixel.
  static void snapToScreen(const Renderable& renderable, Vector3f& offset);
};
