#pragma once
// One outline face of an installed font, opened from its bytes with FreeType and rasterised as
// coverage at a pixel size: the source of the font pages' letters. The face's file is found by
// its exact family and style through fontconfig; a build never falls back to another face, since
// the pages would silently change.
//
// Glyphs are hinted lightly (vertically only), so the tops of capitals and of lower-case letters
// fall on whole rows and the fonts' cap and lower-case rows hold at every size.

#include <cstdint>
#include <string>
#include <vector>

#include "Coverage.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace fontbuild {

// A glyph's coverage and where it stands against the pen and the baseline, in pixels.
struct RenderedGlyph {
  Coverage bitmap;
  int left = 0;     // from the pen to the bitmap's first column
  int top = 0;      // from the baseline up to the bitmap's first row
  int advance = 0;  // whole pixels
};

class GlyphFace {
 public:
  struct Location {
    std::string path;
    int index = 0;
  };
  // The file of the installed face of exactly this family and style ("Bold", "Book"); a
  // RecipeError when none is installed.
  static Location locate(const std::string& family, const std::string& style);

  // Opens face `index` of the font file's bytes (kept by the face); a RecipeError when FreeType
  // cannot.
  GlyphFace(std::vector<std::uint8_t> bytes, int index, const std::string& name);
  ~GlyphFace();
  GlyphFace(const GlyphFace&) = delete;
  GlyphFace& operator=(const GlyphFace&) = delete;

  // Sets the em size in pixels.
  void setPixelSize(int pixels);
  // Draws one-bit glyphs, hinted to the pixel grid both ways: crisp at the smallest sizes.
  void setCrisp(bool bOn) { bCrisp = bOn; }
  // Thickens the strokes by a share of the em: a face without a bold style set beside bold ones.
  void setEmbolden(double emShare) { embolden = emShare; }
  // Small and bold on the pixel grid: hints the strokes to whole pixels both ways and widens the
  // upright ones by a share of the em rounded to whole pixels (at least one), to the right, but
  // never across the gap between two strokes. Thin strokes become solid columns and rows instead
  // of grey pairs, and dense characters keep their gaps. The horizontal strokes, densest in a CJK
  // character, keep their rows. The glyph takes no more room: the ink grows no further right than
  // the plain glyph's ink or its advance.
  void setGridBold(double emShare) { gridBold = emShare; }
  int getPixelSize() const { return pixelSize; }
  bool hasGlyph(char32_t codePoint) const;
  // The glyph at the current size; a RecipeError when the face has none.
  RenderedGlyph render(char32_t codePoint) const;
  // The face's ascender and descender (negative below the baseline) as fractions of the em.
  double ascender() const;
  double descender() const;

 private:
  // Glyph `glyph` of the face at the current size, its upright strokes widened by widenBy whole
  // pixels to the right (0: as the face draws it).
  RenderedGlyph rasterize(unsigned glyph, char32_t codePoint, int widenBy) const;

  std::vector<std::uint8_t> bytes;
  std::string name;
  FT_LibraryRec_* library = nullptr;
  FT_FaceRec_* face = nullptr;
  int pixelSize = 0;
  bool bCrisp = false;
  double embolden = 0.0;
  double gridBold = 0.0;
};

}  // namespace fontbuild
