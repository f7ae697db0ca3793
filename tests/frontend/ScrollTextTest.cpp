// The scrolling text, the credits and the help screen on the headless engine: the two-column rule
// and its mirror, the grey copies of high detail, the fades by the view's edges and the removal past
// the top, the credits roll's keys, the credits' end by time and by a skip, and the help links.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "core/PlatformUtils.h"
#include "frontend/ContextCredits.h"
#include "frontend/ContextHelp.h"
#include "frontend/ContextScrollText.h"
#include "frontend/MenuItemLink.h"
#include "platform/InputTypes.h"
#include "render/Camera.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/OwnLinks.h"
#include "support/MenuTestSupport.h"

namespace {

using menutest::WidgetTest;

// Gives the labels in the order they were added, back to front within a line. The cast is
// unchecked and holds only while the roll puts nothing but TextLabels into lines. The pointers are
// borrowed: a label is gone once the roll has removed it.
std::vector<TextLabel*> labelsOf(const ContextScrollText& roll) {
  std::vector<TextLabel*> labels;
  for (BasicLink* link = roll.lines->firstChild; link; link = link->next)
    labels.push_back(static_cast<TextLabel*>(link));
  return labels;
}

class ScrollTextTest : public WidgetTest {
 protected:
  // The width of a text in the medium font as the pen advances over it.
  float advance(const UString& text) { return globals->fontMedium->getTextExtent(true, nullptr, 0, text).width; }
  // Set it before adding lines: the grey copies are made as a line is added, so a later change
  // would not touch labels that exist.
  void setDetail(int detail) { globals->gameConfiguration->detail = detail; }
};

TEST_F(ScrollTextTest, TheColumnGapIsCentredAndMirroredRightToLeft) {
  struct Case {
    int language;
    const char16_t* left;
    const char16_t* right;
    const char16_t* first;  // the column read first, drawn on the left
    const char16_t* second;
  };
  const Case cases[] = {
      {0, u"Music", u"Ada Quill", u"Music", u"Ada Quill"},
      {0, u"", u"Bo Lind", u"", u"Bo Lind"},  // a name under a heading starts where the heading's names do
      {1, u"Music", u"Ada Quill", u"Ada Quill", u"Music"},
  };
  // The gap is six spaces wide and centred on x = 0, so half of it is three spaces. With a first
  // column 100 wide and three spaces 12 wide, the label starts at -112, the first column ends at
  // -12 and the second begins at 12.
  const float halfGap = advance(u"   ");
  for (const Case& c : cases) {
    // The language must be set before the line is added, since the columns are swapped while the
    // text is put together.
    setLanguage(c.language);
    ContextScrollText roll;
    roll.addLine(0.0f, UColor(0xffffffffu), c.left, c.right);
    const TextLabel& label = *labelsOf(roll).at(0);
    const std::string what = toUtf8(c.left) + "|" + toUtf8(c.right) + " in language " + std::to_string(c.language);
    EXPECT_EQ(UString(c.first) + u"      " + c.second, label.text) << what;
    EXPECT_EQ(TEXT_LEFT | TEXT_VCENTRE, label.flags) << what;
    EXPECT_FLOAT_EQ(-halfGap, label.position.x + advance(c.first))
        << what << ": the first column ends left of the centre";
    EXPECT_FLOAT_EQ(halfGap, label.position.x + advance(UString(c.first) + u"      "))
        << what << ": the second begins right of it";
    EXPECT_FALSE(label.bShadow);
  }
  // Back to the left-to-right language for the lines with a single column.
  setLanguage(0);
  ContextScrollText roll;
  roll.addLine(0.0f, UColor(0xffffffffu), u"Alone", u"");
  roll.addLine(0.0f, UColor(0xffffffffu), u"", u"");
  const auto labels = labelsOf(roll);
  EXPECT_EQ(TEXT_HCENTRE, labels.at(0)->flags) << "one column is centred";
  EXPECT_EQ(0.0f, labels.at(0)->position.x);
  EXPECT_EQ(u"", labels.at(1)->text);
  EXPECT_EQ(TEXT_TOP | TEXT_HCENTRE, labels.at(1)->flags) << "a blank line keeps the label's flags";
}

TEST_F(ScrollTextTest, GreyCopiesOnlyOnHighDetailButTitlesAlwaysInThreeLayers) {
  struct Layer {
    float depth;
    std::uint32_t colour;
  };
  struct Case {
    int detail;
    std::vector<Layer> text;
  };
  // In the order the labels are added, from the deepest grey layer to the white face at depth 0.
  const std::vector<Layer> title = {{10.0f, 0xffc0c0c0u}, {5.0f, 0xff808080u}, {0.0f, 0xffffffffu}};
  // High detail gives two labels for a text line and low detail one, so with the title's three
  // there are five and four in all.
  for (const Case& c : {Case{1, {{5.0f, 0xff808080u}, {0.0f, 0xffffffffu}}}, Case{0, {{0.0f, 0xffffffffu}}}}) {
    setDetail(c.detail);
    ContextScrollText roll;
    const float start = roll.cursor;
    roll.addText(u"Music", u"Ada Quill");
    const float afterText = roll.cursor;
    roll.addTitle(u"Vellaron");
    auto labels = labelsOf(roll);
    ASSERT_EQ(c.text.size() + 3, labels.size()) << "detail " << c.detail;
    std::vector<Layer> expected = c.text;
    expected.insert(expected.end(), title.begin(), title.end());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(expected[i].depth, labels[i]->position.z) << "detail " << c.detail << ", label " << i;
      EXPECT_EQ(expected[i].colour, labels[i]->color.argb) << "detail " << c.detail << ", label " << i;
    }
    // The copies of a line share its y, and the cursor moves only once the whole line is added.
    EXPECT_FLOAT_EQ(start, labels.front()->position.y);
    EXPECT_FLOAT_EQ(afterText, labels.back()->position.y);
    // A line moves the cursor down by 1.15 times the height of its own font: a font 20 high would
    // move it by 23.
    EXPECT_FLOAT_EQ(start - static_cast<float>(globals->fontMedium->fontHeight) * 1.15f, afterText);
    EXPECT_FLOAT_EQ(afterText - static_cast<float>(globals->fontLarge->fontHeight) * 1.15f, roll.cursor);
    // The title's grey layers cast shadows; its face does not.
    EXPECT_TRUE(labels[labels.size() - 3]->bShadow);
    EXPECT_FALSE(labels.back()->bShadow);
    EXPECT_EQ(TEXT_HCENTRE, labels.back()->flags);
  }
}

