// The GUI widgets and the message box on the headless engine: the box's size table, its lines,
// buttons and results, the screen below it; the message viewer's nine lines, fade and log; the
// percentage bar's clamp and cut; the group box that opens once; the title logo's subtitles; and
// colour scaling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/DialogFrame.h"
#include "frontend/GameButton.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "frontend/PercentageBar.h"
#include "frontend/TitleLogo.h"
#include "frontend/WidgetHelpers.h"
#include "platform/InputTypes.h"
#include "player/GameEffects.h"
#include "render/NamedResources.h"
#include "render/NinePatchFrame.h"
#include "render/Quad.h"
#include "render/TextLabel.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"
#include "support/RootContextTestSupport.h"

namespace {

using menutest::WidgetTest;

// Walks the parent's own sibling list from firstChild and keeps the children whose dynamic type is
// T, in list order. Grandchildren are not searched. An empty parent gives an empty vector. The
// tests index the result, so labels[0] is the first label that was added.
template <typename T>
std::vector<T*> childrenOf(XafBase& parent) {
  std::vector<T*> found;
  for (BasicLink* child = parent.firstChild; child; child = child->next)
    if (auto* wanted = dynamic_cast<T*>(static_cast<XafBase*>(child))) found.push_back(wanted);
  return found;
}

// A screen that counts its turns and its drawings.
class CountingScreen : public roottest::RecordingScreen {
 public:
  // The test makes this screen with new and does not delete it. With bAutoDelete set, the root
  // context frees it once it has finished.
  CountingScreen() : RecordingScreen("below") { bAutoDelete = true; }
  void renderContents() override {
    // Counted apart from the base class's ticks, so that a screen which is drawn without being
    // ticked can be told from one that gets both.
    ++draws;
    RecordingScreen::renderContents();
  }
  int draws = 0;
};

// Boxes made by makeBox() belong to the fixture and are deleted in its destructor. A test that
// hands a box to the root context must take it out of the list first, or it would be deleted
// twice.
class MessageBoxTest : public WidgetTest {
 protected:
  // Fills in the texts and the result pointer before build(), which makes the frame, the lines and
  // the buttons from them. The tests can therefore measure the returned box at once, without an
  // engine turn.
  ContextMessageBox* makeBox(const UString& title, const UString& text, const UString& b1, const UString& b2) {
    auto* box = new ContextMessageBox;
    box->title = title;
    box->text = text;
    box->button1 = b1;
    box->button2 = b2;
    box->result = &result;
    box->build();
    boxes.push_back(box);
    return box;
  }
  ~MessageBoxTest() override {
    for (ContextMessageBox* box : boxes) delete box;
  }
  // Uses at(0), so a box without a DialogFrame throws here instead of giving a reference to
  // nothing.
  static Skin& frameOf(ContextMessageBox& box) { return *childrenOf<DialogFrame>(box).at(0)->pSkin; }

