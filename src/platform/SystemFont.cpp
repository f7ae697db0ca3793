#include "platform/SystemFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <iterator>
#include <optional>

namespace platform {

namespace {

constexpr char FALLBACK_FAMILY[] = "DejaVu Sans";
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

struct FontMatch {
  std::string path;
  int index = 0;
  std::string family;
};

// The installed face fontconfig likes best for the pattern, regular, upright and scalable; with a
// required character, only a face that has it. The pattern is destroyed.
std::optional<FontMatch> bestMatch(FcPattern* pattern, char32_t required) {
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  std::optional<FontMatch> found;
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    FcCharSet* covered = nullptr;
    const bool bCovers = !required || (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch &&
                                       FcCharSetHasChar(covered, required));
    if (bCovers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      found.emplace();
      found->path = reinterpret_cast<const char*>(file);
      int index = 0;
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found->index = index;
      FcChar8* matchedFamily = nullptr;
      if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
        found->family = reinterpret_cast<const char*>(matchedFamily);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

// The file of the installed face closest to the family, regular and upright. Behind the family
// come fontconfig's own substitutes for it (metric-compatible faces first), then DejaVu Sans, then
// the system's default sans-serif faces.
std::optional<FontMatch> matchFamily(std::string_view family) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  const std::string name(family);
  if (!name.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FALLBACK_FAMILY));
  return bestMatch(pattern, 0);
}

// The installed face that fontconfig likes best for drawing one character, if any has it.
std::optional<FontMatch> matchCharacter(char32_t codePoint) {
  if (!FcInit()) return std::nullopt;
  FcCharSet* characters = FcCharSetCreate();
  if (!characters) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) {
    FcCharSetDestroy(characters);
    return std::nullopt;
  }
  FcCharSetAddChar(characters, codePoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, characters);
  FcCharSetDestroy(characters);  // the pattern holds its own reference
  return bestMatch(pattern, codePoint);
}

// Scales a face so that its cell, the Windows ascent and descent (or the typographic ones where a
// face has none), is cellHeight pixels; the face's ascent at that size goes to ascentOut. False
// when the face has no usable cell or FreeType cannot size it.
bool sizeToCell(FT_Face face, int cellHeight, int* ascentOut) {
  long ascentUnits = face->ascender;
  long descentUnits = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascentUnits = os2->usWinAscent;
    descentUnits = os2->usWinDescent;
  }
  const long cellUnits = ascentUnits + descentUnits;
  if (cellUnits <= 0) return false;
  if (ascentOut)
    *ascentOut = static_cast<int>((static_cast<long long>(ascentUnits) * cellHeight * 2 + cellUnits) / (2 * cellUnits));
  // The em is the part of the cell the design grid takes: units per em of cellUnits.
  const FT_F26Dot6 emSize = static_cast<FT_F26Dot6>(
      (static_cast<long long>(cellHeight) * face->units_per_EM * 64 + cellUnits / 2) / cellUnits);
  return FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(emSize, 1), 72, 72) == 0;
}

// Calls visit(code point) for each character of UTF-16 text.
template <typename Visit>
void forEachCharacter(std::u16string_view text, Visit&& visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      visit(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      visit(REPLACEMENT_CHARACTER);
    } else {
      visit(char32_t(unit));
    }
  }
}

// 26.6 fixed point to whole pixels, rounded.
int roundPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

}  // namespace

std::unique_ptr<SystemFont> SystemFont::create(std::string_view familyName, int pixelHeight) {
  std::unique_ptr<SystemFont> font(new SystemFont);
  if (FT_Init_FreeType(&font->library) != 0) {
    font->library = nullptr;
    return nullptr;
  }
  // A face fontconfig offers but FreeType cannot open is passed over for the fallback.
  for (std::string_view family : {familyName, std::string_view(FALLBACK_FAMILY)}) {
    std::optional<FontMatch> match = matchFamily(family);
    if (match && font->open(match->path, match->index, pixelHeight)) {
      font->familyName = match->family;
      return font;
    }
  }
  return nullptr;
}

SystemFont::~SystemFont() {
  for (const Fallback& fallback : fallbacks)
    if (fallback.face) FT_Done_Face(fallback.face);
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

bool SystemFont::open(const std::string& path, int faceIndex, int pixelHeight) {
  if (face) FT_Done_Face(face);
  face = nullptr;
  if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0) {
    face = nullptr;
    return false;
  }
  if (!FT_IS_SCALABLE(face)) return false;

  // GDI's cell of a TrueType face spans its Windows ascent and descent; faces without those
  // fields fall back to the typographic ones FreeType reports.
  cellHeight = std::max(pixelHeight, 1);
  if (!sizeToCell(face, cellHeight, &ascent)) return false;
  filePath = path;
  glyphs.clear();
  return true;
}

