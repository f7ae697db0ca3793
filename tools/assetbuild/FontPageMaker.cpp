#include "FontPageMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "IconGlyphs.h"
#include "Recipe.h"

namespace fontbuild {

namespace {

// Sizes tried on either side of the style's em size.
constexpr int SIZE_SEARCH = 8;
// Unscaled pixels between cells: filtering never mixes one glyph into the next.
constexpr int CELL_GAP = 1;
// Characters from here on are drawn by the CJK face even where the latin one has a glyph.
constexpr char32_t FIRST_CJK = 0x2E80;
// The CJK face has no bold. From this size on, where its strokes have room, they are thickened by
// this share of the em to stand beside bold latin letters.
constexpr int MIN_EMBOLDEN_PIXELS = 20;
constexpr double CJK_BOLD_SHARE = 0.04;
// Icons stand one pixel off their neighbours.
constexpr int ICON_BEARING = 1;

std::string hex(char32_t codePoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
  return text;
}

struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
};

InkBox inkBox(const Coverage& coverage) {
  InkBox box{coverage.width, coverage.height, 0, 0};
  for (int y = 0; y < coverage.height; ++y)
    for (int x = 0; x < coverage.width; ++x)
      if (coverage.at(x, y)) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// The cover with every pixel grown by radius pixels in the eight directions.
Coverage dilate(const Coverage& coverage, int radius) {
  Coverage grown(coverage.width, coverage.height);
  for (int y = 0; y < coverage.height; ++y)
    for (int x = 0; x < coverage.width; ++x) {
      std::uint8_t strongest = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) strongest = std::max(strongest, coverage.at(x + dx, y + dy));
      grown.alpha[static_cast<std::size_t>(y) * grown.width + x] = strongest;
    }
  return grown;
}

}  // namespace

int firstStrongRow(const Coverage& coverage) {
  for (int y = 0; y < coverage.height; ++y)
    for (int x = 0; x < coverage.width; ++x)
      if (coverage.at(x, y) >= 128) return y;
  return -1;
}

FontPageMaker::FontPageMaker(const FontStyle& fontStyle, GlyphFace& latinFace)
    : style(fontStyle), latin(latinFace), pad(fontStyle.bOutline ? 1 : 0) {
  latin.setCrisp(style.bCrisp);
  // The rows of the capitals and lower-case letters above the baseline move with the size; take
  // the size nearest the wanted one at which they lie as far apart as the style's rows.
  const char32_t lower = style.bCapitalsOnly ? U'X' : U'x';
  int bestDistance = SIZE_SEARCH + 1;
  for (int pixels = std::max(4, style.targetPixels - SIZE_SEARCH); pixels <= style.targetPixels + SIZE_SEARCH;
       ++pixels) {
    latin.setPixelSize(pixels);
    const RenderedGlyph capital = latin.render(U'H');
    const RenderedGlyph small = latin.render(lower);
    const int capitalHeight = capital.top - firstStrongRow(capital.bitmap);
    const int smallHeight = small.top - firstStrongRow(small.bitmap);
    const int distance = std::abs(pixels - style.targetPixels);
    if (capitalHeight - smallHeight == style.lowercaseTop - style.capTop && distance < bestDistance) {
      bestDistance = distance;
      pixelSize = pixels;
      baseline = style.capTop + capitalHeight;
    }
  }
  if (pixelSize == 0)
    throw RecipeError(std::string(style.fileName) + ": no size of " + std::string(LATIN_FAMILY) +
                      " puts the capitals and the lower-case letters on its rows");
}

FontPageMaker::Cell FontPageMaker::letterCell(GlyphFace& face, int facePixels, char32_t drawn, int baseY) const {
  face.setPixelSize(facePixels);
  const RenderedGlyph glyph = face.render(drawn);
  Cell cell;
  cell.source = Cell::Source::GLYPH;
  cell.face = &face;
  cell.facePixels = facePixels;
  cell.drawn = drawn;
  cell.penX = pad + std::max(0, -glyph.left);
  cell.baseY = baseY;
  const int inkRight = cell.penX + glyph.left + glyph.bitmap.width;
  cell.width = std::max({1, glyph.advance - style.spacing, inkRight + pad});
  cell.height = std::max(baseline, baseY - glyph.top + glyph.bitmap.height) + pad;
  // Without rows above the capitals (the tiny font), the whole glyph above the baseline is
  // pressed instead.
  cell.pressLine = style.capTop > 0 ? style.capTop : baseline;
  const int strong = firstStrongRow(glyph.bitmap);
  if (strong >= 0 && baseY - glyph.top + strong >= 0) cell.inkTop = baseY - glyph.top + strong;
  return cell;
}