  // 7 is none of the answers a box gives (-1, 0 or 1), so a write by the box shows.
  std::int32_t result = 7;
  std::vector<ContextMessageBox*> boxes;
};

// Builds one box per row and compares its frame with sizes worked out from the fonts. The extra
// 100 in both directions is the frame around the contents, and a button row adds one line height
// plus 50.
TEST_F(MessageBoxTest, TheSizeTable) {
  FontQuad& fontL = *globals->fontLarge;
  // The distance from one line to the next, cut to a whole number. The last line of a text takes
  // just textH, so n lines need (n - 1) * lineH + textH.
  const float lineH = std::trunc(globals->fontMedium->fontHeight * 1.25f);  // 20 for glyphs 16 high
  const float textH = static_cast<float>(globals->fontMedium->fontHeight);
  const UString longTitle(40, u'T');
  const float titleW = fontL.getTextExtent(false, nullptr, 0, longTitle).width;
  const float titleH = static_cast<float>(fontL.fontHeight) + lineH;
  struct Case {
    const char* what;
    UString title, text, b1, b2;
    float width, height;
    bool bSkippable;
    int buttons;
  };
  // With glyphs 16 high, one line without buttons gives a height of 16 + 100 = 116, and with a
  // button row 16 + 20 + 50 + 100 = 186. The twelve lines of the last row come to 11 * 20 + 16 +
  // 100 = 336, which is more than the 292 minimum width, so the width is raised to 336 as well. Of
  // these rows, just the one with two buttons is not skippable.
  const Case cases[] = {
      {"no buttons: 192 minimum, no button row", u"", u"Hi", u"", u"", 192 + 100, textH + 100, true, 0},
      {"the default OK: 330 minimum, centred", u"", u"Hi", u"OK", u"", 330 + 100, textH + lineH + 50 + 100, true, 1},
      {"Yes and No", u"", u"Hi", u"Yes", u"No", 330 + 100, textH + lineH + 50 + 100, false, 2},
      {"a wide title", longTitle, u"Hi", u"", u"", titleW + 100, textH + titleH + 100, true, 0},
      {"never taller than wide", u"", u"a|b|c|d|e|f|g|h|i|j|k|l", u"", u"", 11 * lineH + textH + 100,
       11 * lineH + textH + 100, true, 0},
  };
  for (const Case& c : cases) {
    ContextMessageBox* box = makeBox(c.title, c.text, c.b1, c.b2);
    // build() itself sets the result to -1, before the box is shown or answered.
    EXPECT_EQ(-1, result) << c.what;
    EXPECT_FLOAT_EQ(c.width, frameOf(*box).width) << c.what;
    EXPECT_FLOAT_EQ(c.height, frameOf(*box).height) << c.what;
    EXPECT_EQ(c.bSkippable, box->bSkippable) << c.what;
    EXPECT_EQ(c.buttons, static_cast<int>(childrenOf<MenuItemButton>(*box).size())) << c.what;
    EXPECT_TRUE(box->bAutoDelete);
    // Puts the marker back, so that the next row's -1 must come from its own build().
    result = 7;
  }
}

TEST_F(MessageBoxTest, LinesAndButtonsAreCentred) {
  ContextMessageBox* one = makeBox(u"", u"Hi", u"OK", u"");
  // A single button stands in the middle. Two buttons, each 160 wide, stand at -85 and +85: they
  // reach from 5 to 165 on either side, which leaves a gap of 10 and spans the 330 minimum width
  // exactly.
  EXPECT_FLOAT_EQ(0.0f, one->firstButton->position.x);
  EXPECT_EQ(160.0f, one->firstButton->frameWidth());
  ContextMessageBox* two = makeBox(u"", u"ab|cdef", u"Yes", u"No");
  EXPECT_FLOAT_EQ(-85.0f, two->firstButton->position.x);
  EXPECT_FLOAT_EQ(85.0f, two->secondButton->position.x);
  ContextMessageBox* second = makeBox(u"", u"Hi", u"", u"No");
  // An empty caption makes no button and leaves the pointer null, so callers must check it before
  // use.
  EXPECT_EQ(nullptr, second->firstButton);
  EXPECT_FLOAT_EQ(85.0f, second->secondButton->position.x) << "a lone second button stands at +85";
  // "|" breaks the text; each line is centred on the box.
  std::vector<TextLabel*> labels = childrenOf<TextLabel>(*two);
  ASSERT_EQ(2u, labels.size());
  EXPECT_EQ(u"ab", labels[0]->text);
  EXPECT_EQ(u"cdef", labels[1]->text);
  for (TextLabel* label : labels) {
    const float width = globals->fontMedium->getTextExtent(false, nullptr, 0, label->text).width;
    // A label's x is the left end of its line, so a centred line starts at minus half its width.
    // The tolerance of 1 leaves room for rounding to whole units.
    EXPECT_NEAR(-width / 2.0f, label->position.x, 1.0f) << toUtf8(label->text);
  }
  // y grows upwards, so the first line has the greater y.
  EXPECT_GT(labels[0]->position.y, labels[1]->position.y);
}

TEST_F(MessageBoxTest, ColourMarkUpCutShortIsDropped) {
  // A peer's text that ends in a mark-up of fewer than eight characters.
  ContextMessageBox* box = makeBox(u"", u"Hello\x1e{ff0", u"OK", u"");
  std::vector<TextLabel*> labels = childrenOf<TextLabel>(*box);
  ASSERT_EQ(1u, labels.size());
  EXPECT_EQ(u"Hello", labels[0]->text);
  EXPECT_EQ(UColor(0xffffffffu), labels[0]->color) << "the default colour is white";
}

// Goes through the three ways to answer a Yes/No box, with a new screen and a new box for each.
// Escape closes the box with -1 even though a box with two buttons is not skippable.
TEST_F(MessageBoxTest, ResultsByButtonAndTheScreenBelowDrawnButNotTicked) {
  struct Case {
    const char* what;
    int expected;
  };
  for (const Case c : {Case{"first", 0}, Case{"second", 1}, Case{"escape", -1}}) {
    auto* below = new CountingScreen;
    root->push(below);
    step();
    ContextMessageBox* box = makeBox(u"", u"Sure?", u"Yes", u"No");
    boxes.pop_back();  // the root context deletes it
    root->push(box);
    // One turn with the box on top before the counts are taken, so that the turn in which it is
    // pushed does not blur them.
    step();
    const int ticks = below->ticks;
    const int draws = below->draws;
    // Three turns must leave the tick count alone and add exactly three drawings.
    steps(3);
    EXPECT_EQ(ticks, below->ticks) << "the screen below does not tick";
    EXPECT_EQ(draws + 3, below->draws) << "but is drawn under the box";
    if (c.expected == 0) click(box->firstButton->position.x, box->firstButton->position.y);
    if (c.expected == 1) click(box->secondButton->position.x, box->secondButton->position.y);
    if (c.expected == -1) tap(*root, platform::DIK_ESCAPE);
    step();
    // build() has already left -1 in the result, so for escape it is the check of the top screen
    // below that shows the box has closed.
    EXPECT_EQ(c.expected, result) << c.what;
    EXPECT_EQ(below, root->getTop()) << c.what;
    // Ends the lower screen too, so the next case starts without it.
    below->bFinished = true;
    step();
  }
}

// The seam lets code make a message box through a function that returns a plain Context. The box
// comes back already built, which the -1 in the result and the existing second button show.
TEST_F(MessageBoxTest, TheSeamMakesABuiltBox) {
  auto make = MessageBoxSeam::get();
  ASSERT_NE(nullptr, make);
  Context* made = make(u"Title", u"Text", u"Yes", u"No", &result);
  auto* box = dynamic_cast<ContextMessageBox*>(made);
  ASSERT_NE(nullptr, box);
  // The seam gives the box to its caller, so the fixture takes it over here, ahead of the checks
  // that could end the test early.
  boxes.push_back(box);
  EXPECT_EQ(-1, result);
  EXPECT_EQ(u"Title", box->title);
  ASSERT_NE(nullptr, box->secondButton);
  EXPECT_EQ(u"No", box->secondButton->caption);
  // This box is not built, so it shows the defaults of the fields themselves.
  ContextMessageBox plain;
  EXPECT_EQ(u"OK", plain.button1) << "the first button is OK by default";
  EXPECT_TRUE(plain.button2.empty());
}

// The limit counts lines, not messages. The twelve lines of one message leave 4 to 12, and one
// more line pushes out the 4.
TEST_F(WidgetTest, AMessageViewerKeepsTheLastNineLines) {
  MessageViewer viewer;
  viewer.addMessage(u"1|2|3|4|5|6|7|8|9|10|11|12");
  ASSERT_EQ(9u, viewer.lines.size());
  EXPECT_EQ(u"4", viewer.lines.front());
  EXPECT_EQ(u"12", viewer.lines.back());
  viewer.addMessage(u"13");
  EXPECT_EQ(u"5", viewer.lines.front());
  EXPECT_EQ(u"13", viewer.lines.back());
}

// With a delay of 5 the alpha is the time left, held between 0 and 1: 1 at 4.0 s, 0.5 at 4.5 s and
// 0 from 5.0 s on. tick() is passed zeros, so the age of the message comes from the engine's clock
// and not from the arguments.
TEST_F(WidgetTest, AMessageViewerFadesASecondBeforeItsDelay) {
  MessageViewer viewer;
  viewer.fadeDelay = 5.0;
  viewer.addMessage(u"hello");
  struct Case {
    double after;
    float alpha;
  };
  double elapsed = 0.0;
  for (const Case c : {Case{0.0, 1.0f}, Case{4.0, 1.0f}, Case{4.5, 0.5f}, Case{5.0, 0.0f}, Case{6.0, 0.0f}}) {
    // The cases give times since the message, while the clock moves by steps, so it is advanced by
    // the difference.
    clock.advanceSeconds(c.after - elapsed);
    elapsed = c.after;
    viewer.tick(0.0, 0.0);
    EXPECT_NEAR(c.alpha, viewer.alpha, 0.01) << c.after;
  }
  viewer.addMessage(u"again");
  viewer.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(1.0f, viewer.alpha) << "a message restarts the fade";
  MessageViewer steady;
  steady.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(1.0f, steady.alpha) << "without a delay it stays";
}

TEST_F(WidgetTest, AMessageViewersPlatesComeBeforeAnyLineAndFadeWithIt) {
  MessageViewer viewer;
  viewer.addMessage(u"one|two");
  viewer.plateColour = UColor(0xE0101A36u);
  viewer.fadeDelay = 5.0;
  clock.advanceSeconds(4.5);
  viewer.tick(0.0, 0.0);
  graphics->dxDevice->BeginScene();
  // Cleared just before render(), so the indices counted below start at the viewer's first draw.
  device->clearRecords();
  viewer.render();
  graphics->dxDevice->EndScene();
  std::vector<std::uint32_t> plates;
  // Starts at the number of draws, meaning no text found, and drops to the index of the first
  // textured draw. A draw without a texture is a plate, and its colour is read from the texture
  // factor.
  std::size_t firstText = device->draws().size();
  for (std::size_t i = 0; i < device->draws().size(); ++i) {
    const auto& draw = device->draws()[i];
    if (draw.texture)
      firstText = std::min(firstText, i);
    else
      plates.push_back(draw.textureFactor);
  }
  ASSERT_EQ(2u, plates.size()) << "a plate a line";
  EXPECT_EQ(2u, firstText) << "both plates under the first line's text";
  // At 4.5 s the alpha is 0.5, so the plate's own alpha 0xE0 (224) becomes 0x70 (112). The colour
  // channels stay as they were.
  for (std::uint32_t plate : plates) EXPECT_EQ(0x70101A36u, plate) << "half faded";
}

// The log keeps the message whole, with control characters written as \x and two hex digits, so a
// line break in a message cannot start a new log line. The lines on the screen go another way and
// lose the broken mark-up.
TEST_F(WidgetTest, AMessageViewerLogsEachMessageWithControlCharactersEscaped) {
  LogCapture log;
  MessageViewer viewer;
  viewer.addMessage(u"plain");
  viewer.addMessage(u"forged\n12:00 Server: shutting down\x1e{ff0");
  std::vector<std::string> lines;
  for (const std::string& line : log.texts())
    if (line.starts_with("MessageViewer")) lines.push_back(line);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("MessageViewer::addMessage(): > plain", lines[0]);
  EXPECT_EQ("MessageViewer::addMessage(): > forged\\x0a12:00 Server: shutting down\\x1e{ff0", lines[1]);
  for (const UString& line : viewer.lines)
    EXPECT_EQ(UString::npos, line.find(u'\x1e')) << "the cut-short mark-up is dropped from the lines";
}

// The fill skin is 100 wide, so the value maps straight to a width. The cut takes place on the
// right: the left side of the source rectangle stays put while the width shrinks.
TEST_F(WidgetTest, APercentageBarClampsItsValueAndCutsItsFill) {
  PercentageBar bar(sheets[u"bar"].get(), 0, 1);
  const Quad& fillSkin = *static_cast<Quad*>(sheets[u"bar"]->skins[1].get());
  auto* fill = static_cast<Quad*>(bar.fill.pSkin);
  EXPECT_EQ(sheets[u"bar"]->skins[0].get(), bar.pSkin);
  EXPECT_FLOAT_EQ(-50.0f, bar.fill.position.x) << "the fill starts at the fill skin's left edge";
  struct Case {
    float set, value, width;
  };
  for (const Case c : {Case{0.5f, 0.5f, 50.0f}, Case{1.5f, 1.0f, 100.0f}, Case{-0.2f, 0.0f, 0.0f}}) {
    bar.setValue(c.set);
    EXPECT_FLOAT_EQ(c.value, bar.value) << c.set;
    EXPECT_EQ(fillSkin.sourceRect.left, fill->sourceRect.left);
    EXPECT_FLOAT_EQ(c.width, fill->width) << c.set;
  }
  bar.setValue(0.5f);
  bar.setPosition(30.0f, 40.0f, 0.0f);
  // At one half the fill is 50 wide with its centre 25 left of the bar's, so its left edge is at
  // 30 - 25 - 25 = -20. That is the full bar's left edge, 50 left of the bar at x = 30.
  const Vector3f leftEdge = bar.fill.local2world(Vector3f(-fill->width / 2.0f, 0.0f, 0.0f));
  EXPECT_NEAR(-20.0f, leftEdge.x, 0.01f) << "the fill follows the bar";
  // A skin index of -1 makes a bar without a background.
  PercentageBar bare(sheets[u"bar"].get(), -1, 1);
  EXPECT_EQ(nullptr, bare.pSkin);
}

// The HUD knows its bars as HudBar, so setValue() is called through the base pointer to show that
// it reaches the override: a quarter of 100 is 25.
TEST_F(WidgetTest, TheHudMakesItsBarsAsPercentageBars) {
  std::unique_ptr<HudBar> bar(GameEffects::makeHudBar(sheets[u"bar"].get(), 0, 1));
  auto* percentage = dynamic_cast<PercentageBar*>(bar.get());
  ASSERT_NE(nullptr, percentage);
  bar->setValue(0.25f);
  EXPECT_FLOAT_EQ(25.0f, percentage->fill.pSkin->width);
}

// The open box is 200 high around y = 0, so its top edge is at 100. Closed, it is a bar 50 high
// under that edge, which puts its centre at 100 - 25 = 75. A click there opens it and restores the
// full height and the given position.
TEST_F(WidgetTest, AClosedGroupBoxKeepsItsContentsStillUntilItOpens) {
  auto* menu = new ContextMenu;
  menu->bAutoDelete = true;
  root->push(menu);
  step();
  auto* group = new GameButton(0.0f, 0.0f, 0.0f, 300.0f, 200.0f, false, u"Group");
  menu->addChild(group);
  EXPECT_FLOAT_EQ(75.0f, group->position.y) << "the title bar lies along the top of the open area";
  EXPECT_FLOAT_EQ(50.0f, group->pSkin->height);
  auto* inside = new MenuItemButton(0.0f, -50.0f, 0.0f, u"Inside", u"");
  group->addChild(inside);
  // The item is a child of the group, but the menu has to be told of it separately for navigation.
  menu->addNavigationItem(inside);
  click(0, -50);
  EXPECT_FALSE(inside->bClicked) << "closed, the contents do not tick";
  EXPECT_FALSE(group->bExpanded);
  click(0, 75);
  EXPECT_TRUE(group->bExpanded);
  EXPECT_FLOAT_EQ(0.0f, group->position.y);
  EXPECT_FLOAT_EQ(200.0f, group->pSkin->height);
  click(0, -50);
  EXPECT_TRUE(inside->bClicked);
}

TEST_F(WidgetTest, AGroupBoxOpensAtOnceInKeyboardNavigation) {
  auto* menu = new ContextMenu;
  menu->bAutoDelete = true;
  root->push(menu);
  step();
  auto* group = new GameButton(0.0f, 0.0f, 0.0f, 300.0f, 200.0f, true, u"Group");
  menu->addChild(group);
  // The mode is set through a static function, not on this menu. The group box reacts to it in the
  // following turn, without a click.
  ContextMenu::setMenuNavigationMode(MENU_NAVIGATION_KEYS);
  step();
  EXPECT_TRUE(group->bExpanded);
  EXPECT_EQ(sheets[u"gui-game-button"]->skins[2].get(), static_cast<NinePatchFrame*>(group->pSkin)->pSource);
}

TEST_F(WidgetTest, TheTitleSubtitleFlipsEveryFourSeconds) {
  for (bool bHoliday : {false, true}) {
    engine->bHoliday = bHoliday;
    TitleLogo logo;
    EXPECT_EQ(nullptr, logo.subtitle.pSkin) << "no subtitle in the first two seconds";
    auto run = [&](double seconds) {
      // Runs whole ticks of 0.1 s, rounded to the nearest: 2.05 s gives 21 ticks and 4.05 s gives
      // 41. The ticks end at about 2.1, 6.2 and 10.3 s, a little past the changes at 2, 6 and 10
      // s, so small errors in the summed time do not matter.
      for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) logo.tick(0.0, 0.1);
    };
    run(2.05);
    EXPECT_EQ(findSkin(u"logo:3"), logo.subtitle.pSkin);
    EXPECT_EQ(findSkin(u"logo:2"), logo.subtitleGlow.pSkin);
    run(4.05);
    EXPECT_EQ(findSkin(bHoliday ? u"logoHoliday:1" : u"logo:5"), logo.subtitle.pSkin) << bHoliday;
    EXPECT_EQ(findSkin(bHoliday ? u"logoHoliday:0" : u"logo:4"), logo.subtitleGlow.pSkin) << bHoliday;
    run(4.05);
    EXPECT_EQ(findSkin(u"logo:3"), logo.subtitle.pSkin);
  }
  // Clears the flag that the last round left set on the engine.
  engine->bHoliday = false;
}

