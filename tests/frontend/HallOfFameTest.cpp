// The hall of fame on the headless engine: its rows as a table (empty names, a won game, grouped
// scores in two languages), the newest entry's pulse, and its buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/ObjectRefNode.h"
#include "frontend/ContextHallOfFame.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "support/MenuTestSupport.h"
#include "support/RootContextTestSupport.h"

namespace {

using menutest::WidgetTest;

// The tests write the configuration's score table, open the screen and ask getRow for the text and
// colour of a row instead of looking at drawn output. SetUp fills the whole table with nameless
// entries, and setEntry replaces single ones before or after opening. Which row pulses depends on
// the globals' highlightedHighScore, and the pulse itself on the screen's own time, which moves on
// as the test advances the clock and steps.
class HallOfFameTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    auto& table = globals->gameConfiguration->highScores;
    // Scores and waves fall with the index, so each row is told apart by its numbers: row 1 holds
    // 90000 and wave 9, row 9 holds 10000 and wave 1.
    for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
      table[i].name.store(u"");
      table[i].score = 100000 - 10000 * i;
      table[i].wave = 10 - i;
    }
  }
  // i must be below HIGHSCORE_COUNT; a negative one turns into a huge index in the cast.
  void setEntry(int i, const char16_t* name, std::int32_t score, std::int32_t wave) {
    HIGHSCOREENTRY& entry = globals->gameConfiguration->highScores[static_cast<std::size_t>(i)];
    entry.name.store(name);
    entry.score = score;
    entry.wave = wave;
  }
  // The step gives the screen one tick before a test reads it. The root context holds it from the
  // push on, and no test deletes it.
  ContextHallOfFame* open() {
    auto* screen = new ContextHallOfFame;
    root->push(screen);
    step();
    return screen;
  }
  static bool isBetweenPulseEnds(UColor c) {
    // Compares channel by channel: alpha and green are fixed at 255, while red and blue must lie
    // between the two ends. This relies on PULSE_FROM having the lower red and blue.
    const UColor a = ContextHallOfFame::PULSE_FROM, b = ContextHallOfFame::PULSE_TO;
    return c.getAlpha() == 255 && c.getRed() >= a.getRed() && c.getRed() <= b.getRed() && c.getGreen() == 255 &&
           c.getBlue() >= a.getBlue() && c.getBlue() <= b.getBlue();
  }
};

TEST_F(HallOfFameTest, TheRowsShowNameWaveAndGroupedScore) {
  // WAVE_WON is a marker in the wave field, not a wave reached; the row shows a text in place of
  // the number.
  setEntry(0, u"Ada Quill", 1234567, ContextHallOfFame::WAVE_WON);
  setEntry(2, u"Bo \u00c5kerlund", 987654, 120);
  setEntry(3, u"Cy", 45000, 12);
  globals->highlightedHighScore = 3;
  ContextHallOfFame& screen = *open();
  struct Case {
    int row;
    const char16_t* name;
    const char16_t* wave;
    const char16_t* english;
    const char16_t* spaced;
  };
  // Rows 1 and 9 are left as SetUp made them; the others come from setEntry.
  const Case cases[] = {
      {0, u"Ada Quill", u"0.624", u"1,234,567", u"1 234 567"},  // a won game shows HIGHSCOREWON
      {1, u"...", u"9", u"90,000", u"90 000"},                  // an empty name
      {2, u"Bo \u00c5kerlund", u"120", u"987,654", u"987 654"},
      {3, u"Cy", u"12", u"45,000", u"45 000"},
      {9, u"...", u"1", u"10,000", u"10 000"},
  };
  for (const Case& c : cases) {
    // The case before leaves language 2 set, so each one has to switch back first.
    setLanguage(0);
    const ContextHallOfFame::Row row = screen.getRow(c.row);
    EXPECT_EQ(c.name, row.name) << "row " << c.row;
    EXPECT_EQ(c.wave, row.wave) << "row " << c.row;
    EXPECT_EQ(c.english, row.score) << "row " << c.row;
    setLanguage(2);
    // The row is fetched anew, because the score was already formatted as text in the copy taken
    // above.
    EXPECT_EQ(c.spaced, screen.getRow(c.row).score) << "row " << c.row;
  }
  setLanguage(0);
  for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
    const UColor colour = screen.getRow(i).colour;
    if (i == 3)
      EXPECT_TRUE(isBetweenPulseEnds(colour)) << std::hex << colour.argb;
    else
      EXPECT_EQ(0xffffffffu, colour.argb) << "row " << i;
  }
  // The table is read on every frame: a reset shows at once.
  setEntry(0, u"", 100000, 10);
  EXPECT_EQ(u"...", screen.getRow(0).name);
  EXPECT_EQ(u"10", screen.getRow(0).wave);
}