FontPageMaker::Cell FontPageMaker::markCell(char32_t drawn, bool bCedilla) const {
  latin.setPixelSize(pixelSize);
  const RenderedGlyph glyph = latin.render(drawn);
  const InkBox ink = inkBox(glyph.bitmap);
  if (ink.empty()) throw RecipeError(std::string(LATIN_FAMILY) + " draws no ink for " + hex(drawn));
  Cell cell;
  cell.source = Cell::Source::GLYPH;
  cell.face = &latin;
  cell.facePixels = pixelSize;
  cell.drawn = drawn;
  // Cropped to the ink across; the cedilla keeps the rows from the cell top, the other marks
  // are cropped down too.
  cell.penX = pad - glyph.left - ink.left;
  cell.width = ink.right - ink.left + 2 * pad;
  if (bCedilla) {
    cell.baseY = baseline;
    cell.height = std::max(baseline, baseline - glyph.top + ink.bottom) + pad;
  } else {
    cell.baseY = pad + glyph.top - ink.top;
    cell.height = ink.bottom - ink.top + 2 * pad;
    cell.bFitInk = true;
  }
  return cell;
}

FontPageMaker::Cell FontPageMaker::iconCell(int icon) const {
  Cell cell;
  cell.source = Cell::Source::ICON;
  cell.icon = icon;
  const int size = baseline - style.capTop;
  cell.penX = pad + ICON_BEARING;
  cell.baseY = style.capTop;  // the icon's top row
  cell.width = 2 * pad + 2 * ICON_BEARING + size - std::max(0, style.spacing);
  cell.height = baseline + pad;
  return cell;
}

FontPageMaker::Cell FontPageMaker::blankCell(int width, int height) const {
  Cell cell;
  cell.width = width;
  cell.height = height;
  return cell;
}

void FontPageMaker::addMainSymbols(const std::vector<SymbolGlyph>& symbols) {
  for (const SymbolGlyph& symbol : symbols) {
    switch (symbol.kind) {
      case SymbolGlyph::Kind::PLACEHOLDER:
        cells.push_back(blankCell(1, 1));
        break;
      case SymbolGlyph::Kind::EMPTY:
        cells.push_back(blankCell(1, baseline + pad));
        break;
      case SymbolGlyph::Kind::LETTER:
        cells.push_back(letterCell(latin, pixelSize, symbol.drawn, baseline));
        break;
      case SymbolGlyph::Kind::MARK:
      case SymbolGlyph::Kind::CEDILLA:
        cells.push_back(markCell(symbol.drawn, symbol.kind == SymbolGlyph::Kind::CEDILLA));
        break;
      case SymbolGlyph::Kind::ICON:
        cells.push_back(iconCell(symbol.icon));
        break;
    }
  }
}

void FontPageMaker::addExtraCharacters(const std::vector<char16_t>& characters, GlyphFace& cjk, int tallestMain) {
  const int limit = tallestMain;
  // The CJK face fills the rows from just above the capitals to the bottom of the tallest cell,
  // its em box placed by the face's ascender and descender.
  const int top = std::max(pad, style.capTop - 1);
  const int cjkPixels = std::max(4, limit - pad - top);
  const bool bBold = style.style == "Bold", bSmall = cjkPixels < MIN_EMBOLDEN_PIXELS;
  const double ascent = cjk.ascender(), descent = -cjk.descender();
  const int cjkBaseline = top + static_cast<int>(std::lround(cjkPixels * ascent / (ascent + descent)));
  cjk.setEmbolden(bBold && !bSmall ? CJK_BOLD_SHARE : 0.0);
  // Below that size a stroke is about a pixel wide and, anti-aliased as it falls, a thin grey
  // line beside the bold latin letters: the strokes are fitted to the pixel grid instead and the
  // upright ones widened by one pixel of the unscaled font.
  cjk.setGridBold(bBold && bSmall ? 1.0 / cjkPixels : 0.0);
  for (char16_t c : characters) {
    Cell cell;
    if (c < FIRST_CJK && latin.hasGlyph(c)) {
      cell = letterCell(latin, pixelSize, c, baseline);
    } else if (cjk.hasGlyph(c)) {
      cell = letterCell(cjk, cjkPixels, c, cjkBaseline);
    } else {
      throw RecipeError("neither " + std::string(LATIN_FAMILY) + " nor " + std::string(CJK_FAMILY) + " draws " +
                        hex(c));
    }
    cell.height = std::min(cell.height, limit);
    cells.push_back(cell);
  }
}

int FontPageMaker::tallestCell() const {
  int tallest = 0;
  for (const Cell& cell : cells) tallest = std::max(tallest, cell.height);
  return tallest;
}