TEST_F(ScrollTextTest, LinesFadeByTheirDistanceFromTheEdgesAndGoPastTheTop) {
  ContextScrollText roll;
  const WorldRect view = roll.pCamera->getViewRect(0.0f);
  EXPECT_NEAR(0.0f, view.top, 1e-3f) << "the camera looks at y = -H/2";
  EXPECT_NEAR(-480.0f, view.bottom, 1e-3f);
  EXPECT_EQ(32.0f - 240.0f, roll.cursor);
  struct Case {
    float y;
    std::uint32_t alpha;
    bool bDeleted;
  };
  // Alpha rises from 0 to 255 over 128 units, starting 32 above the bottom edge, and is cut to a
  // whole number: at 33 it is 255 / 128, so 1, and at 96 it is 127.5, so 127. At the top it falls
  // over the last 128 units to the edge. A line is deleted only when more than 64 past the top.
  // That case stands last because one label serves them all.
  const Case cases[] = {
      {view.bottom - 10.0f, 0, false},   {view.bottom + 32.0f, 0, false},    {view.bottom + 33.0f, 1, false},
      {view.bottom + 96.0f, 127, false}, {view.bottom + 160.0f, 255, false}, {-240.0f, 255, false},
      {view.top - 128.0f, 255, false},   {view.top - 64.0f, 127, false},     {view.top, 0, false},
      {view.top + 64.0f, 0, false},      {view.top + 65.0f, 0, true},
  };
  roll.addText(u"Line", u"");
  TextLabel& label = *labelsOf(roll).back();
  for (const Case& c : cases) {
    label.setPosition(0.0f, c.y, 0.0f);
    // No time passes, so the line stays where it was put and the fade depends on its position
    // alone.
    roll.tickContents(0.0, 0.0);
    EXPECT_EQ(c.alpha, label.color.getAlpha()) << c.y;
    EXPECT_EQ(c.alpha == 0, label.bHidden) << c.y;
    EXPECT_EQ(c.bDeleted, label.bDeleted) << c.y;
    EXPECT_EQ(0xffffffu, label.color.argb & 0xffffffu) << "the colour itself stays";
  }
  // The tick that marks a line deleted leaves it in the list, and the next one takes it out. The
  // label reference must not be used after that.
  const std::size_t before = labelsOf(roll).size();
  roll.tickContents(0.0, 0.0);
  EXPECT_EQ(before - 1, labelsOf(roll).size()) << "the children's tick removes the line";
}

