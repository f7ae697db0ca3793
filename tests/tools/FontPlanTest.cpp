// The plan of the font pages: which glyph each symbol index shows, mapped through the engine's own
// code-page tables; the characters a language file adds to a wide code page; and the code-point
// table written for them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recipe.h"
#include "core/CodePageTable.h"
#include "font/FontPlan.h"

namespace {

using fontbuild::SymbolGlyph;
using Kind = SymbolGlyph::Kind;

SymbolGlyph symbolOf(const char* codePage, const char* font, int index) {
  const fontbuild::FontStyle* style = fontbuild::findFontStyle(font);
  EXPECT_NE(nullptr, style) << font;
  const std::vector<SymbolGlyph> symbols = fontbuild::mainSymbols(codePage, *style);
  const int at = index - style->firstSymbol;
  EXPECT_TRUE(at >= 0 && at < static_cast<int>(symbols.size())) << codePage << " " << font << " " << index;
  return symbols.at(static_cast<std::size_t>(at));
}

TEST(FontPlanTest, SymbolsShowTheCharactersOfTheEnginesTables) {
  struct Case {
    const char* codePage;
    const char* font;
    int index;
    Kind kind;
    char16_t codePoint;
    char32_t drawn;
  };
  const Case cases[] = {
      {"1252", "font-small", 0x80, Kind::LETTER, 0x20AC, 0x20AC},  // the euro sign
      {"1250", "font-small", 0xB9, Kind::LETTER, 0x0105, 0x0105},  // ą, precomposed: Polish composes nothing
      {"1250", "font-large", 0x9C, Kind::LETTER, 0x015B, 0x015B},  // ś
      {"1252", "font-medium", u'A', Kind::LETTER, u'A', U'A'},
      {"1252", "font-small", 0x20, Kind::PLACEHOLDER, 0x20, 0},
      {"1252", "font-small", 0x81, Kind::EMPTY, 0x81, 0},  // undefined in 1252
      {"1252", "font-small", 0x00, Kind::EMPTY, 0x00, 0},
      {"1252", "font-small", 0x0E, Kind::EMPTY, 0x0E, 0},  // no icon there
      // The accents of the 1252 composites at their bytes; the ring is drawn as the ring above.
      {"1252", "font-small", 0x60, Kind::MARK, 0x0060, 0x0060},
      {"1252", "font-small-outline", 0xB4, Kind::MARK, 0x00B4, 0x00B4},
      {"1252", "font-large", 0x88, Kind::MARK, 0x02C6, 0x02C6},
      {"1252", "font-small", 0x98, Kind::MARK, 0x02DC, 0x02DC},
      {"1252", "font-small", 0xA8, Kind::MARK, 0x00A8, 0x00A8},
      {"1252", "font-small", 0xB0, Kind::MARK, 0x00B0, 0x02DA},
      {"1252", "font-small", 0xB8, Kind::CEDILLA, 0x00B8, 0x00B8},
      {"1252", "font-small", 0x7F, Kind::LETTER, 0x007F, 0x0131},  // the dotless base of ì í î ï
      {"1250", "font-small", 0x7F, Kind::EMPTY, 0x007F, 0},
      {"1250", "font-small", 0x60, Kind::LETTER, 0x0060, 0x0060},  // a plain grave: no composites
      // Icons in every code page and font.
      {"1250", "font-medium", 1, Kind::ICON, 0x0001, 0},
      {"Korean", "font-small", 16, Kind::ICON, 0x0010, 0},
      {"Japanese", "font-large", u'x', Kind::LETTER, u'x', U'x'},
      // The tiny font draws lower-case letters as capitals.
      {"1252", "font-tiny", u'x', Kind::LETTER, u'x', U'X'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codePage) + " " + c.font + " " + std::to_string(c.index));
    const SymbolGlyph glyph = symbolOf(c.codePage, c.font, c.index);
    EXPECT_EQ(c.kind, glyph.kind);
    EXPECT_EQ(c.codePoint, glyph.codePoint);
    if (c.kind == Kind::ICON)
      EXPECT_EQ(c.index, glyph.icon);
    else
      EXPECT_EQ(c.drawn, glyph.drawn);
  }
}

