/*
 * Works out what each symbol position of a font page shows, and which characters a language adds
 * to the wide code pages. mainSymbols combines one row of the style table with the code page's own
 * table and gives one entry per symbol index. collectCharacters parses one or two language files
 * and merges their characters, and wideTable appends that list after 256 fixed entries. A
 * character's place in the list decides its symbol index, so pages and table have to be built from
 * the same list in the same order. Bad input leaves as a RecipeError.
 */
#include "font/FontPlan.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "Recipe.h"
#include "core/CodePageTable.h"

namespace fontbuild {

namespace {

constexpr char16_t DOTLESS_I = 0x0131;
constexpr char16_t RING_ABOVE = 0x02DA;

// The accents the 1252 fonts compose their accented letters of, at their bytes, and the glyph the
// face draws for each (the ring's byte is the degree sign; the accent is the smaller ring above).
struct Accent {
  int symbol;
  char32_t drawn;
};
constexpr Accent ACCENTS_1252[] = {{0x60, 0x0060}, {0xB4, 0x00B4}, {0x88, 0x02C6},
                                   {0x98, 0x02DC}, {0xA8, 0x00A8}, {0xB0, RING_ABOVE}};
constexpr int CEDILLA_1252 = 0xB8;
// The base of ì, í, î and ï in the 1252 fonts: a dotless i on the otherwise unused 0x7F.
constexpr int DOTLESS_I_SYMBOL = 0x7F;

}  // namespace

// The rows fill FontStyle by position, so a field added or moved there needs the same change in
// every row here. The vector is static, which keeps the pointers findFontStyle hands out valid
// until the program ends.
const std::vector<FontStyle>& fontStyles() {
  static const std::vector<FontStyle> styles = {
      // file name            style   px  cap lc spacing outline capitals crisp first last
      {"font-tiny", "Book", 8, 0, 0, 1, false, true, true, 0x21, 0x7E},
      {"font-small", "Bold", 11, 2, 4, 1, false, false, false, 0, 255},
      {"font-small-outline", "Bold", 11, 3, 5, -1, true, false, false, 0, 255},
      {"font-medium", "Bold", 13, 3, 5, 0, false, false, false, 0, 255},
      {"font-large", "Bold", 33, 5, 11, 1, false, false, false, 0, 255},
  };
  return styles;
}

const FontStyle* findFontStyle(std::string_view fileName) {
  for (const FontStyle& style : fontStyles())
    if (style.fileName == fileName) return &style;
  return nullptr;
}

bool isWideCodePage(std::string_view codePage) { return codePage == "Japanese" || codePage == "Korean"; }

const std::vector<int>& iconSymbols() {
  static const std::vector<int> icons = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16};
  return icons;
}

std::vector<SymbolGlyph> mainSymbols(std::string_view codePage, const FontStyle& font) {
  const bool bWide = isWideCodePage(codePage);
  const CodePageTable::Table* table = CodePageTable::findBuiltIn(codePage);
  // A wide code page passes without a table because its main indices stop at 127 and serve as
  // their own code points.
  if (!table && !bWide) throw RecipeError("no code-point table for the code page " + std::string(codePage));
  const bool b1252 = codePage == "1252";
  // The lower limit wins: the tiny font ends at 0x7E in every code page, the others at 127 in a
  // wide one and at 255 otherwise.
  const int last = std::min(font.lastSymbol, bWide ? WIDE_LAST_MAIN_SYMBOL : 255);
  const std::vector<int>& icons = iconSymbols();

  std::vector<SymbolGlyph> symbols;
  for (int index = font.firstSymbol; index <= last; ++index) {
    SymbolGlyph glyph;
    glyph.codePoint = bWide ? static_cast<char16_t>(index) : static_cast<char16_t>((*table)[index]);
    const auto accent = std::find_if(std::begin(ACCENTS_1252), std::end(ACCENTS_1252),
                                     [&](const Accent& a) { return a.symbol == index; });
    // The order of these tests matters. The icon indices and 0x7F are control codes and would end
    // as EMPTY if the control test came first, and the accents would become full-cell letters.
    if (index == SPACE_SYMBOL) {
      glyph.kind = SymbolGlyph::Kind::PLACEHOLDER;
    } else if (std::find(icons.begin(), icons.end(), index) != icons.end()) {
      glyph.kind = SymbolGlyph::Kind::ICON;
      glyph.icon = index;
    } else if (b1252 && accent != std::end(ACCENTS_1252)) {
      glyph.kind = SymbolGlyph::Kind::MARK;
      glyph.drawn = accent->drawn;
    } else if (b1252 && index == CEDILLA_1252) {
      glyph.kind = SymbolGlyph::Kind::CEDILLA;
      glyph.drawn = glyph.codePoint;
    } else if (b1252 && index == DOTLESS_I_SYMBOL) {
      glyph.kind = SymbolGlyph::Kind::LETTER;
      glyph.drawn = DOTLESS_I;
    } else if (glyph.codePoint < 0x20 || glyph.codePoint == 0x7F ||
               (glyph.codePoint >= 0x80 && glyph.codePoint < 0xA0)) {
      // Controls, and the bytes the code page leaves undefined (which map to themselves).
      glyph.kind = SymbolGlyph::Kind::EMPTY;
    } else {
      glyph.kind = SymbolGlyph::Kind::LETTER;
      glyph.drawn = glyph.codePoint;
      // Only the drawn shape changes: index 0x61 draws U+0041, while codePoint stays U+0061.
      if (font.bCapitalsOnly && glyph.drawn >= u'a' && glyph.drawn <= u'z') glyph.drawn -= u'a' - u'A';
    }
    // Empty cells are stored too, so entry k is always symbol firstSymbol + k; in the tiny font,
    // which starts at 0x21, the digit 0 (0x30) is entry 15.
    symbols.push_back(glyph);
  }
  return symbols;
}

