#pragma once
// Bitmap-font fixtures made in the test: font page textures laid out from glyph sizes and a pixel
// painter, a page rendered from DejaVu Sans through the font layer, and a language table that
// answers the code-page and composite-character keys. They need an engine with a graphics service
// (the recording device will do).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CodePageTable.h"
#include "core/UString.h"
#include "platform/SystemFont.h"
#include "render/MemoryImageFile.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "runtime/TextTable.h"

// The current language's row of the text table, every text empty but the two a font reads.
class FontTexts : public TextTable {
 public:
  static constexpr int CODEPAGE_KEY = 3;
  static constexpr int COMPOSITECHARS_KEY = 5;

  explicit FontTexts(const UString& codePage = u"1252", bool bComposite = true) {
    for (auto& row : texts)
      for (auto& text : row) text = u"";
    current = 0;
    set(codePage, bComposite);
  }
  void set(const UString& newCodePage, bool bComposite) {
    codePage = newCodePage;
    texts[0][CODEPAGE_KEY] = codePage.c_str();
    texts[0][COMPOSITECHARS_KEY] = bComposite ? u"Yes" : u"No";
  }

 private:
  UString codePage;
};

struct GlyphBox {
  int width = 0;
  int height = 0;
};

// A font page of the glyphs, one skin each in order, laid out left to right in rows of the tallest
// glyph's height, one empty column between neighbours, on a texture of 256 columns that keeps its
// image. paint(glyph, x, y) gives each pixel.
inline std::unique_ptr<Texture> makeGlyphPage(const std::vector<GlyphBox>& glyphs,
                                              const std::function<std::uint32_t(int, int, int)>& paint) {
  constexpr int PAGE_WIDTH = 256;
  int rowHeight = 1;
  for (const GlyphBox& g : glyphs) rowHeight = std::max(rowHeight, g.height);
  std::vector<Rect> rects;
  int x = 0, y = 0;
  for (const GlyphBox& g : glyphs) {
    if (x + g.width > PAGE_WIDTH) {
      x = 0;
      y += rowHeight;
    }
    rects.push_back(Rect{x, y, y + g.height, x + g.width});
    x += g.width + 1;
  }
  auto page =
      std::make_unique<Texture>(PAGE_WIDTH, y + rowHeight, Texture::TEXTURE_KEEPSOURCE | Texture::TEXTURE_LARGE);
  page->skins.clear();
  MemoryImageFile& image = *page->getSavedSourceData();
  image.clear(nullptr, false);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    for (int py = r.top; py < r.bottom; ++py)
      for (int px = r.left; px < r.right; ++px)
        image.getPixels()[std::size_t(py) * image.width + px] = paint(int(i), px - r.left, py - r.top);
    auto quad = std::make_unique<Quad>();
    quad->pTexture = page.get();
    quad->setSourceRect(r);
    page->skins.push_back(std::move(quad));
  }
  page->copyImageData(image, nullptr, nullptr);
  return page;
}

// A page of count glyphs of the same size, each glyph's pixels 0xFF000000 + its index + 1.
inline std::unique_ptr<Texture> makeUniformPage(int count, int width, int height) {
  return makeGlyphPage(std::vector<GlyphBox>(std::size_t(count), GlyphBox{width, height}),
                       [](int glyph, int, int) { return 0xFF000000u + std::uint32_t(glyph) + 1; });
}

// A page of the glyph indices first to 255 of a built-in code page rendered from DejaVu Sans at the
// pixel height: white with the coverage as alpha, each glyph as wide as its advance and as tall as
// the cell, except the accents, which are cut to their inked rows as the composite characters need.
// Also gives the distances from the cell's top to the ink of 'H' and of 'x'.
struct RenderedPage {
  std::unique_ptr<Texture> texture;
  int uppercaseLine = 0;
  int lowercaseLine = 0;
};

inline RenderedPage renderDejaVuPage(const char* codePage, int first, int pixelHeight) {
  const CodePageTable::Table& table = *CodePageTable::findBuiltIn(std::string_view(codePage));
  std::unique_ptr<platform::SystemFont> face = platform::SystemFont::create("DejaVu Sans", pixelHeight);
  const int cell = face->getCellHeight();
  struct Drawn {
    int width;
    std::vector<std::uint32_t> pixels;  // cell rows
    int top, bottom;                    // inked rows
  };
  std::vector<Drawn> drawn;
  for (int k = first; k < 256; ++k) {
    const char16_t c[1] = {static_cast<char16_t>(table[std::size_t(k)])};
    const std::u16string_view text(c, 1);
    Drawn d{std::max(1, face->getTextExtent(text).cx), {}, cell, 0};
    d.pixels.assign(std::size_t(d.width) * cell, 0);
    if (k >= 0x20) face->drawText(text, 0, 0, d.pixels.data(), d.width, cell);
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < d.width; ++x)
        if (d.pixels[std::size_t(y) * d.width + x] & 0xFF) {
          d.top = std::min(d.top, y);
          d.bottom = std::max(d.bottom, y + 1);
        }
    drawn.push_back(std::move(d));
  }
  const auto isAccent = [&](int k) {
    const char16_t cp = table[std::size_t(k)];
    return cp == 0x60 || cp == 0xB4 || cp == 0x2C6 || cp == 0x2DC || cp == 0xA8 || cp == 0xB0 || cp == 0x2DB ||
           cp == 0x2D9;
  };
  std::vector<GlyphBox> boxes;
  std::vector<int> firstRow;
  for (int k = first; k < 256; ++k) {
    const Drawn& d = drawn[std::size_t(k - first)];
    const bool cut = isAccent(k) && d.bottom > d.top;
    boxes.push_back(GlyphBox{d.width, cut ? d.bottom - d.top : cell});
    firstRow.push_back(cut ? d.top : 0);
  }
  RenderedPage page;
  page.texture = makeGlyphPage(boxes, [&](int glyph, int x, int y) {
    const Drawn& d = drawn[std::size_t(glyph)];
    const std::uint32_t coverage = d.pixels[std::size_t(y + firstRow[std::size_t(glyph)]) * d.width + x] & 0xFF;
    return coverage << 24 | 0x00FFFFFFu;
  });
  page.uppercaseLine = drawn[std::size_t('H' - first)].top;
  page.lowercaseLine = drawn[std::size_t('x' - first)].top;
  return page;
}
