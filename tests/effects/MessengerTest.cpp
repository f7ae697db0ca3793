// Message lines on the headless engine, ticked by hand: the line that replaces the old one, the
// pop-up schedule, the glyph's scale and fade about its bottom centre, composite characters,
// characters without a glyph, plain lines and the mark-up that other players' texts may carry.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "TextEffectsTest.h"
#include "effects/Messenger.h"
#include "effects/MessengerGlyph.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "support/LogCapture.h"

namespace {

class MessengerTest : public TextEffectsTest {
 protected:
  void SetUp() override {
    TextEffectsTest::SetUp();
    messenger.pFont = font.get();
    messenger.position = Vector3f(100.0f, 50.0f, 0.0f);
    messenger.bAnimated = true;
  }
  void TearDown() override {
    messenger.deleteChildren();
    TextEffectsTest::TearDown();
  }

  std::vector<MessengerGlyph*> glyphs() const {
    std::vector<MessengerGlyph*> found;
    for (BasicLink* c = messenger.firstChild; c; c = c->next) found.push_back(dynamic_cast<MessengerGlyph*>(c));
    return found;
  }
  std::size_t childCount() const {
    std::size_t n = 0;
    for (BasicLink* c = messenger.firstChild; c; c = c->next) ++n;
    return n;
  }
  // Ticks the messenger in steps of dt until total seconds have passed since the call.
  void run(double total, double dt = 1.0 / 64) {
    for (double t = 0.0; t < total - 1e-9; t += dt) messenger.tick(t, dt);
  }