namespace {

// The characters above U+007F of each key's text in a language file.
struct LanguageFile {
  bool bComplete = false;
  std::map<std::string, std::set<char16_t>> texts;
};

LanguageFile readLanguageFile(std::string_view file, const char* which) {
  LanguageFile parsed;
  parsed.bComplete = file.starts_with("#complete");
  int lineNumber = 0;
  // Throws on every call, so the code after a failed check can rely on that check having held.
  const auto fail = [&](const std::string& problem) {
    throw RecipeError(std::string(which) + " line " + std::to_string(lineNumber) + ": " + problem);
  };
  std::size_t at = 0;
  while (at < file.size()) {
    std::size_t end = file.find('\n', at);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view line = file.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    std::size_t i = line.find('"');
    if (i == std::string_view::npos) fail("no quoted text");
    const std::size_t keyEnd = line.find_first_of(" \t", first);
    // The entry is made even when the text is pure ASCII. collectCharacters takes its presence to
    // mean the key is translated. A repeated key adds to the same set.
    std::set<char16_t>& found = parsed.texts[std::string(line.substr(first, std::min(keyEnd, i) - first))];
    const auto add = [&](char32_t c) {
      if (c > 0xFFFF) fail("a character outside the basic plane, which the fonts cannot map");
      if (c > 0x7F) found.insert(static_cast<char16_t>(c));
    };
    bool bClosed = false;
    // Each pass steps over a whole escape or character, so an escaped quote cannot end the text.
    for (++i; i < line.size();) {
      const unsigned char byte = static_cast<unsigned char>(line[i]);
      if (byte == '"') {
        bClosed = true;
        break;
      }
      if (byte == '\\') {
        if (i + 1 >= line.size()) fail("an escape at the end of the line");
        const char next = line[i + 1];
        if (next == '\\' || next == '"') {
          i += 2;
          continue;
        }
        const std::size_t close = line.find('}', i);
        if (next != 'u' || i + 2 >= line.size() || line[i + 2] != '{' || close == std::string_view::npos)
          fail("an unknown escape");
        std::uint32_t value = 0;
        const auto [ptr, error] = std::from_chars(line.data() + i + 3, line.data() + close, value, 16);
        if (error != std::errc() || ptr != line.data() + close) fail("a damaged \\u{} escape");
        add(value);
        i = close + 1;
        continue;
      }
      // UTF-8: the lead byte tells the length.
      const int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
      if (length == 0 || i + length > line.size()) fail("text that is not UTF-8");
      // The mask keeps the lead byte's payload bits, and each continuation byte adds six more: E3
      // 81 82 gives 3, then 0xC1, then 0x3042.
      char32_t c = length == 1 ? byte : byte & (0x7F >> length);
      for (int k = 1; k < length; ++k) {
        const unsigned char continuation = static_cast<unsigned char>(line[i + k]);
        if ((continuation & 0xC0) != 0x80) fail("text that is not UTF-8");
        c = c << 6 | (continuation & 0x3F);
      }
      add(c);
      i += length;
    }
    if (!bClosed) fail("a text without its closing quote");
  }
  return parsed;
}

}  // namespace

std::vector<char16_t> collectCharacters(std::string_view languageFile, std::string_view fallbackFile) {
  const LanguageFile language = readLanguageFile(languageFile, "language file");
  std::set<char16_t> found;
  for (const auto& [key, characters] : language.texts) found.insert(characters.begin(), characters.end());
  // A complete file leaves the fallback unparsed, so damage in the fallback goes unreported then.
  if (!language.bComplete && !fallbackFile.empty()) {
    const LanguageFile fallback = readLanguageFile(fallbackFile, "fallback file");
    for (const auto& [key, characters] : fallback.texts)
      if (!language.texts.count(key)) found.insert(characters.begin(), characters.end());
  }
  return std::vector<char16_t>(found.begin(), found.end());
}

std::vector<std::uint16_t> wideTable(const std::vector<char16_t>& extras) {
  // Indices 128 to 255 keep the zero set here. The first extra lands at 256, so two extras make a
  // table of 258 entries.
  std::vector<std::uint16_t> table(FIRST_EXTRA_SYMBOL, 0);
  for (int i = 0; i <= WIDE_LAST_MAIN_SYMBOL; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
  table.insert(table.end(), extras.begin(), extras.end());
  return table;
}

}  // namespace fontbuild
