#pragma once
// A system font at one pixel size, in place of a GDI font and the memory device context that draws
// it. The face is found by family name through fontconfig (DejaVu Sans when nothing closer is
// installed) and drawn with FreeType. It is scaled so that its cell height, ascent plus descent,
// is the requested pixel height: what a positive GDI font height asks for. A character the face
// lacks comes from another installed face that has it (as Windows links faces for other scripts),
// at the same cell height and on the same baseline.
//
// Measures follow GDI's: a text's extent is the sum of its characters' advances (no kerning) by
// the cell height, and each character has A, B and C widths (the space before its ink, the ink,
// the space after it). Text is drawn white on black into 32-bit buffers, the text's origin at the
// top-left corner of its cell.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace platform {

// GDI's widths of one character: a + b + c is its advance; a negative a or c is ink that reaches
// past the character's cell on that side (an overhang).
struct GlyphWidths {
  int a = 0;
  int b = 0;
  int c = 0;
};

struct TextExtent {
  int cx = 0;
  int cy = 0;
};

class SystemFont {
 public:
  // The face closest to familyName (UTF-8) in its regular weight, with a cell height of pixelHeight
  // (at least 1); null when no face at all can be loaded.
  static std::unique_ptr<SystemFont> create(std::string_view familyName, int pixelHeight);
  ~SystemFont();
  SystemFont(const SystemFont&) = delete;
  SystemFont& operator=(const SystemFont&) = delete;

  // --- the face ---
  // The family of the face that was found, as fontconfig names it.
  const std::string& getFamilyName() const { return familyName; }
  const std::string& getFilePath() const { return filePath; }
  // Ascent plus descent: the requested pixel height.
  int getCellHeight() const { return cellHeight; }
  // Pixels from the cell's top to the baseline.
  int getAscent() const { return ascent; }

  // --- measures ---
  // The advances of the text's characters summed, by the cell height. UTF-16 surrogate pairs are
  // one character; a lone surrogate is measured and drawn as U+FFFD.
  TextExtent getTextExtent(std::u16string_view text) const;
  // The widths of one character (the face's missing-glyph box for one it lacks).
  GlyphWidths getCharWidths(char32_t codePoint) const;
  // The first and the last character of a text; 0 for an empty text.
  static char32_t firstCharacter(std::u16string_view text);
  static char32_t lastCharacter(std::u16string_view text);

  // --- drawing ---
  // Draws the text with its cell's top-left corner at (x, y) into a top-down buffer of width ×
  // height 0xAARRGGBB pixels, rows without padding. Each inked pixel becomes a grey of its coverage
  // (blue, green and red bytes alike; alpha 0), keeping the brighter value where ink meets ink;
  // the background is left as it is (black, in a fresh buffer). Ink outside the buffer is dropped.
  void drawText(std::u16string_view text, int x, int y, std::uint32_t* pixels, int width, int height) const;

 private:
  struct Glyph {
    int advance = 0;
    GlyphWidths widths;
  };

  SystemFont() = default;
  // Opens the face of the file and scales it; false when FreeType cannot.
  bool open(const std::string& path, int faceIndex, int pixelHeight);
  // The face that draws a character: the font's own when it has the character, else the installed
  // face fontconfig finds for it (kept once opened), else the font's own missing-glyph box.
  FT_FaceRec_* faceFor(char32_t codePoint) const;
  // Loads (and, with bRender, renders) the glyph of a character into its face's glyph slot; the
  // face, or null when the glyph cannot be loaded or drawn.
  FT_FaceRec_* loadGlyph(char32_t codePoint, bool bRender) const;
  const Glyph& glyphOf(char32_t codePoint) const;

  FT_LibraryRec_* library = nullptr;
  FT_FaceRec_* face = nullptr;
  std::string familyName;
  std::string filePath;
  int cellHeight = 0;
  int ascent = 0;
  struct Fallback {
    std::string path;
    int index = 0;
    FT_FaceRec_* face = nullptr;  // null when it could not be opened or sized
  };
  mutable std::vector<Fallback> fallbacks;
  mutable std::unordered_map<char32_t, FT_FaceRec_*> faceOfCharacter;
  // Measuring happens every time a text is drawn; the glyphs' widths are kept once known.
  mutable std::unordered_map<char32_t, Glyph> glyphs;
};

}  // namespace platform