FT_FaceRec_* SystemFont::faceFor(char32_t codePoint) const {
  if (FT_Get_Char_Index(face, codePoint) != 0) return face;
  if (auto known = faceOfCharacter.find(codePoint); known != faceOfCharacter.end()) return known->second;
  // As Windows links a face to others for the scripts it lacks: the face fontconfig finds for the
  // character, at the same cell height and on the same baseline.
  FT_FaceRec_* chosen = face;
  if (std::optional<FontMatch> match = matchCharacter(codePoint)) {
    auto open = std::find_if(fallbacks.begin(), fallbacks.end(), [&](const Fallback& fallback) {
      return fallback.path == match->path && fallback.index == match->index;
    });
    if (open == fallbacks.end()) {
      Fallback fallback{match->path, match->index, nullptr};
      if (FT_New_Face(library, match->path.c_str(), match->index, &fallback.face) != 0) fallback.face = nullptr;
      if (fallback.face && (!FT_IS_SCALABLE(fallback.face) || !sizeToCell(fallback.face, cellHeight, nullptr))) {
        FT_Done_Face(fallback.face);
        fallback.face = nullptr;
      }
      fallbacks.push_back(fallback);
      open = std::prev(fallbacks.end());
    }
    if (open->face && FT_Get_Char_Index(open->face, codePoint) != 0) chosen = open->face;
  }
  faceOfCharacter.emplace(codePoint, chosen);
  return chosen;
}

FT_FaceRec_* SystemFont::loadGlyph(char32_t codePoint, bool bRender) const {
  FT_FaceRec_* const used = faceFor(codePoint);
  const FT_UInt index = FT_Get_Char_Index(used, codePoint);
  if (FT_Load_Glyph(used, index, bRender ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) return nullptr;
  // Coverage comes as 8-bit grey, or 1-bit from a face's embedded bitmaps; colour bitmaps are not
  // drawn.
  const FT_Bitmap& bitmap = used->glyph->bitmap;
  const bool bDrawable =
      !bRender || (used->glyph->format == FT_GLYPH_FORMAT_BITMAP &&
                   (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO));
  return bDrawable ? used : nullptr;
}

const SystemFont::Glyph& SystemFont::glyphOf(char32_t codePoint) const {
  auto known = glyphs.find(codePoint);
  if (known != glyphs.end()) return known->second;
  Glyph glyph;
  // The widths are those of the ink as drawn, so that an overhang covers every inked column.
  if (FT_FaceRec_* used = loadGlyph(codePoint, true)) {
    const FT_GlyphSlot slot = used->glyph;
    glyph.advance = roundPixels(slot->advance.x);
    if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
      glyph.widths.a = slot->bitmap_left;
      glyph.widths.b = static_cast<int>(slot->bitmap.width);
    }
    glyph.widths.c = glyph.advance - glyph.widths.a - glyph.widths.b;
  } else if (FT_FaceRec_* shaped = loadGlyph(codePoint, false)) {
    // A glyph that cannot be drawn still takes its place.
    glyph.advance = roundPixels(shaped->glyph->advance.x);
    glyph.widths.c = glyph.advance;
  }
  return glyphs.emplace(codePoint, glyph).first->second;
}

TextExtent SystemFont::getTextExtent(std::u16string_view text) const {
  TextExtent extent{0, cellHeight};
  forEachCharacter(text, [&](char32_t codePoint) { extent.cx += glyphOf(codePoint).advance; });
  return extent;
}

GlyphWidths SystemFont::getCharWidths(char32_t codePoint) const { return glyphOf(codePoint).widths; }

char32_t SystemFont::firstCharacter(std::u16string_view text) {
  char32_t first = 0;
  forEachCharacter(text.substr(0, 2), [&](char32_t codePoint) {
    if (!first) first = codePoint;
  });
  return first;
}

char32_t SystemFont::lastCharacter(std::u16string_view text) {
  char32_t last = 0;
  forEachCharacter(text.substr(text.size() < 2 ? 0 : text.size() - 2), [&](char32_t codePoint) { last = codePoint; });
  return last;
}

void SystemFont::drawText(std::u16string_view text, int x, int y, std::uint32_t* pixels, int width, int height) const {
  const int baseline = y + ascent;
  int pen = x;
  forEachCharacter(text, [&](char32_t codePoint) {
    const int advance = glyphOf(codePoint).advance;
    if (FT_FaceRec_* used = loadGlyph(codePoint, true)) {
      const FT_GlyphSlot slot = used->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      const int left = pen + slot->bitmap_left;
      const int top = baseline - slot->bitmap_top;
      for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const int destY = top + row;
        if (destY < 0 || destY >= height) continue;
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
          const int destX = left + column;
          if (destX < 0 || destX >= width) continue;
          const std::uint32_t coverage = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                             ? ((source[column / 8] & (0x80 >> (column % 8))) ? 0xFF : 0)
                                             : source[column];
          std::uint32_t& pixel = pixels[static_cast<std::size_t>(destY) * width + destX];
          if (coverage > (pixel & 0xFF)) pixel = coverage | coverage << 8 | coverage << 16;
        }
      }
    }
    pen += advance;
  });
}

}  // namespace platform