Coverage FontPageMaker::drawCell(const Cell& cell, int scale) {
  Coverage ink(cell.width * scale, cell.height * scale);
  if (cell.source == Cell::Source::ICON) {
    const int size = baseline - style.capTop;
    const Coverage icon = drawIcon(cell.icon, size, scale);
    for (int y = 0; y < icon.height; ++y)
      for (int x = 0; x < icon.width; ++x) ink.merge(cell.penX * scale + x, cell.baseY * scale + y, icon.at(x, y));
  } else if (cell.source == Cell::Source::GLYPH) {
    cell.face->setPixelSize(cell.facePixels * scale);
    const RenderedGlyph glyph = cell.face->render(cell.drawn);
    if (cell.bFitInk && scale != 1) {
      // The mark's ink, resampled into the cell's box at this scale.
      const InkBox box = inkBox(glyph.bitmap);
      const int inset = pad * scale;
      const int w = cell.width * scale - 2 * inset, h = cell.height * scale - 2 * inset;
      if (box.empty()) return ink;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int sx = box.left + (2 * x + 1) * (box.right - box.left) / (2 * w);
          const int sy = box.top + (2 * y + 1) * (box.bottom - box.top) / (2 * h);
          ink.merge(inset + x, inset + y, glyph.bitmap.at(sx, sy));
        }
      return ink;
    }
    const int left = cell.penX * scale + glyph.left;
    const int strong = firstStrongRow(glyph.bitmap);
    const int top = cell.inkTop >= 0 && strong >= 0 ? cell.inkTop * scale - strong : cell.baseY * scale - glyph.top;
    const int pressLine = cell.pressLine * scale;
    for (int y = 0; y < glyph.bitmap.height; ++y) {
      int row = top + y;
      // Rows above the cell top squeeze, with the rows down to the press line, into the rows
      // above that line; the strongest ink of the rows that meet in one is kept.
      if (top < 0 && row < pressLine && pressLine > 0)
        row = static_cast<int>(static_cast<long long>(row - top) * pressLine / (pressLine - top));
      for (int x = 0; x < glyph.bitmap.width; ++x) ink.merge(left + x, row, glyph.bitmap.at(x, y));
    }
  }
  return ink;
}

std::vector<FontPage> FontPageMaker::makePages(int scale) {
  // Row by row in symbol order, a new page when a row would pass the bottom. Rows are kept short
  // enough that a page of few glyphs comes out about square.
  double area = 0;
  int widest = 1;
  for (const Cell& cell : cells) {
    area += static_cast<double>(cell.width + CELL_GAP) * (cell.height + CELL_GAP);
    widest = std::max(widest, cell.width);
  }
  const int rowWidth = std::clamp(static_cast<int>(std::ceil(std::sqrt(area) * 1.1)), widest, MAX_PAGE_SIDE);
  struct Place {
    int page, x, y;
  };
  std::vector<Place> places;
  std::vector<std::pair<int, int>> pageSizes{{0, 0}};
  int x = 0, y = 0, rowHeight = 0;
  for (const Cell& cell : cells) {
    if (cell.width > MAX_PAGE_SIDE || cell.height > MAX_PAGE_SIDE) throw RecipeError("a glyph larger than a page");
    if (x + cell.width > rowWidth) {
      x = 0;
      y += rowHeight + CELL_GAP;
      rowHeight = 0;
    }
    if (y + cell.height > MAX_PAGE_SIDE) {
      pageSizes.push_back({0, 0});
      x = y = rowHeight = 0;
    }
    places.push_back({static_cast<int>(pageSizes.size()) - 1, x, y});
    auto& [pageWidth, pageHeight] = pageSizes.back();
    pageWidth = std::max(pageWidth, x + cell.width);
    pageHeight = std::max(pageHeight, y + cell.height);
    x += cell.width + CELL_GAP;
    rowHeight = std::max(rowHeight, cell.height);
  }

  std::vector<FontPage> pages;
  for (const auto& [width, height] : pageSizes) {
    FontPage page{PixelImage(width * scale, height * scale), {}};
    // Letters are white to their transparent edge, so filtering never darkens them; the outlined
    // font's edge is black.
    page.image.clear(style.bOutline ? 0x00000000u : 0x00FFFFFFu);
    pages.push_back(std::move(page));
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    const Place& place = places[i];
    FontPage& page = pages[static_cast<std::size_t>(place.page)];
    const Coverage white = drawCell(cell, scale);
    const Coverage edge = style.bOutline ? dilate(white, scale) : Coverage();
    for (int cy = 0; cy < white.height; ++cy)
      for (int cx = 0; cx < white.width; ++cx) {
        const double w = white.at(cx, cy) / 255.0;
        std::uint32_t pixel;
        if (style.bOutline) {
          // White ink over its black edge.
          const double a = w + edge.at(cx, cy) / 255.0 * (1.0 - w);
          const auto grey = static_cast<std::uint32_t>(a > 0 ? std::lround(255.0 * w / a) : 0);
          pixel = static_cast<std::uint32_t>(std::lround(a * 255.0)) << 24 | grey << 16 | grey << 8 | grey;
        } else {
          pixel = static_cast<std::uint32_t>(white.at(cx, cy)) << 24 | 0xFFFFFFu;
        }
        page.image.at(place.x * scale + cx, place.y * scale + cy) = pixel;
      }
    page.skins.push_back({place.x * scale, place.y * scale, cell.width * scale, cell.height * scale, 0, 0});
  }
  return pages;
}

}  // namespace fontbuild
