/*
 * Tests how marked-up text is split into lines and coloured spans. A TextBlock breaks its text at
 * spaces and '|' into TextLines, and a TextLine splits its text at colour marks into TextSpans,
 * handing the colour in force at its end on to the next line. The tests give maximum widths as the
 * measured width of a sample text, so a case says which words just fit. The reading order comes
 * from the fixture's texts object and has to be set before a block is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TextUtils.h"
#include "render/FontQuad.h"
#include "render/TextBlock.h"
#include "render/TextLine.h"
#include "render/TextSpan.h"
#include "support/GlyphPages.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"

namespace {

constexpr UColor DEFAULT = TextSpan::DEFAULT_TEXT_COLOUR;
constexpr UColor RED(0xFFFF0000u);

// A font of the printable ASCII glyphs, each 4 wide and 16 high with a spacing of 1, and a space of
// 4, in a language whose reading order the test chooses.
class TextWrapTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    useTexts(texts);
    // 94 glyphs from '!' reach exactly to '~'; the space is not among them.
    page = makeUniformPage(94, 4, 16);
    font = std::make_unique<FontQuad>();
    font->addSourceTexture(page.get(), u'!');
    font->updateScale();
  }
  void TearDown() override {
    // Destroyed by hand because the fixture's members would otherwise outlive the base class's
    // TearDown.
    font.reset();
    RenderTest::TearDown();
  }

  // Colour marks in the text are measured as mark-up, not as glyphs.
  float widthOf(const UString& text) { return static_cast<float>(font->measureMarkedRaw(text).width); }

  // Each line's text, its spans joined.
  static std::vector<std::string> lineTexts(const TextBlock& block) {
    std::vector<std::string> lines;
    for (const TextLine* line : block.getLines()) {
      UString text;
      // Joining the spans hides where the colour changes, so a test of the line breaks does not
      // depend on the mark-up.
      for (const TextSpan* span : line->getSpans()) text += span->text;
      lines.push_back(toUtf8(text));
    }
    return lines;
  }

  FontTexts texts;
  std::unique_ptr<Texture> page;
  std::unique_ptr<FontQuad> font;
};

TEST_F(TextWrapTest, WrapsAtSpacesAndForcedBreaks) {
  struct Case {
    const char16_t* text;
    const char16_t* widest;  // the text that just fits the maximum width
    std::vector<std::string> lines;
  } const cases[] = {
      {u"one two three", u"one two", {"one two", "three"}},
      {u"a|b", u"a b c d", {"a", "b"}},
      {u"a||b", u"a b c d", {"a", "", "b"}},
      {u"one two|three four", u"one two three four", {"one two", "three four"}},
      {u"tiny enormousword end", u"tiny end", {"tiny", "enormousword", "end"}},
      {u"enormousword", u"abc", {"enormousword"}},
      {u"", u"abc", {""}},
  };
  for (const Case& c : cases) {
    const TextBlock block(*font, widthOf(c.widest), -1.0f, c.text);
    EXPECT_EQ(c.lines, lineTexts(block)) << toUtf8(c.text);
  }
}

TEST_F(TextWrapTest, RightToLeftTakesTheLinesFromTheEnd) {
  // The lines are filled from the last word backwards: "three", then "two three", after which
  // "one" no longer fits. Filled from the front, the same width would give "one two" and "three".
  // Words within a line keep their order.
  texts.rtl = 1;
  const TextBlock block(*font, widthOf(u"two three"), -1.0f, u"one two three");
  EXPECT_EQ((std::vector<std::string>{"two three", "one"}), lineTexts(block));
  const TextBlock forced(*font, 1000.0f, -1.0f, u"a||b c");
  EXPECT_EQ((std::vector<std::string>{"b c", "", "a"}), lineTexts(forced));
  const TextBlock lone(*font, widthOf(u"ab"), -1.0f, u"enormous ab");
  EXPECT_EQ((std::vector<std::string>{"ab", "enormous"}), lineTexts(lone));
}

TEST_F(TextWrapTest, BlockSize) {
  // The single empty line adds no height, even with a line height of 20.
  const TextBlock empty(*font, 100.0f, 20.0f, u"");
  EXPECT_EQ(1u, empty.getLines().size());
  EXPECT_EQ(0.0f, empty.width);
  EXPECT_EQ(0.0f, empty.height);
  EXPECT_EQ(DEFAULT, empty.getLines()[0]->colour);

  // The sums below rest on this height.
  ASSERT_EQ(16, font->fontHeight);
  const TextBlock three(*font, 100.0f, 20.0f, u"a|bbb|cc");
  // The line height is the step from one line to the next, and the last line adds only the font's
  // height: 2 × 20 + 16 = 56.
  EXPECT_EQ(56.0f, three.height);
  // The widest line, with the spacing after its last glyph.
  EXPECT_EQ(font->getTextExtent(true, nullptr, 0, u"bbb").width, three.width);
  // A negative line height is the font's.
  const TextBlock own(*font, 100.0f, -1.0f, u"a|b");
  EXPECT_EQ(16.0f, own.lineHeight);
  EXPECT_EQ(32.0f, own.height);
}

TEST_F(TextWrapTest, MarkupSplitsALineIntoColouredSpans) {
  // The closing mark has no text after it, so it makes no span, but it still sets the colour the
  // line ends in. The mark 000001 returns to the default colour.
  const TextLine line(*font, DEFAULT, u"\x1E{ff0000}red\x1E{000001} plain\x1E{00ff00}");
  const std::vector<TextSpan*> spans = line.getSpans();
  ASSERT_EQ(2u, spans.size());
  EXPECT_EQ(u"red", spans[0]->text);
  EXPECT_EQ(RED, spans[0]->colour);
  EXPECT_EQ(u" plain", spans[1]->text);
  EXPECT_EQ(DEFAULT, spans[1]->colour);
  EXPECT_EQ(font->getTextExtent(true, nullptr, 0, u"red").width, spans[0]->width);
  EXPECT_EQ(spans[0]->width + spans[1]->width, line.width);
  // The colour at the end of the line, made opaque.
  EXPECT_EQ(UColor(0xFF00FF00u), line.colour);

  // An empty text is one empty span in the starting colour.
  const TextLine empty(*font, RED, u"");
  ASSERT_EQ(1u, empty.getSpans().size());
  EXPECT_EQ(u"", empty.getSpans()[0]->text);
  EXPECT_EQ(RED, empty.colour);
}

TEST_F(TextWrapTest, TheColourCarriesOverAWrappedLine) {
  const TextBlock block(*font, widthOf(u"one two"), -1.0f, u"\x1E{ff0000}one two three");
  const std::vector<TextLine*> lines = block.getLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(RED, lines[0]->colour);
  ASSERT_EQ(1u, lines[1]->getSpans().size());
  // The second line holds no mark of its own; its red can only come from the end of the first.
  EXPECT_EQ(u"three", lines[1]->getSpans()[0]->text);
  EXPECT_EQ(RED, lines[1]->getSpans()[0]->colour);
}

TEST_F(TextWrapTest, MalformedAndIncompleteMarkupIsDroppedAndLogged) {
  // A mark is nine characters, from \x1E to the closing brace, and a bad one is dropped at that
  // full length: in the second case the eight characters after \x1E go, and "b" stays. Nine \x1E
  // in a row are therefore one bad mark, logged once. At the end of the text whatever is left is
  // dropped. Some literals are split in two because a hex escape would otherwise swallow the hex
  // digits that follow it.
  struct Case {
    const char16_t* text;
    std::vector<std::string> spans;
    UColor endColour;
  } const cases[] = {
      {u"a\x1E{zzzzzz}b", {"a", "b"}, RED},
      {u"a\x1E"
       u"ff0000}}b",
       {"a", "b"},
       RED},
      {u"a\x1E{ff", {"a"}, RED},
      {u"a\x1E", {"a"}, RED},
      {u"\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E", {}, RED},
      {u"a\x1E{\x00e9"
       u"00000}b",
       {"a", "b"},
       RED},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so the count of one message below is that case's own.
    LogCapture capture;
    const TextLine line(*font, RED, c.text);
    std::vector<std::string> spans;
    for (const TextSpan* span : line.getSpans()) {
      spans.push_back(toUtf8(span->text));
      EXPECT_EQ(RED, span->colour);
    }
    EXPECT_EQ(c.spans, spans) << toUtf8(c.text);
    EXPECT_EQ(c.endColour, line.colour);
    const std::vector<std::string> logged = capture.texts();
    ASSERT_EQ(1u, logged.size()) << toUtf8(c.text);
    EXPECT_NE(std::string::npos, logged[0].find("Dropped the colour mark-up")) << logged[0];
  }
  // Wrapping a line of such text neither ends the program nor loses the words around it.
  const TextBlock block(*font, widthOf(u"one two"), -1.0f, u"one two\x1E{zzzzzz} three");
  EXPECT_EQ((std::vector<std::string>{"one two", "three"}), lineTexts(block));
}

}  // namespace