  Messenger messenger;
};

TEST_F(MessengerTest, AnEmptyTextRemovesTheLineAndAnEmptyMessengerGoes) {
  messenger.setText(u"abc", 2.0);
  ASSERT_EQ(3u, childCount());
  messenger.setText(u"", 2.0);
  EXPECT_EQ(0u, childCount());
  EXPECT_TRUE(drawsOf(messenger).empty());
  // Removal waits for the tick; an owner that keeps its messenger clears the flag.
  EXPECT_FALSE(messenger.bDeleted);
  messenger.bRemoveWhenEmpty = false;
  messenger.tick(0.0, 0.01);
  EXPECT_FALSE(messenger.bDeleted);
  messenger.bRemoveWhenEmpty = true;
  messenger.tick(0.01, 0.01);
  EXPECT_TRUE(messenger.bDeleted);
}

TEST_F(MessengerTest, ASecondTextReplacesTheFirstAndStartsFromItsOwnBeginning) {
  messenger.setText(u"abcdef", 2.0);
  run(0.5);
  messenger.setText(u"WW", 2.0);
  const std::vector<MessengerGlyph*> line = glyphs();
  ASSERT_EQ(2u, line.size());
  EXPECT_EQ(0.0, line[0]->timeInState);
  EXPECT_EQ(0.0, line[0]->delay);
  EXPECT_EQ(0.5, line[1]->delay);
  // Nothing shows before the new line's first tick: its glyphs pop up from nothing.
  for (const auto& draw : drawsOf(messenger)) EXPECT_EQ(0.0f, draw.world.m[0][0]);
  messenger.tick(0.0, 0.1);
  EXPECT_GT(line[0]->scale.x, 0.0f);
  EXPECT_EQ(0.0f, line[1]->scale.x);
}

TEST_F(MessengerTest, GlyphsPopUpOneAfterAnotherWithinASecond) {
  struct Case {
    const char16_t* text;
    double lastDelay;
  } const cases[] = {{u"a", 0.0}, {u"ab", 0.5}, {u"abcdefghij", 0.9}};
  for (const Case& c : cases) {
    messenger.setText(c.text, 3.0);
    const std::vector<MessengerGlyph*> line = glyphs();
    ASSERT_FALSE(line.empty());
    EXPECT_DOUBLE_EQ(c.lastDelay, line.back()->delay) << toUtf8(c.text);
    for (const MessengerGlyph* glyph : line) EXPECT_EQ(3.0, glyph->duration);
  }
  // The tenth glyph is still invisible just before 0.9 s and growing just after.
  run(0.875);
  MessengerGlyph* last = glyphs().back();
  EXPECT_EQ(0.0f, last->scale.x);
  run(0.0625);
  EXPECT_GT(last->scale.x, 0.0f);
}

TEST_F(MessengerTest, TheLineIsCentredAndAGlyphScalesAboutItsBottomCentre) {
  // "aWb" is 4 + 1 + 8 + 1 + 4 = 18 wide: the pen starts at 100 - 9.
  messenger.setText(u"aWb", 2.0);
  const std::vector<MessengerGlyph*> line = glyphs();
  ASSERT_EQ(3u, line.size());
  EXPECT_EQ(Vector3f(93.0f, 50.0f, 0.0f), line[0]->basePoint);
  EXPECT_EQ(Vector3f(100.0f, 50.0f, 0.0f), line[1]->basePoint);
  EXPECT_EQ(Vector3f(107.0f, 50.0f, 0.0f), line[2]->basePoint);

  // The pop-up overshoots to 1.414 half way and settles at 1; then the glyph fades out in its last
  // quarter second.
  const auto popScale = [](double t) {
    return 1.414f * static_cast<float>(std::sin(3.0 * std::numbers::pi / 4.0 * t));
  };
  struct Step {
    double until;  // the age the glyph has reached
    float scale;
    int alpha;
  } const steps[] = {
      {0.0625, popScale(0.25), 255},
      {0.125, popScale(0.5), 255},
      {0.25, 1.0f, 255},
      {1.75, 1.0f, 255},
      {1.875, 1.0f, 191},
      {2.0, 1.0f, 0},
  };
  messenger.setText(u"W", 2.0);
  MessengerGlyph& w = *glyphs().at(0);
  EXPECT_EQ(Vector3f(100.0f, 50.0f, 0.0f), w.basePoint);
  double age = 0.0;
  for (const Step& s : steps) {
    run(s.until - age);
    age = s.until;
    SCOPED_TRACE(age);
    EXPECT_NEAR(s.scale, w.scale.x, 1e-5f);
    EXPECT_EQ(w.scale.x, w.scale.y);
    EXPECT_EQ(s.alpha, w.color.getAlpha());
    // The drawn quad's bottom centre stays on the base point.
    const auto draws = drawsOf(w);
    ASSERT_EQ(1u, draws.size());
    const Vector3f topLeft = topLeftOf(draws[0]);
    EXPECT_NEAR(100.0f, topLeft.x + 4.0f * w.scale.x, 1e-4f);
    EXPECT_NEAR(50.0f, topLeft.y - 10.0f * w.scale.y, 1e-4f);
  }
  EXPECT_FALSE(w.bDeleted);
  EXPECT_FALSE(messenger.bDeleted);
  // Past its end the glyph goes, and the empty messenger with it.
  run(1.0 / 64);
  EXPECT_EQ(nullptr, messenger.firstChild);
  EXPECT_TRUE(messenger.bDeleted);
}

TEST_F(MessengerTest, AQuarterSecondGlyphPopsAndFadesInTheSameQuarterSecond) {
  messenger.setText(u"a", 0.25);
  MessengerGlyph& glyph = *glyphs().at(0);
  run(0.125);
  EXPECT_NEAR(1.414f * std::sin(3.0f * std::numbers::pi_v<float> / 8.0f), glyph.scale.x, 1e-5f);
  EXPECT_EQ(191, glyph.color.getAlpha());  // 255 × (1 - 0.5²)
  run(0.125);
  EXPECT_EQ(0, glyph.color.getAlpha());
  run(1.0 / 64);
  EXPECT_EQ(nullptr, messenger.firstChild);
}

TEST_F(MessengerTest, ACompositeCharacterGivesTwoGlyphsWithOneTiming) {
  messenger.setText(u"e\u00e9", 2.0);
  const std::vector<MessengerGlyph*> line = glyphs();
  ASSERT_EQ(3u, line.size());
  const FontSymbol& acute = font->getSymbol(0xE9);
  ASSERT_NE(nullptr, acute.pAccentQuad);
  EXPECT_EQ(acute.pBaseQuad, line[1]->pSkin);
  EXPECT_EQ(acute.pAccentQuad, line[2]->pSkin);
  EXPECT_EQ(line[1]->delay, line[2]->delay);
  EXPECT_EQ(line[1]->duration, line[2]->duration);
  EXPECT_EQ(0.5, line[2]->delay);
  // The accent stands where the font draws it over its letter: its offsets from the pen.
  EXPECT_EQ(line[1]->basePoint.x - 2.0f + static_cast<float>(acute.accentOffsetX) + 1.5f, line[2]->basePoint.x);
  EXPECT_EQ(50.0f + static_cast<float>(acute.accentOffsetY), line[2]->basePoint.y);
  // Both draw once they have popped up.
  run(0.75);
  EXPECT_EQ(3u, drawsOf(messenger).size());
}

TEST_F(MessengerTest, ACharacterWithoutAGlyphAdvancesByTheDefaultAndNeverDraws) {
  // "a b": 4 + 1, the space's 4 (a character without a glyph has no spacing), then 4: 13 wide.
  messenger.setText(u"a b", 1.0);
  const std::vector<MessengerGlyph*> line = glyphs();
  ASSERT_EQ(3u, line.size());
  EXPECT_EQ(nullptr, line[1]->pSkin);
  EXPECT_EQ(Vector3f(93.5f + 9.0f + 2.0f, 50.0f, 0.0f), line[2]->basePoint);
  run(0.75);
  EXPECT_EQ(2u, drawsOf(messenger).size());
  // It ends on time: one duration after its pop-up start at 1/3 s.
  run(0.5);
  EXPECT_EQ(2u, childCount());
  run(0.09375);
  EXPECT_EQ(1u, childCount());
}

TEST_F(MessengerTest, APlainLineIsOneFadingLabelThatLivesOneSecondLonger) {
  messenger.bAnimated = false;
  messenger.setText(u"abc", 2.0);
  ASSERT_EQ(1u, childCount());
  auto* label = dynamic_cast<TextLabel*>(messenger.firstChild);
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(u"abc", label->text);
  EXPECT_EQ(TEXT_HCENTRE | TEXT_BOTTOM, label->flags);
  EXPECT_FALSE(label->bShadow);
  EXPECT_EQ(3.0, label->lifetime);
  EXPECT_EQ(1.0, label->fadeInTime);
  EXPECT_EQ(1.0, label->fadeOutTime);
  EXPECT_EQ(Vector3f(100.0f, 50.0f, 0.0f), label->position);
  EXPECT_EQ(0xffffffffu, label->color.argb);

  run(0.5);
  EXPECT_EQ(127, label->color.getAlpha());
  run(2.5);
  EXPECT_EQ(label, messenger.firstChild);
  EXPECT_TRUE(drawsOf(messenger).empty());  // its lifetime is over
  EXPECT_FALSE(messenger.bDeleted);
  messenger.tick(3.0, 0.01);
  EXPECT_EQ(nullptr, messenger.firstChild);
  EXPECT_TRUE(messenger.bDeleted);
}

TEST_F(MessengerTest, MarkupIsNeverDrawnAndACutShortMarkupIsDropped) {
  struct Case {
    bool bAnimated;
    const char16_t* text;
    const char16_t* shown;
    bool bLogged;
  } const cases[] = {
      {true, u"ab\x1E{ff", u"ab", true},
      {false, u"ab\x1E{ff", u"ab", true},
      {true, u"ab\x1E", u"ab", true},
      {true, u"\x1E{ff0000}ab\x1E{zzzzzz}c", u"abc", true},
      {false, u"\x1E{ff0000}ab\x1E{zzzzzz}c", u"abc", true},
      {true, u"\x1E{ff0000}ab", u"ab", false},
      {true, u"\x1E{ff00", u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    LogCapture capture;
    messenger.bAnimated = c.bAnimated;
    messenger.setText(c.text, 2.0);
    EXPECT_EQ(c.bLogged, !capture.texts().empty());
    if (c.bAnimated) {
      std::vector<Skin*> expected, drawn;
      for (const char16_t k : UString(c.shown)) expected.push_back(font->getSymbol(k).pBaseQuad);
      for (const MessengerGlyph* glyph : glyphs()) drawn.push_back(glyph->pSkin);
      EXPECT_EQ(expected, drawn);
    } else {
      ASSERT_NE(nullptr, messenger.firstChild);
      EXPECT_EQ(UString(c.shown), static_cast<TextLabel*>(messenger.firstChild)->text);
    }
  }
}

}  // namespace