TEST(FontPlanTest, PagesCoverTheSymbolsEachFontReads) {
  const auto count = [](const char* codePage, const char* font) {
    return fontbuild::mainSymbols(codePage, *fontbuild::findFontStyle(font)).size();
  };
  EXPECT_EQ(256u, count("1252", "font-small"));
  EXPECT_EQ(256u, count("1250", "font-large"));
  EXPECT_EQ(128u, count("Japanese", "font-medium"));          // ASCII and the icons; 128 to 255 have no character
  EXPECT_EQ(0x7Eu - 0x21u + 1u, count("1252", "font-tiny"));  // printable ASCII
  EXPECT_EQ(0x7Eu - 0x21u + 1u, count("Korean", "font-tiny"));
  EXPECT_THROW(fontbuild::mainSymbols("1254", *fontbuild::findFontStyle("font-small")), RecipeError);
  EXPECT_EQ(nullptr, fontbuild::findFontStyle("font-huge"));
}

TEST(FontPlanTest, LanguageFilesGiveTheirCharactersAboveAscii) {
  const std::string file =
      "# a comment with ü is not text\n"
      "LANGUAGENAME  \"日本語\"\n"
      "\n"
      "CANCEL \"\\u{2}  キャンセル\"\n"
      "QUOTE \"\\\"«\\\\»\\\" \\u{A0}\"\n"
      "HELLO \"こんにちは、%s!\"\n";
  const std::vector<char16_t> found = fontbuild::collectCharacters(file);
  const std::u16string expected = u"\u00A0\u00AB\u00BB、こにはんちキセャルン日本語";
  std::u16string sorted(expected);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, std::u16string(found.begin(), found.end()));

  // Until the file is complete, the keys it leaves out show the fallback's texts.
  const std::string english = "LANGUAGENAME \"English\"\nCOPYRIGHT \"© 2009\"\nHELLO \"Héllo\"\n";
  const std::vector<char16_t> withFallback = fontbuild::collectCharacters("HELLO \"日\"\n", english);
  EXPECT_EQ((std::vector<char16_t>{0x00A9, 0x65E5}), withFallback);
  EXPECT_EQ((std::vector<char16_t>{0x65E5}), fontbuild::collectCharacters("#complete\nHELLO \"日\"\n", english));

  for (const char* damaged : {"KEY no quotes\n", "KEY \"open\n", "KEY \"\\q\"\n", "KEY \"\\u{12G}\"\n",
                              "KEY \"\\u{1F600}\"\n", "KEY \"\xE6\x97\"\n", "KEY \"\xFF\"\n"}) {
    SCOPED_TRACE(damaged);
    try {
      fontbuild::collectCharacters(std::string("OK \"a\"\n") + damaged);
      ADD_FAILURE() << "accepted";
    } catch (const RecipeError& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find("line 2")) << error.what();
    }
  }
}

TEST(FontPlanTest, WideTablesMapAsciiThenTheExtraCharacters) {
  const std::vector<std::uint16_t> table = fontbuild::wideTable({0x00E9, 0x65E5, 0xAC00});
  ASSERT_EQ(256u + 3u, table.size());
  for (int i = 0; i < 128; ++i) EXPECT_EQ(i, table[static_cast<std::size_t>(i)]);
  for (int i = 128; i < 256; ++i) EXPECT_EQ(0, table[static_cast<std::size_t>(i)]);
  EXPECT_EQ(0x00E9, table[256]);
  EXPECT_EQ(0xAC00, table[258]);

  // The file: version 1, the entry count, one 32-bit entry per symbol; the fonts read it back.
  const std::vector<std::uint8_t> bytes = CodePageTable::writeFile(table);
  ASSERT_EQ(8u + 4u * 259u, bytes.size());
  EXPECT_EQ((std::vector<std::uint8_t>{1, 0, 0, 0, 3, 1, 0, 0}),
            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8));
  EXPECT_EQ((std::vector<std::uint8_t>{0x00, 0xAC, 0, 0}), std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()));
  std::vector<std::uint16_t> read;
  std::string problem;
  ASSERT_TRUE(CodePageTable::readFile(bytes.data(), bytes.size(), read, problem)) << problem;
  EXPECT_EQ(table, read);
}

}  // namespace
