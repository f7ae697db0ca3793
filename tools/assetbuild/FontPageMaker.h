#pragma once
// Lays out and draws the glyph pages of one font in one code page. Every glyph is a cell anchored
// at its top-left corner: letters are full cells from the cell top (the capitals' first row of
// ink on the font's cap row, the lower-case letters' on its lower-case row) down to the baseline,
// or below it for descenders; accents are cropped to their ink; icons stand on the baseline at the
// capitals' height. Cells are measured at scale 1 and drawn at the build's scale, so the double
// set has exactly twice the rectangles. Pages are at most 512 × 512 unscaled pixels, filled row by
// row in symbol order.
//
// Ink that a face puts above the cell top (the accents of precomposed capitals) is pressed into
// the rows above the capitals rather than cut off.

#include <vector>

#include "Coverage.h"
#include "GlyphFace.h"
#include "core/PixelImage.h"
#include "font/FontPlan.h"
#include "render/PreloadRecord.h"

namespace fontbuild {

struct FontPage {
  PixelImage image;
  std::vector<PreloadRecord::Skin> skins;  // in the image's pixels, in symbol order
};

class FontPageMaker {
 public:
  // The side a page must fit, unscaled.
  static constexpr int MAX_PAGE_SIDE = 512;

  // Chooses the latin face's pixel size for the style's rows; a RecipeError when no size near
  // the style's meets them.
  FontPageMaker(const FontStyle& style, GlyphFace& latin);

  int getPixelSize() const { return pixelSize; }
  // Rows from the cell top to the baseline.
  int getBaseline() const { return baseline; }

  // Adds a cell per symbol of the main pages.
  void addMainSymbols(const std::vector<SymbolGlyph>& symbols);
  // Adds a cell per extra character of a wide code page: latin letters from the latin face, the
  // rest from the CJK face, none taller than the tallest main cell (tallestMain, unscaled). A
  // character neither face draws is a RecipeError.
  void addExtraCharacters(const std::vector<char16_t>& characters, GlyphFace& cjk, int tallestMain);

  // The tallest cell added so far, unscaled.
  int tallestCell() const;
  int cellCount() const { return static_cast<int>(cells.size()); }
  // The pages of the cells added, drawn at the scale.
  std::vector<FontPage> makePages(int scale);

 private:
  // One cell: what it draws and where, in unscaled pixels of the cell.
  struct Cell {
    enum class Source { NOTHING, GLYPH, ICON };
    Source source = Source::NOTHING;
    GlyphFace* face = nullptr;
    int facePixels = 0;  // the face's size at scale 1
    char32_t drawn = 0;
    int icon = 0;
    int penX = 0;  // the pen's position: the glyph's origin on the baseline
    int baseY = 0;
    int width = 1;
    int height = 1;
    int pressLine = 0;  // ink above the cell top is pressed into the rows above this one
    // The row of the letter's first strong ink at scale 1 (-1: none): a larger drawing puts its
    // own first strong row there, so the letter's rows hold at every scale.
    int inkTop = -1;
    // A mark fills its cell (less the outline) with its ink at every scale.
    bool bFitInk = false;
  };

  Cell letterCell(GlyphFace& face, int facePixels, char32_t drawn, int baseY) const;
  Cell markCell(char32_t drawn, bool bCedilla) const;
  Cell iconCell(int icon) const;
  Cell blankCell(int width, int height) const;
  // The white ink of a cell at the scale.
  Coverage drawCell(const Cell& cell, int scale);

  const FontStyle& style;
  GlyphFace& latin;
  int pixelSize = 0;
  int baseline = 0;
  int pad = 0;  // the outline's pixel around the ink
  std::vector<Cell> cells;
};

// The first row of a coverage with ink of at least half strength; -1 when there is none: where
// the cap and lower-case rows are measured.
int firstStrongRow(const Coverage& coverage);

}  // namespace fontbuild