TEST_F(WidgetTest, TheSubtitleUnfoldsAndFoldsWhileTheGlowPulses) {
  TitleLogo logo;
  logo.setPosition(0.0f, 100.0f, 0.0f);
  for (int i = 0; i < 25; ++i) logo.tick(0.0, 0.1);  // about 0.5 s into state 2
  ASSERT_EQ(2, logo.state);
  const double m = logo.timeInState;
  ASSERT_LT(m, 1.0);
  // In its first second the subtitle opens by 1 - (1 - m)², fast at first and then slower: half a
  // second in, the scale is 0.75. The expected value uses the logo's own timeInState, so the sum
  // of the 0.1 s steps need not be exact.
  EXPECT_NEAR(1.0 - (1.0 - m) * (1.0 - m), logo.subtitle.scale.y, 1e-4);
  EXPECT_LT(logo.subtitle.scale.y, 1.0f);
  for (int i = 0; i < 15; ++i) logo.tick(0.0, 0.1);  // about 2 s in
  EXPECT_FLOAT_EQ(1.0f, logo.subtitle.scale.y);
  for (int i = 0; i < 15; ++i) logo.tick(0.0, 0.1);  // about 3.5 s in: folding away
  ASSERT_EQ(2, logo.state);
  // The last of the four seconds folds the subtitle away by 1 - t², with t counted from second 3.
  // At 3.5 s the scale is back at 0.75. The glow is scaled in the same way.
  const double t = logo.timeInState - 3.0;
  ASSERT_GT(t, 0.0);
  EXPECT_NEAR(1.0 - t * t, logo.subtitleGlow.scale.y, 1e-4);
  logo.tick(0.0, 0.0);
  logo.color = UColor(0xffffffffu);
  // The first argument is the absolute time that drives the pulse and the second is the time step.
  // A step of 0 changes the pulse without moving the state on. asin(1) / 2 is a quarter of pi, so
  // sin(2t) is exactly at its peak.
  logo.tick(std::asin(1.0) / 2.0, 0.0);  // sin(2t) = 1: full
  EXPECT_EQ(255, logo.glow.color.getAlpha());
  logo.tick(-std::asin(1.0) / 2.0, 0.0);  // sin(2t) = -1: half
  EXPECT_EQ(127, logo.glow.color.getAlpha());
  EXPECT_NEAR(-30.0f, logo.subtitle.local2world(Vector3f()).y, 0.01f) << "130 below the logo";
}

