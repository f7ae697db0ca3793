// Speech bubbles on the headless engine, ticked by hand: how long a text shows, the frame's size
// and place, the text's place and colours, the mirrored bubble, the shadow, hiding and removal,
// and the mark-up that chat texts may carry.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "TextEffectsTest.h"
#include "core/CoreServices.h"
#include "core/ResourceManager.h"
#include "effects/SpeechBubble.h"
#include "render/NinePatchFrame.h"
#include "render/TextBlock.h"
#include "render/TextLine.h"
#include "support/FatalText.h"
#include "support/LogCapture.h"

namespace {

using DrawRecord = platform::RecordingGraphicsDevice::DrawRecord;

constexpr std::size_t FRAME_DRAWS = 3;  // the frame's three strips
constexpr platform::D3DCOLOR PINK = 0xffff8080u;

class SpeechBubbleTest : public TextEffectsTest {
 protected:
  std::unique_ptr<SpeechBubble> bubble(float x, float y, const UString& text, std::int32_t style = 0) {
    auto made = std::make_unique<SpeechBubble>(style);
    made->setPosition(x, y, 0.0f);
    made->setText(0.0f, text, 0.0);
    return made;
  }
  // The draws of the text: those after the frame's.
  std::vector<DrawRecord> textDraws(SpeechBubble& b) {
    std::vector<DrawRecord> draws = drawsOf(b);
    EXPECT_GE(draws.size(), FRAME_DRAWS);
    draws.erase(draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(std::min(FRAME_DRAWS, draws.size())));
    return draws;
  }
};

TEST_F(SpeechBubbleTest, ATextShowsForItsDurationOrOneTenthOfASecondACharacterAtLeast2Point5) {
  struct Case {
    UString text;
    double duration;
    double shown;
  } const cases[] = {
      {UString(10, u'a'), 0.0, 2.5},
      {UString(40, u'a'), 0.0, 4.0},
      {UString(40, u'a'), -1.0, 4.0},
      {u"ab", 1.5, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    SpeechBubble b(0);
    b.setText(0.0f, c.text, c.duration);
    EXPECT_DOUBLE_EQ(c.shown, b.timeLeft);
    b.tick(0.0, c.shown / 2);
    EXPECT_FALSE(b.bDeleted);
    EXPECT_GT(drawsOf(b).size(), FRAME_DRAWS);
    b.tick(c.shown / 2, c.shown / 2);
    EXPECT_TRUE(b.bDeleted);
    EXPECT_TRUE(drawsOf(b).empty());
  }
}

TEST_F(SpeechBubbleTest, TheFrameFitsTheWrappedTextAndIsAtLeast40By40) {
  struct Case {
    const char16_t* text;
    float maxWidth;
    float width, height;
  } const cases[] = {
      {u"ab", 0.0f, 40.0f, 40.0f},                        // 10 × 10 of text
      {u"abcdefghij klmnopqrst", 100.0f, 70.0f, 40.0f},   // two lines of 50 within 80
      {u"abcdefghij klmnopqrst", 200.0f, 124.0f, 40.0f},  // one line of 104
      {u"a|b|c|d", 0.0f, 40.0f, 60.0f},                   // four lines of 10: 40 high
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    SpeechBubble b(0);
    b.setPosition(100.0f, 50.0f, 0.0f);
    b.setText(c.maxWidth, c.text, 0.0);
    EXPECT_EQ(c.width, b.getFrame()->width);
    EXPECT_EQ(c.height, b.getFrame()->height);
    // Its bottom-left corner lies on the position.
    const std::vector<DrawRecord> draws = drawsOf(b);
    ASSERT_GE(draws.size(), FRAME_DRAWS);
    EXPECT_EQ(Vector3f(100.0f, 50.0f + c.height, 0.0f), topLeftOf(draws[0]));
    EXPECT_EQ(Vector3f(100.0f + c.width / 2, 50.0f + c.height / 2, 0.0f), b.boundsCentre);
  }
  // Without a width the text wraps to a third of the screen less the padding: ten words of 20
  // with the spaces between them are 236 wide, an eleventh would make 260.
  UString words;
  for (int i = 0; i < 12; ++i) words += i ? u" aaaa" : u"aaaa";
  SpeechBubble b(0);
  b.setText(0.0f, words, 0.0);
  ASSERT_NE(nullptr, b.pTextBlock);
  const std::vector<TextLine*> lines = b.pTextBlock->getLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(236.0f, lines[0]->width);
}

TEST_F(SpeechBubbleTest, TheTextIsCentredInTheBodyInTheBubblesColourOrItsOwn) {
  auto b = bubble(260.0f, 50.0f, u"ab \x1E{ff0000}cd");
  // "ab cd" is 24 wide: a frame of 44 × 40 with its centre at (282, 70); the text stands 5 above
  // the middle.
  const std::vector<DrawRecord> text = textDraws(*b);
  ASSERT_EQ(4u, text.size());
  const Vector3f expected[] = {
      {270.0f, 80.0f, 0.0f}, {275.0f, 80.0f, 0.0f}, {284.0f, 80.0f, 0.0f}, {289.0f, 80.0f, 0.0f}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(expected[i], topLeftOf(text[i])) << i;
    EXPECT_EQ(i < 2 ? PINK : 0xffff0000u, text[i].textureFactor) << i;
  }
  // A second line stands one line height lower.
  b->setText(0.0f, u"ab|cd", 0.0);
  const std::vector<DrawRecord> two = textDraws(*b);
  ASSERT_EQ(4u, two.size());
  EXPECT_EQ(Vector3f(275.0f, 85.0f, 0.0f), topLeftOf(two[0]));
  EXPECT_EQ(Vector3f(275.0f, 75.0f, 0.0f), topLeftOf(two[2]));
}

TEST_F(SpeechBubbleTest, AMirroredBubbleMirrorsItsFrameButNotItsText) {
  auto plain = bubble(260.0f, 50.0f, u"ab cd", 1);
  // A frame of 44 × 40: the mirrored one reaches from its position 44 to the left.
  auto mirrored = bubble(304.0f, 50.0f, u"ab cd", 1);
  mirrored->setScale(-1.0f, 1.0f, 1.0f);
  const std::vector<DrawRecord> plainDraws = drawsOf(*plain);
  const std::vector<DrawRecord> mirroredDraws = drawsOf(*mirrored);
  ASSERT_EQ(plainDraws.size(), mirroredDraws.size());
  ASSERT_EQ(FRAME_DRAWS + 4, mirroredDraws.size());
  // The frame covers the same place, drawn the other way round.
  EXPECT_EQ(plain->boundsCentre, mirrored->boundsCentre);
  for (std::size_t i = 0; i < FRAME_DRAWS; ++i) {
    EXPECT_GT(plainDraws[i].world.m[0][0], 0.0f);
    EXPECT_LT(mirroredDraws[i].world.m[0][0], 0.0f);
  }
  // The glyphs keep a positive x scale and stand where the unmirrored bubble's stand.
  for (std::size_t i = FRAME_DRAWS; i < mirroredDraws.size(); ++i) {
    EXPECT_GT(mirroredDraws[i].world.m[0][0], 0.0f) << i;
    EXPECT_EQ(topLeftOf(plainDraws[i]), topLeftOf(mirroredDraws[i])) << i;
  }
  // Style 1 draws from the second skin of the art.
  EXPECT_EQ(bubbleArt->skins[1].get(), plain->getFrame()->pSource);
  EXPECT_EQ(bubbleArt->skins[0].get(), bubble(0.0f, 0.0f, u"ab")->getFrame()->pSource);
}

TEST_F(SpeechBubbleTest, TheShadowFallsFourBelowOnlyWithTheDevicesEffects) {
  auto b = bubble(100.0f, 50.0f, u"ab");
  graphics->bTextShadows = false;
  const std::vector<DrawRecord> plain = drawsOf(*b);
  graphics->bTextShadows = true;
  const std::vector<DrawRecord> shadowed = drawsOf(*b);
  ASSERT_EQ(plain.size() + FRAME_DRAWS, shadowed.size());
  for (std::size_t i = 0; i < FRAME_DRAWS; ++i) {
    EXPECT_EQ(0x40000000u, shadowed[i].textureFactor);
    EXPECT_EQ(topLeftOf(plain[i]) + Vector3f(0.0f, -4.0f, 0.0f), topLeftOf(shadowed[i]));
  }
  EXPECT_EQ(topLeftOf(plain[0]), topLeftOf(shadowed[FRAME_DRAWS]));
}

TEST_F(SpeechBubbleTest, AnEmptyTextHidesTheBubbleAndKeepsItsTextBlock) {
  auto b = bubble(0.0f, 0.0f, u"hello");
  const TextBlock* block = b->pTextBlock;
  ASSERT_NE(nullptr, block);
  b->setText(0.0f, u"", 5.0);
  EXPECT_EQ(0.0, b->timeLeft);
  EXPECT_EQ(block, b->pTextBlock);
  EXPECT_TRUE(drawsOf(*b).empty());
  // A bubble its owner keeps stays, hidden, until the next text.
  b->bRemoveWhenDone = false;
  b->tick(0.0, 1.0);
  EXPECT_FALSE(b->bDeleted);
  b->setText(0.0f, u"again", 1.0);
  EXPECT_FALSE(drawsOf(*b).empty());
}

TEST_F(SpeechBubbleTest, AFreshBubbleWithoutTextRemovesItselfOnItsFirstTick) {
  SpeechBubble b(0);
  EXPECT_TRUE(b.bRemoveWhenDone);
  EXPECT_EQ(nullptr, b.pTextBlock);
  EXPECT_TRUE(drawsOf(b).empty());
  b.tick(0.0, 0.01);
  EXPECT_TRUE(b.bDeleted);
}

TEST_F(SpeechBubbleTest, MarkupIsNeverDrawnAndACutShortMarkupIsDropped) {
  struct Case {
    const char16_t* text;
    std::size_t glyphs;
  } const cases[] = {
      {u"hello\x1E{ff", 5},
      {u"hello\x1E", 5},
      {u"he\x1E{zzzzzz}llo", 5},
      {u"\x1E{ff00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    LogCapture capture;
    auto b = bubble(0.0f, 0.0f, c.text);
    EXPECT_EQ(c.glyphs, textDraws(*b).size());
    EXPECT_FALSE(capture.texts().empty());
  }
}

TEST_F(SpeechBubbleTest, MissingArtEndsTheProgramNamingIt) {
  ResourceManager fontOnly;
  fontOnly.addResource(font.get(), u"fontSmall");
  ResourceManager* engines = std::exchange(coreServices().resourceManager, &fontOnly);
  const std::string text = fatalText([] { SpeechBubble b(1); });
  coreServices().resourceManager = engines;
  EXPECT_NE(std::string::npos, text.find("Could not find resource 'gui-game-speechBubble:1'.")) << text;
}

}  // namespace
