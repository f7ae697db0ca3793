#pragma once
// Text in a system font (the debug font of the console and the debug overlay; the bitmap fonts'
// system-font mode). Each text is rendered once by the font layer into a 32-bit bitmap and kept in
// the font's own cache as texture rows, then drawn like any textured quad.
//
// Sizes come in "raw" units: the font layer's pixels divided by the engine's hq2x factor, which
// multiplies every pixel size that reaches the font layer and the cache. The metric lines are
// measured down from the top of the text cell.

#include <cstdint>
#include <memory>

#include "core/RuntimeClass.h"
#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"

class FontCache;
class FontCacheEntry;
class Renderable;
namespace platform {
class SystemFont;
}

class FontGDI : public XafBase {
  XAF_DECLARE_CLASS(FontGDI)

 public:
  // A text's size in raw units.
  struct RawSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
  };
  // A text's size in screen units.
  struct TextSize {
    float width = 0.0f;
    float height = 0.0f;
  };

  // The font of the face, heightPixels high at the given scale; logs its size and metric lines and
  // makes its cache, named "<face><heightPixels>px". A face name of 31 characters or more, or no
  // face at all, is fatal; a face that is not installed falls back to the font layer's choice.
  FontGDI(std::int32_t heightPixels, const Vector3f& scale, const UString& faceName);
  // Deletes the cache, then the face.
  ~FontGDI() override;

  // --- measuring ---
  // The text's size in raw units; an empty text measures (0, rawHeight). With leftOverhang and
  // rightOverhang given, each receives the font layer's pixels by which the first character's ink
  // reaches left of the text (its negative A width) or the last one's right of it (its negative C
  // width), plus 1.
  RawSize measureRaw(const UString& text, std::int32_t* leftOverhang = nullptr,
                     std::int32_t* rightOverhang = nullptr) const;
  // measureRaw scaled by the font's x and y scale.
  TextSize getTextExtent(const UString& text) const;

  // --- the cache ---
  // The first cache piece of the text, rendering it into the cache when it is not there; null for
  // a text that measures 0 wide.
  FontCacheEntry* getCacheEntry(const UString& text);
  // Renders the text into a bitmap and hands it to the cache; null for a text 0 wide.
  FontCacheEntry* createCacheEntry(const UString& text);

  // --- drawing ---
  // Draws the text's cache pieces one after the other with the renderable's colour and world
  // transform, at the font's scale, placed on the renderable's position by the TextAlignFlags:
  // without flags the cell's top-left corner lies there. An empty text draws nothing.
  void drawText(Renderable& renderable, std::int32_t flags, const UString& text);
  // drawText with a temporary renderable at the position with the colour.
  void drawTextAt(float x, float y, float z, UColor color, std::int32_t flags, const UString& text);

  // --- fields, in their documented order ---
  std::int32_t heightPixels;          // the requested height; the console's line height too
  FontCache* pFontCache = nullptr;    // owned
  std::int32_t rawHeight;             // heightPixels / y scale, truncated
  std::int32_t fontBaselineRaw;       // 80 % of rawHeight
  std::int32_t fontUppercaseLineRaw;  // 20 %
  std::int32_t fontLowercaseLineRaw;  // 34 %
  Vector3f fontScale;
  // The face at hq2x × rawHeight pixels; it measures and draws into the caller's bitmaps, so no
  // drawing context of its own is kept.
  std::unique_ptr<platform::SystemFont> hFont;

 private:
  // The engine's asset-scale factor.
  static std::int32_t hq2x();
};
