#include "GlyphFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "Recipe.h"

namespace fontbuild {

namespace {

std::string hex(char32_t codePoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
  return text;
}

// The bold glyph (left edge at boldLeft) with the gaps between the plain glyph's strokes (left
// edge at plainLeft, the same rows) put back: where a pixel of the plain glyph is weak and has
// strong ink within `by` pixels on both sides, the bold one shows the plain pixel, so that
// widening the strokes never closes the gap between two of them.
void keepGaps(Coverage& bold, int boldLeft, const Coverage& plain, int plainLeft, int by) {
  constexpr std::uint8_t STRONG = 128;
  for (int y = 0; y < std::min(bold.height, plain.height); ++y)
    for (int x = 0; x < bold.width; ++x) {
      const int px = x + boldLeft - plainLeft;
      if (plain.at(px, y) >= STRONG) continue;
      bool bStrongLeft = false, bStrongRight = false;
      for (int j = 1; j <= by; ++j) {
        bStrongLeft |= plain.at(px - j, y) >= STRONG;
        bStrongRight |= plain.at(px + j, y) >= STRONG;
      }
      if (bStrongLeft && bStrongRight) bold.alpha[static_cast<std::size_t>(y) * bold.width + x] = plain.at(px, y);
    }
}

}  // namespace

GlyphFace::Location GlyphFace::locate(const std::string& family, const std::string& style) {
  if (!FcInit()) throw RecipeError("fontconfig cannot start");
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  Location found;
  // The first match in file-name order, so the choice does not follow fontconfig's cache order.
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
    const std::string path = reinterpret_cast<const char*>(file);
    if (found.path.empty() || path < found.path || (path == found.path && index < found.index)) found = {path, index};
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (found.path.empty())
    throw RecipeError("the font " + family + " " + style + " is not installed (scripts/deps installs it)");
  return found;
}

GlyphFace::GlyphFace(std::vector<std::uint8_t> fontBytes, int index, const std::string& faceName)
    : bytes(std::move(fontBytes)), name(faceName) {
  if (FT_Init_FreeType(&library) != 0) throw RecipeError("FreeType cannot start");
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face) != 0 ||
      !FT_IS_SCALABLE(face)) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    throw RecipeError("FreeType cannot open the face " + name);
  }
}

GlyphFace::~GlyphFace() {
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

void GlyphFace::setPixelSize(int pixels) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0)
    throw RecipeError(name + " has no size of " + std::to_string(pixels) + " pixels");
  pixelSize = pixels;
}

bool GlyphFace::hasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face, codePoint) != 0; }

RenderedGlyph GlyphFace::render(char32_t codePoint) const {
  const FT_UInt glyph = FT_Get_Char_Index(face, codePoint);
  if (glyph == 0) throw RecipeError(name + " has no glyph for " + hex(codePoint));
  if (gridBold <= 0) return rasterize(glyph, codePoint, 0);
  const int by = std::max(1, static_cast<int>(std::lround(gridBold * pixelSize)));
  const RenderedGlyph plain = rasterize(glyph, codePoint, 0);
  RenderedGlyph bold = rasterize(glyph, codePoint, by);
  keepGaps(bold.bitmap, bold.left, plain.bitmap, plain.left, by);
  // The ink grows no further right than the plain glyph's ink or its advance reach, so the glyph
  // takes no more room than before.
  const int right = std::max(plain.left + plain.bitmap.width, plain.advance);
  const int width = std::clamp(right - bold.left, 0, bold.bitmap.width);
  if (width < bold.bitmap.width) {
    Coverage cropped(width, bold.bitmap.height);
    for (int y = 0; y < cropped.height; ++y)
      for (int x = 0; x < width; ++x) cropped.alpha[static_cast<std::size_t>(y) * width + x] = bold.bitmap.at(x, y);
    bold.bitmap = std::move(cropped);
  }
  bold.advance = plain.advance;
  return bold;
}

RenderedGlyph GlyphFace::rasterize(unsigned glyph, char32_t codePoint, int widenBy) const {
  const FT_Int32 target = bCrisp         ? FT_LOAD_TARGET_MONO
                          : gridBold > 0 ? FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT
                                         : FT_LOAD_TARGET_LIGHT;
  if (FT_Load_Glyph(face, glyph, target | FT_LOAD_NO_BITMAP) != 0)
    throw RecipeError(name + " cannot draw " + hex(codePoint));
  if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (embolden > 0) {
      const FT_Pos strength = static_cast<FT_Pos>(embolden * pixelSize * 64.0);
      FT_Outline_EmboldenXY(&face->glyph->outline, strength, strength);
      face->glyph->advance.x += strength;
    }
    if (widenBy > 0) {
      // Emboldening moves each upright edge out by half the strength; the shift puts the left
      // edges back on the pixels the hinting chose, so the strokes grow by whole pixels.
      const FT_Pos strength = 64 * static_cast<FT_Pos>(widenBy);
      FT_Outline_EmboldenXY(&face->glyph->outline, strength, 0);
      FT_Outline_Translate(&face->glyph->outline, strength / 2, 0);
    }
  }
  const FT_Render_Mode mode = bCrisp         ? FT_RENDER_MODE_MONO
                              : gridBold > 0 ? FT_RENDER_MODE_NORMAL
                                             : FT_RENDER_MODE_LIGHT;
  if (FT_Render_Glyph(face->glyph, mode) != 0) throw RecipeError(name + " cannot draw " + hex(codePoint));
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& source = slot->bitmap;
  RenderedGlyph rendered;
  rendered.bitmap = Coverage(static_cast<int>(source.width), static_cast<int>(source.rows));
  for (int y = 0; y < rendered.bitmap.height; ++y)
    for (int x = 0; x < rendered.bitmap.width; ++x) {
      const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
      rendered.bitmap.alpha[static_cast<std::size_t>(y) * rendered.bitmap.width + x] =
          source.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
    }
  rendered.left = slot->bitmap_left;
  rendered.top = slot->bitmap_top;
  rendered.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  return rendered;
}

double GlyphFace::ascender() const { return static_cast<double>(face->ascender) / face->units_per_EM; }
double GlyphFace::descender() const { return static_cast<double>(face->descender) / face->units_per_EM; }

}  // namespace fontbuild
