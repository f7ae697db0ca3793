/*
 * Measures and draws text with an installed system font and checks that the two agree. Extents,
 * per-character widths and the cell height are compared with each other, and drawn pixels are
 * searched for ink to see that it stays where the widths say. Characters outside the basic plane,
 * characters the face lacks and text beyond the buffer are covered too. The tests draw into plain
 * 32-bit pixel vectors, cleared to zero beforehand so that a nonzero pixel means ink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/SystemFont.h"
#include "support/InkBox.h"

using platform::SystemFont;

namespace {

// The tests rely on DejaVu Sans being installed. A failed creation is recorded here but the null
// is still returned, so it does not end the calling test by itself.
std::unique_ptr<SystemFont> dejaVu(int height) {
  auto font = SystemFont::create("DejaVu Sans", height);
  EXPECT_NE(nullptr, font);
  return font;
}

TEST(SystemFont, CellHeightIsTheRequestedPixelHeight) {
  for (int height : {1, 7, 12, 24, 33}) {
    SCOPED_TRACE(height);
    auto font = dejaVu(height);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(height, font->getCellHeight());
    EXPECT_GT(font->getAscent(), 0);
    EXPECT_LE(font->getAscent(), height);
    EXPECT_EQ(height, font->getTextExtent(u"Hg").cy);
    EXPECT_EQ(height, font->getTextExtent(u"").cy);
    EXPECT_EQ(0, font->getTextExtent(u"").cx);
  }
}

TEST(SystemFont, AFamilyNothingIsCalledFallsBackToDejaVuSans) {
  auto font = SystemFont::create("Qzxv Nonexistent Grotesk", 12);
  ASSERT_NE(nullptr, font);
  EXPECT_EQ("DejaVu Sans", font->getFamilyName());
  EXPECT_FALSE(font->getFilePath().empty());
  EXPECT_GT(font->getTextExtent(u"Text").cx, 0);
}

// The text holds pairs such as AV and To that a kerning layout would draw closer together. The
// extent of the whole must still equal the sum of the single advances, each of which is a + b + c.
TEST(SystemFont, ExtentSumsTheAdvancesWithoutKerning) {
  auto font = dejaVu(24);
  int sum = 0;
  for (char16_t ch : std::u16string(u"AVATAR To")) {
    const platform::GlyphWidths widths = font->getCharWidths(ch);
    const int advance = font->getTextExtent(std::u16string(1, ch)).cx;
    EXPECT_EQ(advance, widths.a + widths.b + widths.c) << char(ch);
    sum += advance;
  }
  EXPECT_EQ(sum, font->getTextExtent(u"AVATAR To").cx);
}

TEST(SystemFont, SurrogatePairsAreOneCharacterAndLoneSurrogatesAreReplaced) {
  struct Case {
    std::u16string text;
    char32_t first, last;
  };
  // Empty text gives 0, and a surrogate without its partner gives U+FFFD. The last literal is
  // split in two because the letter a is also a hex digit and would otherwise be read as part of
  // the escape before it.
  const Case cases[] = {
      {u"", 0, 0},
      {u"a", U'a', U'a'},
      {u"ab", U'a', U'b'},
      {u"\U0001F600x\U0001F601", U'\U0001F600', U'\U0001F601'},
      {u"\xDC00"
       u"a\xD800",
       0xFFFD, 0xFFFD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.first, SystemFont::firstCharacter(c.text));
    EXPECT_EQ(c.last, SystemFont::lastCharacter(c.text));
  }
  // The pair is measured as one character, whatever glyph the face gives it.
  auto font = dejaVu(12);
  // Passed as one char32_t, whereas the text below holds the same character as two UTF-16 units.
  // Counting the units separately would add a second advance.
  const platform::GlyphWidths pair = font->getCharWidths(U'\U0001F600');
  EXPECT_EQ(font->getTextExtent(u"x").cx + pair.a + pair.b + pair.c, font->getTextExtent(u"x\U0001F600").cx);
}

// The greeting of a Korean or Japanese menu in the Latin face the menus ask for: the syllables and
// kana come from an installed face that has them (the build installs one), not as the face's
// missing-glyph box, and they sit in the same cell.
TEST(SystemFont, CharactersTheFaceLacksComeFromAFaceThatHasThem) {
  auto font = dejaVu(24);
  ASSERT_NE(nullptr, font);
  const std::u16string missing = u"\x0378";  // no character at all: the box
  const int width = 4 * 24, height = 24;
  auto inkOf = [&](const std::u16string& text) {
    std::vector<std::uint32_t> pixels(width * height, 0);
    font->drawText(text, 0, 0, pixels.data(), width, height);
    return pixels;
  };
  // The reference picture: a character drawn as the missing-glyph box would match it pixel for
  // pixel, since both are drawn at the same place and size.
  const std::vector<std::uint32_t> box = inkOf(missing);
  for (const char16_t* character : {u"\xC548", u"\x3088", u"\x305D"}) {  // 안, よ, そ
    const std::u16string text(character);
    SCOPED_TRACE(static_cast<int>(text[0]));
    const std::vector<std::uint32_t> drawn = inkOf(text);
    EXPECT_NE(box, drawn) << "drawn as the missing-glyph box";
    // More than 20 inked pixels rules out a blank drawing, which would also differ from the box.
    EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](std::uint32_t p) { return p != 0; }), 20);
    EXPECT_GT(font->getCharWidths(text[0]).b, 0);
    EXPECT_EQ(24, font->getTextExtent(text).cy);
  }
  EXPECT_EQ("DejaVu Sans", font->getFamilyName()) << "the font's own face stays the same";
}

TEST(SystemFont, InkLiesWithinEachCharactersWidthsAndCell) {
  for (int height : {12, 24}) {
    auto font = dejaVu(height);
    for (char16_t ch : std::u16string(u"AjWgf|Q_")) {
      SCOPED_TRACE(std::string(1, char(ch)) + " at " + std::to_string(height));
      // The origin is set in from the buffer's edges so that ink straying left, above or below the
      // cell shows up instead of being clipped. At height 24 the buffer is 72 by 48 and the cell
      // starts at (24, 12).
      const int width = 3 * height, bufferHeight = 2 * height, x = height, y = height / 2;
      std::vector<std::uint32_t> pixels(std::size_t(width) * bufferHeight, 0);
      font->drawText(std::u16string(1, ch), x, y, pixels.data(), width, bufferHeight);
      const InkBox box = findInk(pixels.data(), width, bufferHeight, blueInk);
      ASSERT_FALSE(box.empty());
      const platform::GlyphWidths widths = font->getCharWidths(ch);
      EXPECT_GE(box.left, x + widths.a);
      EXPECT_LE(box.right, x + widths.a + widths.b);
      EXPECT_GE(box.top, y);
      EXPECT_LE(box.bottom, y + height);
      // White on black: grey coverage, nothing in the alpha byte.
      for (std::uint32_t pixel : pixels) {
        const std::uint32_t blue = pixel & 0xFF;
        // Multiplying copies the blue byte into green and red, so 0x80 must come with 0x808080. A
        // set alpha byte would break the equality.
        ASSERT_EQ(blue * 0x010101u, pixel);
      }
    }
  }
}

TEST(SystemFont, InkOutsideTheBufferIsDropped) {
  auto font = dejaVu(24);
  std::vector<std::uint32_t> pixels(8 * 6, 0);
  // The 24-pixel cell starts at row -7, so the six buffer rows show its rows 7 to 12: the visible
  // part must still be drawn.
  font->drawText(u"WWWW", -5, -7, pixels.data(), 8, 6);
  EXPECT_FALSE(findInk(pixels.data(), 8, 6, blueInk).empty());
  // From here the text misses the buffer entirely, first beyond its far edges and then before its
  // near ones.
  font->drawText(u"WWWW", 500, 500, pixels.data(), 8, 6);
  font->drawText(u"WWWW", -500, -500, pixels.data(), 8, 6);
}

}  // namespace
