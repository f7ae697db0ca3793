#pragma once
// One row of a font cache texture. A row holds one text rendered once, or one piece of a text too
// wide for a row; the pieces of a text are chained from its first (primary) entry through
// pNextPiece. Its quad shows the used part of the row and is drawn like any other skin.
//
// An entry is free (primary, no text, lastUsedFrame -999), in use (primary with a text drawn within
// the cache's time to live), expired (not drawn for that long: still found by its text, but may be
// given to another), or a continuation piece, which returns to use when its primary is released.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Rect.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/XafBase.h"

class FontQuad;
class Quad;
class Renderable;
class Texture;

class FontCacheEntry : public XafBase {
  XAF_DECLARE_CLASS(FontCacheEntry)

 public:
  // A free primary row of the texture: the rectangle (left, top, bottom, right) in texels, with
  // margin texels kept free at each end; its quad shows the whole row.
  FontCacheEntry(Texture* texture, std::int32_t margin, const Rect& rect);
  // Deletes the quad.
  ~FontCacheEntry() override;

  // Frees the row and every piece chained after it: the row's rectangle of the kept image is
  // cleared to transparent white (the texture follows at the next fill), the text emptied.
  void release();
  // Fills the row from the source rectangle (left x0, top y0, bottom y1, right x1) of a top-down
  // 32-bit bitmap of white text on black: each pixel's blue byte becomes the alpha of the kept
  // image, whose colour bytes keep their cleared value. With a margin, one neighbouring column on
  // each side where the source has one is copied too, outside the quad. Only the row's rectangle
  // is uploaded to the texture.
  void fillCacheFromGDI(const std::uint32_t* pixels, std::int32_t sourceWidth, std::int32_t sourceHeight,
                        std::int32_t x0, std::int32_t y0, std::int32_t y1, std::int32_t x1);
  // Clears the row and composes in it, from the left, as many of the text's leading characters as
  // fit from the font's glyphs (accents excepted: the font draws those itself); returns how many.
  // A first character wider than the row is fatal.
  std::int32_t fillCacheFromFontQuad(FontQuad& font, std::u16string_view text);
  // Draws the quad with the renderable's colour at its world transform, and marks the row used in
  // this frame.
  void draw(Renderable& renderable);

  // --- fields, in their documented order ---
  bool bPrimaryLine = true;                 // starts a text (every free row does); false for a continuation piece
  FontCacheEntry* pNextPiece = nullptr;     // the next piece of the same text
  std::int32_t lastUsedFrame = FREE_FRAME;  // the engine frame of the latest fill or draw
  UString text;                 // the whole text on a primary entry; empty on free rows and continuation pieces
  std::unique_ptr<Quad> pQuad;  // on the cache texture, anchored at its top-left corner
  Rect cacheBounds;             // the row in the cache texture
  std::int32_t margin = 0;

  static constexpr std::int32_t FREE_FRAME = -999;
};
