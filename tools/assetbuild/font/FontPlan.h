#pragma once
// What the font pages hold: the five fonts' looks and metrics, which glyph each symbol index of a
// code page shows, the characters a language's texts add to the wide code pages, and their
// code-point table. The symbol indices map to code points through the engine's own tables
// (CodePageTable), the ones the fonts read, so pages and fonts cannot disagree.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fontbuild {

// One of the five fonts.
struct FontStyle {
  std::string_view fileName;  // "font-small": the pages' file name
  std::string_view style;     // DejaVu Sans style: "Book" or "Bold"
  int targetPixels;           // the em size wanted; the nearest that meets the rows is taken
  int capTop;                 // row of the capitals' first line of ink
  int lowercaseTop;           // row of the lower-case letters' first line of ink
  int spacing;                // the font's letter spacing: what the engine adds after each glyph
  bool bOutline;              // white with a one-pixel black edge
  bool bCapitalsOnly;         // lower-case letters drawn as capitals (the tiny font)
  bool bCrisp;                // one-bit glyphs on the pixel grid (the tiny font)
  int firstSymbol;            // the page's first symbol index
  int lastSymbol;             // its last one in the 8-bit code pages
};

// The five fonts, tiny, small, small outline, medium and large.
const std::vector<FontStyle>& fontStyles();
// The font of a page file name ("font-small"); null when there is none.
const FontStyle* findFontStyle(std::string_view fileName);

// The face of the Latin letters and the icons' companion text, and of the Japanese and Korean
// characters.
inline constexpr std::string_view LATIN_FAMILY = "DejaVu Sans";
inline constexpr std::string_view CJK_FAMILY = "WenQuanYi Zen Hei";
inline constexpr std::string_view CJK_STYLE = "Regular";

// The wide code pages, whose texts need more glyphs than a byte holds.
bool isWideCodePage(std::string_view codePage);
// The last symbol index of the main pages of the wide code pages: ASCII and the icons.
inline constexpr int WIDE_LAST_MAIN_SYMBOL = 127;
// The first symbol index of the extra pages.
inline constexpr int FIRST_EXTRA_SYMBOL = 256;
// The symbol of the space: its skin is a placeholder the fonts skip.
inline constexpr int SPACE_SYMBOL = 0x20;

// What the skin of one symbol index shows.
struct SymbolGlyph {
  enum class Kind {
    EMPTY,        // no character: an empty cell
    PLACEHOLDER,  // the space's position: an empty skin nothing reads
    LETTER,       // a character of the face, in a full cell from the cell top
    MARK,         // an accent, cropped tight to its ink: composites place it over their base
    CEDILLA,      // the cedilla, its ink at the bottom of a full-height cell
    ICON,         // a drawn icon
  };
  Kind kind = Kind::EMPTY;
  char32_t drawn = 0;      // the character the face draws (LETTER, MARK, CEDILLA)
  int icon = 0;            // the icon (ICON): its symbol index
  char16_t codePoint = 0;  // the code point the engine maps the index to
};

// The icons: the symbol indices that carry one (the same in every code page and font).
const std::vector<int>& iconSymbols();

// The glyphs of the main pages of a font in a code page, from the font's first symbol index on:
// every byte of the 8-bit code pages, ASCII and the icons in the wide ones. A code page without a
// table is a RecipeError.
std::vector<SymbolGlyph> mainSymbols(std::string_view codePage, const FontStyle& font);

// The characters above U+007F of a language file ("KEY \"text\"" rows with \\, \" and \u{XXXX}
// escapes; '#' starts a comment), each once, in code-point order. Until the file is marked
// complete (its first line "#complete"), a key it leaves out shows the fallback file's text
// (English), whose characters count too. A damaged row or a character outside the basic plane
// is a RecipeError naming the file's line.
std::vector<char16_t> collectCharacters(std::string_view languageFile, std::string_view fallbackFile = {});

// The code-point table of a wide code page: symbols 0 to 127 are themselves, 128 to 255 have no
// character, and the extra characters follow from 256.
std::vector<std::uint16_t> wideTable(const std::vector<char16_t>& extras);

}  // namespace fontbuild
