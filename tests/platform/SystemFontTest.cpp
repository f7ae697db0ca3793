#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/InkBox.h"
#include "platform/SystemFont.h"

using platform::SystemFont;

namespace {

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
  const Case cases[] = {
      {u"", 0, 0},
      {u"a", U'a', U'a'},
      {u"ab", U'a', U'b'},
      {u"\U0001F600x\U0001F601", U'\U0001F600', U'\U0001F601'},
      {u"\xDC00" u"a\xD800", 0xFFFD, 0xFFFD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.first, SystemFont::firstCharacter(c.text));
    EXPECT_EQ(c.last, SystemFont::lastCharacter(c.text));
  }
  // The pair is measured as one character, whatever glyph the face gives it.
  auto font = dejaVu(12);
  const platform::GlyphWidths pair = font->getCharWidths(U'\U0001F600');
  EXPECT_EQ(font->getTextExtent(u"x").cx + pair.a + pair.b + pair.c, font->getTextExtent(u"x\U0001F600").cx);
}

TEST(SystemFont, InkLiesWithinEachCharactersWidthsAndCell) {
  for (int height : {12, 24}) {
    auto font = dejaVu(height);
    for (char16_t ch : std::u16string(u"AjWgf|Q_")) {
      SCOPED_TRACE(std::string(1, char(ch)) + " at " + std::to_string(height));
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
        ASSERT_EQ(blue * 0x010101u, pixel);
      }
    }
  }
}

TEST(SystemFont, InkOutsideTheBufferIsDropped) {
  auto font = dejaVu(24);
  std::vector<std::uint32_t> pixels(8 * 6, 0);
  font->drawText(u"WWWW", -5, -7, pixels.data(), 8, 6);
  EXPECT_FALSE(findInk(pixels.data(), 8, 6, blueInk).empty());
  font->drawText(u"WWWW", 500, 500, pixels.data(), 8, 6);
  font->drawText(u"WWWW", -500, -500, pixels.data(), 8, 6);
}

}  // namespace