// The result is measured from a corner, not from the centre: x gains 400 and y gains 240, so
// (-100, 50) becomes (300, 290). An index other than 0 or an element that is not navigable gives
// (-1, -1, -1), which means no point.
TEST_F(WidgetTest, TheCentreNavigationPointIsTheElementsPositionWhenNavigable) {
  auto* menu = new ContextMenu;
  menu->bAutoDelete = true;
  root->push(menu);
  auto* element = new Renderable;
  element->setPosition(-100.0f, 50.0f, 0.0f);
  menu->addChild(element);
  EXPECT_EQ(Vector3f(300.0f, 290.0f, 0.0f), getCentreNavigationPoint(*element, true, 0));
  EXPECT_EQ(Vector3f(-1.0f, -1.0f, -1.0f), getCentreNavigationPoint(*element, true, 1));
  EXPECT_EQ(Vector3f(-1.0f, -1.0f, -1.0f), getCentreNavigationPoint(*element, false, 0));
}

TEST_F(WidgetTest, TitlesStandBelowTheTopEdge) {
  const float glyphHeight = static_cast<float>(globals->fontMedium->fontHeight);
  // The vertical centres of the glyphs drawn since the records were cleared (frames draw strips,
  // the title's plate is an untextured quad).
  auto glyphCentres = [&](const platform::RecordingGraphicsDevice& recorded, float height) {
    std::vector<float> centres;
    for (const auto& draw : recorded.draws()) {
      // A glyph is a textured quad of four vertices. Half the height is taken off its top because
      // y grows upwards.
      if (draw.vertices.size() == 4 && draw.texture) centres.push_back(topLeftOf(draw).y - height / 2.0f);
    }
    return centres;
  };
  // The dark-red title stands on a light plate drawn before it, around its line.
  auto plateAround = [&](const platform::RecordingGraphicsDevice& recorded, float y) {
    for (const auto& draw : recorded.draws()) {
      if (draw.vertices.size() != 4 || draw.texture) continue;
      // The first untextured quad decides the answer, and later ones are not looked at. It must
      // have the plate's colour and reach beyond the glyphs both above (vertex 0) and below
      // (vertex 3).
      return draw.textureFactor == LIGHT_TEXT_PLATE.argb && draw.vertices[0].y > y + glyphHeight / 2.0f &&
             draw.vertices[3].y < y - glyphHeight / 2.0f;
    }
    return false;
  };
  DialogFrame dialog(0.0f, 0.0f, 0.0f, 300.0f, 200.0f, false, u"AB");
  // The engine turn begins its own scenes; these draws need one.
  graphics->dxDevice->BeginScene();
  device->clearRecords();
  dialog.render();
  std::vector<float> centres = glyphCentres(*device, glyphHeight);
  ASSERT_EQ(2u, centres.size());
  for (float y : centres) EXPECT_NEAR(100.0f - 30.0f, y, 1.0f) << "30 below the dialog's top edge";
  EXPECT_TRUE(plateAround(*device, 100.0f - 30.0f));

  GameButton group(0.0f, 0.0f, 0.0f, 300.0f, 200.0f, false, u"AB");
  // Drops the dialog's draws. Otherwise its glyphs would be counted too, and its plate would be
  // found first.
  device->clearRecords();
  group.render();
  graphics->dxDevice->EndScene();
  centres = glyphCentres(*device, glyphHeight);
  ASSERT_EQ(2u, centres.size()) << "the title; the open marker has no glyph in this font";
  for (float y : centres) EXPECT_NEAR(100.0f - 25.0f, y, 1.0f) << "25 below the bar's top edge";
  EXPECT_TRUE(plateAround(*device, 100.0f - 25.0f));
}

// Alpha is kept and the scaled channels are cut, not rounded. In the last case 255 * 0.999999 is
// just under 255 and gives 0xfe, and 0x7f gives 0x7e in the same way.
TEST(ScaleColor, ScalesTheColourChannelsOnly) {
  EXPECT_EQ(UColor(0x80402010u), scaleColor(UColor(0x80804020u), 0.5f));
  EXPECT_EQ(UColor(0xff000000u), scaleColor(UColor(0xffffffffu), 0.0f));
  EXPECT_EQ(UColor(0x12fe7e00u), scaleColor(UColor(0x12ff7f00u), 1.0f - 1e-6f));
}

}  // namespace