TEST_F(ScrollTextTest, LinesRiseTwentyUnitsASecond) {
  ContextScrollText roll;
  roll.addText(u"Line", u"");
  TextLabel& label = *labelsOf(roll).back();
  const float start = label.position.y;
  // Ten quarter seconds make 2.5 seconds, which at 20 units a second is 50.
  for (int i = 0; i < 10; ++i) roll.tickContents(0.0, 0.25);
  EXPECT_FLOAT_EQ(start + 50.0f, label.position.y);
}

TEST_F(ScrollTextTest, TheCreditsRollReadsItsKeysInOrder) {
  // Low detail gives each text line a single label, so that rows can be turned into indices.
  setDetail(0);
  ContextScrollText roll;
  roll.fillCredits();
  const auto labels = labelsOf(roll);
  ASSERT_EQ(3u + 60u, labels.size()) << "a title in three layers and sixty text lines";
  // Row n of the roll (1 the title) is label n + 2; texts are "<language>.<key>".
  const auto row = [&](int n) { return labels.at(static_cast<std::size_t>(n + 1))->text; };
  const auto two = [](const char16_t* left, const char16_t* right) { return UString(left) + u"      " + right; };
  EXPECT_EQ(u"0.777", labels.at(0)->text);
  struct Case {
    int row;
    UString text;
  };
  // A heading with a space as its second column keeps the two-column layout instead of being
  // centred, as row 6 shows. A name with an empty first column stands under the names above it.
  // Between rows 16 and 17 the keys jump from 796 to 798.
  const Case cases[] = {
      {2, u"0.778"},
      {3, u""},
      {4, u"0.779"},
      {6, two(u"0.781", u" ")},
      {8, two(u"0.783", u"0.784")},
      {10, two(u"", u"0.787")},
      {13, two(u"0.792", u"0.793")},
      {16, two(u"", u"0.796")},
      {17, two(u"0.798", u"0.799")},
      {18, two(u"0.800", u"0.801")},
      {19, two(u"", u"0.802")},
      {61, two(u"", u"0.844")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, row(c.row)) << "row " << c.row;
  // Searches the whole roll, as the table above checks only some of the rows.
  for (TextLabel* label : labels) {
    EXPECT_EQ(UString::npos, label->text.find(u"0.797")) << "CREDITS5B5 is not part of the roll";
    EXPECT_EQ(UString::npos, label->text.find(u"0.780")) << "CREDITS is the menu's caption";
  }
}

class CreditsTest : public ScrollTextTest {
 protected:
  // One engine turn the given seconds after the last.
  void turnOf(double seconds) {
    clock.advanceSeconds(seconds);
    step();
  }
};

TEST_F(CreditsTest, TheCreditsEndAfter124SecondsWithLinesStillShowing) {
  auto* credits = new ContextCredits;
  // A line far enough down the roll to be on screen still at the end.
  ContextScrollText& roll = *credits->scrollText;
  // At 20 units a second, 124 seconds lift the line by 2480, from -2700 to -220. That is near the
  // middle of a view that runs from 0 to -480, outside both fades, so the line must still be
  // opaque at the end.
  roll.cursor = -2700.0f;
  roll.addText(u"Late", u"");
  TextLabel& late = *labelsOf(roll).back();
  // Relies on the version label being the credits' first child; the cast gives null if another
  // kind of item takes that place.
  auto* version = dynamic_cast<TextLabel*>(static_cast<XafBase*>(credits->firstChild));
  ASSERT_NE(nullptr, version);
  EXPECT_EQ(getVersionString() + u" 1x", version->text);
  // Four units in from the right edge at 400 and two up from the bottom edge at -240.
  EXPECT_EQ(Vector3f(396.0f, -238.0f, 0.0f), version->position);
  EXPECT_EQ(TEXT_RIGHT | TEXT_BOTTOM, version->flags);

  root->push(credits);
  while (credits->time < ContextCredits::DURATION) turnOf(0.5);
  ASSERT_EQ(credits, root->getTop()) << "still on at " << credits->time << " s";
  // Worked out from the page's own time and not from the number of turns, so a turn that counted
  // for less would not matter.
  EXPECT_FLOAT_EQ(-2700.0f + 20.0f * static_cast<float>(credits->time), late.position.y)
      << "it rose with the page's clock";
  EXPECT_EQ(255, late.color.getAlpha());
  EXPECT_FALSE(late.bHidden);
  turnOf(0.5);
  ASSERT_EQ(credits, root->getTop());
  // The page is marked finished in one turn and leaves the stack in the next, so it can still be
  // read here but not after the following step.
  EXPECT_TRUE(credits->bFinished) << "finished once its clock passed 124 s";
  step();
  EXPECT_EQ(nullptr, root->getTop());
}

TEST_F(CreditsTest, ASkipKeyOrAPointerPressEndsTheCredits) {
  for (const char* how : {"fire key", "second player's fire key", "click"}) {
    auto* credits = new ContextCredits;
    root->push(credits);
    // Two seconds of running first, so that the press meets credits already under way.
    for (int i = 0; i < 4; ++i) turnOf(0.5);
    ASSERT_EQ(credits, root->getTop()) << how;
    // The comparison goes through std::string to compare the text and not the pointers. Each round
    // uses one of the three ways and its own new credits page.
    if (std::string(how) == "fire key") tap(*root, globals->gameConfiguration->keyFire[0]);
    if (std::string(how) == "second player's fire key") tap(*root, globals->gameConfiguration->keyFire[1]);
    if (std::string(how) == "click") click(0.0f, 0.0f);
    step();
    EXPECT_EQ(nullptr, root->getTop()) << how;
  }
}

TEST_F(ScrollTextTest, TheHelpLinksEndTheProgramForTheDocumentation) {
  struct Case {
    const char* which;
    // A pointer to a member, so that one loop can open either link on a help page made anew in
    // each round.
    MenuItemLink* ContextHelp::*link;
  };
  for (const Case c :
       {Case{"documentation", &ContextHelp::documentationLink}, Case{"on-line help", &ContextHelp::onlineHelpLink}}) {
    browser.opened.clear();
    auto* help = new ContextHelp;
    root->push(help);
    step();
    openLink(*(help->*c.link));
    // While the help's host is the placeholder, both open the documentation beside the program.
    EXPECT_EQ((std::vector<UString>{readmeLink()}), browser.opened) << c.which;
    EXPECT_TRUE(root->bQuit) << c.which;
    // The flag stays set on the root, so it is cleared here; otherwise the second link would pass
    // without setting it.
    root->bQuit = false;
    // The page is closed by hand before the next round pushes its own.
    help->bFinished = true;
    step();
  }
}

}  // namespace