TEST_F(HallOfFameTest, AllRowsAreWhiteWithNoGamePlayed) {
  // -1 stands for no highlighted entry; 0 would be the first row.
  ASSERT_EQ(-1, globals->highlightedHighScore);
  ContextHallOfFame& screen = *open();
  for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
    EXPECT_EQ(0xffffffffu, screen.getRow(i).colour.argb) << "row " << i;
    EXPECT_EQ(u"...", screen.getRow(i).name) << "the default entries have no names";
  }
}

TEST_F(HallOfFameTest, TheNewestRowPulsesSixteenRadiansASecond) {
  globals->highlightedHighScore = 0;
  ContextHallOfFame& screen = *open();
  // Seeded the wrong way round, red 255 for the lowest and 0 for the highest, so that the first
  // samples replace both.
  UColor lowest(0xffffffffu), highest(0u);
  // Twelve steps of 40 ms make 0.48 s, while one period at 16 radians a second lasts about 0.39 s.
  for (int turn = 0; turn < 12; ++turn) {
    clock.advanceMilliseconds(40);
    step();
    // The sine's range of -1 to 1 is mapped to 0 to 1, so at time 0 the colour is halfway between
    // the ends.
    UColor expected;
    expected.setLerp(ContextHallOfFame::PULSE_FROM, ContextHallOfFame::PULSE_TO,
                     static_cast<float>(0.5 + 0.5 * std::sin(16.0 * screen.time)));
    EXPECT_EQ(expected.argb, screen.getRow(0).colour.argb) << "at " << screen.time;
    if (screen.highlightColour.getRed() < lowest.getRed()) lowest = screen.highlightColour;
    if (screen.highlightColour.getRed() > highest.getRed()) highest = screen.highlightColour;
  }
  // Half a second covers more than a whole period: both ends come near.
  EXPECT_LE(lowest.getRed(), 0x84);
  // Samples lie 0.64 radians apart, so one falls within 0.32 of each peak. There the mix is at
  // least 0.5 + 0.5 * cos(0.32), about 0.97, which is why the limits stop a little short of the
  // ends.
  EXPECT_GE(highest.getRed(), 0xbc);
}

TEST_F(HallOfFameTest, OkComesFirstAndMoreOptionsOpensTheScoreOptions) {
  ContextHallOfFame& screen = *open();
  // The navigation list holds reference nodes, not the items, so each item is reached through
  // target.
  auto* first = static_cast<ObjectRefNode*>(screen.navigationList.firstChild);
  ASSERT_NE(nullptr, first);
  EXPECT_NE(nullptr, dynamic_cast<MenuItemBack*>(first->target.get())) << "OK first";
  EXPECT_EQ(screen.optionsButton, static_cast<ObjectRefNode*>(first->next)->target.get());

  // Static so that the lambda can write it without a capture, which lets the lambda serve as a
  // plain factory function.
  static roottest::RecordingScreen* made = nullptr;
  const ScreenRegistry::Factory saved = ScreenRegistry::fill(ScreenRegistry::SCORE_OPTIONS, [] {
    made = new roottest::RecordingScreen("score options");
    made->bAutoDelete = true;
    return static_cast<Context*>(made);
  });
  click(screen.optionsButton->position.x, screen.optionsButton->position.y);
  // Put back before the assertions, since a failed ASSERT leaves the test at once and would keep
  // this factory registered.
  ScreenRegistry::fill(ScreenRegistry::SCORE_OPTIONS, saved);
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(made, root->getTop());
  // With bAutoDelete set the screen may be gone after the next step, so made is not used again.
  made->bFinished = true;
  step();
  EXPECT_EQ(&screen, root->getTop()) << "the hall of fame is back on top";
}

}  // namespace
