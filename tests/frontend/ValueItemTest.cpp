// The value items, the key capture box and the text entry on the headless engine with a scripted
// mouse and keyboard: the check boxes, the choice's arrows in both reading orders, stepping and
// clamping, the mouse-button swap, the level bar, values out of range from saved files, the
// capture of a key binding, typing into a field and its caret, and the on-screen key.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "frontend/ContextKeyCapture.h"
#include "frontend/MenuItemBar.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MenuItemChoice.h"
#include "frontend/MenuItemConfigCheckbox.h"
#include "frontend/MenuItemKey.h"
#include "frontend/MenuItemMouseButton.h"
#include "frontend/MenuItemNameEdit.h"
#include "frontend/MenuItemTextChoice.h"
#include "frontend/TextEntryItem.h"
#include "generated/TextKey.h"
#include "platform/InputTypes.h"
#include "runtime/GameConfiguration.h"
#include "support/MenuTestSupport.h"

namespace {

using menutest::WidgetTest;

// Fixture shared by the value item tests, and the base of the key capture and text entry fixtures
// below. It drives items with a scripted mouse and keyboard, then judges them by the values they
// write and by the recorded draws, sorted by the texture each draw used. That is why the mark and
// arrows get a page of their own and why shadows are off: a count of draws is then a count of
// glyphs.
class ValueItemTest : public WidgetTest {
 protected:
  void SetUp() override {
    // Entered before the base set-up runs. The key capture test expects this very string as the
    // text of the box.
    world.texts.at(0, CONTROLSHINT) = u"Press the new key";
    WidgetTest::SetUp();
    // The medium font also gets the mark and the two arrows (glyphs 1 to 8) on a page of their own,
    // so that their draws tell themselves apart from the text's.
    world.pages.push_back(makeUniformPage(8, 8, 16));
    // A plain pointer into world.pages, which keeps ownership. Pages added later do not move the
    // texture itself.
    symbols = world.pages.back().get();
    globals->fontMedium->addSourceTexture(symbols, 1, true);
    options = globals->gameConfiguration;
    // One draw per glyph: no shadow copies.
    graphics->bTextShadows = false;
  }

  // The top-left corners of the glyphs an item draws from a font page, in world units.
  std::vector<Vector3f> glyphsDrawn(MenuItem& item, const Texture& page) {
    // The item is rendered on its own here, outside a context's drawing, so the helper opens and
    // closes the scene itself. The records are cleared just before, so earlier frames do not
    // count.
    graphics->dxDevice->BeginScene();
    device->clearRecords();
    item.render();
    graphics->dxDevice->EndScene();
    std::vector<Vector3f> corners;
    // The corners keep the drawing order. Callers rely on it when they take front() as the first
    // glyph and back() as the last.
    for (const auto& draw : device->draws())
      if (draw.texture == page.dxTexture.get()) corners.push_back(topLeftOf(draw));
    return corners;
  }
  std::vector<Vector3f> symbolsDrawn(MenuItem& item) { return glyphsDrawn(item, *symbols); }
  // The text glyphs inside the item's frame (the caption stands left of it).
  std::vector<Vector3f> textInsideFrame(MenuItem& item) {
    // An item's position is the centre of its frame, so a glyph counts as inside when its left
    // edge lies less than half the frame width from it. The caption's glyphs fail this test.
    std::vector<Vector3f> inside;
    for (const Vector3f& at : glyphsDrawn(item, *world.pages[3]))
      if (std::abs(at.x - item.position.x) < item.frameWidth() / 2.0f) inside.push_back(at);
    return inside;
  }

  // Which arrows a choice draws: the left one stands left of its centre.
  std::pair<bool, bool> arrowsShown(MenuItemChoice& choice) {
    bool bLeft = false, bRight = false;
    // The conditional picks which of the two flags is set, so one pass fills both. An arrow that
    // is not drawn leaves its flag false.
    for (const Vector3f& at : symbolsDrawn(choice)) (at.x < choice.position.x ? bLeft : bRight) = true;
    return {bLeft, bRight};
  }

  // A press and release of the mouse at a point, with a turn after.
  void press(float x, float y) { click(x, y); }

  Texture* symbols = nullptr;
  GameConfiguration* options = nullptr;
};

// The choice's arrow points stand 24 units inside its 256-wide frame.
constexpr float LEFT_ARROW = -104.0f, RIGHT_ARROW = 104.0f;

// Each case runs hover, press and release as separate steps, so the value can be checked between
// press and release. The click flag is checked only after the release.
TEST_F(ValueItemTest, ACheckBoxTogglesOnThePressUnlessDisabled) {
  struct Case {
    const char* what;
    bool bConfig, bDisabled;
  };
  const Case cases[] = {{"check box", false, false}, {"disabled", false, true}, {"configuration", true, false}};
  for (const Case& c : cases) {
    ContextMenu* menu = pushMenu();
    bool value = false;
    MenuItemCheckbox* box = c.bConfig ? new MenuItemConfigCheckbox(0.0f, 0.0f, 0.0f, &value, u"Box", u"")
                                      : new MenuItemCheckbox(0.0f, 0.0f, 0.0f, &value, u"Box", u"");
    box->bDisabled = c.bDisabled;
    menu->addItem(box);
    EXPECT_EQ(50.0f, box->frameWidth());
    options->detail = 0;  // seen by the engine only once the configuration is applied
    // Set to the opposite of what applying detail 0 gives. The flag turning false therefore shows
    // that the configuration was applied, and staying true shows that it was not.
    graphics->bTextShadows = true;
    mouseMove(0, 0);
    step();
    mouseDown(0, 0);
    step();
    EXPECT_EQ(!c.bDisabled, value) << c.what << ": toggled by the press, before any release";
    mouseUp(0, 0);
    steps(2);
    EXPECT_EQ(!c.bDisabled, value) << c.what;
    EXPECT_EQ(!c.bDisabled && !c.bConfig, box->bClicked) << c.what << ": the configuration box clicks silently";
    EXPECT_EQ(!c.bConfig, graphics->bTextShadows) << c.what << ": only the configuration box applies it";
    // The plain box is drawn with text shadows on at this point and the mark must still be a
    // single draw.
    EXPECT_EQ(value ? 1u : 0u, symbolsDrawn(*box).size()) << c.what << ": the mark shows while the value is true";
    // The item holds the address of the loop's own value, so its menu is finished and stepped off
    // the stack before that variable goes out of scope. The other loops over cases end the same
    // way.
    menu->bFinished = true;
    step();
  }
}

// Left to right, the right arrow raises the value; right to left, the left one does. At 10 of 0 to
// 10 the raising arrow is hidden, so the left arrow remains in the first order and the right arrow
// in the second.
TEST_F(ValueItemTest, AChoiceHidesTheArrowTowardAReachedBoundInEitherReadingOrder) {
  struct Case {
    bool bRtl;
    int value;
    bool bLeft, bRight;
  };
  const Case cases[] = {
      {false, 10, true, false}, {false, 0, false, true}, {false, 5, true, true},
      {true, 10, false, true},  {true, 0, true, false},
  };
  for (const Case& c : cases) {
    // Language 1 stands for right to left in these tests and language 0 for left to right.
    // Language 0 is restored after the loop.
    setLanguage(c.bRtl ? 1 : 0);
    ContextMenu* menu = pushMenu();
    int value = c.value;
    auto* choice = new MenuItemChoice(0.0f, 0.0f, 0.0f, &value, 0, 10, 1, u"Choice", u"");
    menu->addItem(choice);
    step();
    EXPECT_EQ(std::make_pair(c.bLeft, c.bRight), arrowsShown(*choice)) << c.bRtl << " " << c.value;
    menu->bFinished = true;
    step();
  }
  setLanguage(0);
}

// The range is 0 to 12 with a step of 5, so the upper bound is not a whole number of steps away:
// 10 + 5 = 15 is cut to 12, while 12 - 5 gives 7. The way back therefore does not pass through 10.
TEST_F(ValueItemTest, AChoiceStepsByItsArrowsAndClicksEvenOnAHiddenOne) {
  struct Case {
    const char* what;
    bool bRtl;
    int value;
    float x;  // where the press lands
    int after;
  };
  const Case cases[] = {
      {"the hidden right arrow at the maximum", false, 12, RIGHT_ARROW, 12},
      {"a step of 5 from 10 stops at 12", false, 10, RIGHT_ARROW, 12},
      {"the left arrow lowers", false, 12, LEFT_ARROW, 7},
      {"right to left: the left arrow raises", true, 5, LEFT_ARROW, 10},
      {"right to left: the hidden left arrow at the maximum", true, 12, LEFT_ARROW, 12},
      {"the middle of the frame steps nothing", false, 5, 0.0f, 5},
  };
  for (const Case& c : cases) {
    setLanguage(c.bRtl ? 1 : 0);
    ContextMenu* menu = pushMenu();
    int value = c.value;
    auto* choice = new MenuItemChoice(0.0f, 0.0f, 0.0f, &value, 0, 12, 5, u"Choice", u"");
    menu->addItem(choice);
    press(c.x, 0.0f);
    EXPECT_EQ(c.after, value) << c.what;
    // The click is reported in every case, even where the value did not change: on a hidden arrow
    // or in the middle of the frame.
    EXPECT_TRUE(choice->bClicked) << c.what;
    menu->bFinished = true;
    step();
  }
  setLanguage(0);
}

TEST_F(ValueItemTest, TheArrowsAreNavigationPointsAndFadeInWithTheHighlightUnderAMouse) {
  ContextMenu* menu = pushMenu();
  int value = 5;
  auto* choice = new MenuItemChoice(0.0f, 50.0f, 0.0f, &value, 0, 10, 1, u"Choice", u"");
  menu->addItem(choice);
  // Navigation points are in screen units with the origin in a corner, while items are placed from
  // the centre of the 800 × 480 screen. The item at y = 50 gives 240 + 50 = 290, and its left
  // arrow gives 400 - 104 = 296.
  EXPECT_EQ(Vector3f(400.0f + LEFT_ARROW, 290.0f, 0.0f), choice->getNavigationPoint(0));
  EXPECT_EQ(Vector3f(400.0f + RIGHT_ARROW, 290.0f, 0.0f), choice->getNavigationPoint(1));
  EXPECT_EQ(NavigableItem::END_OF_POINTS, choice->getNavigationPoint(2));
  // Enter at an arrow's point clicks there, and the arrow steps.
  for (auto [point, after] : {std::pair{1, 6}, std::pair{0, 5}}) {
    // The two passes share one value and depend on their order: the right arrow takes 5 to 6, then
    // the left arrow takes 6 back to 5.
    const Vector3f at = choice->getNavigationPoint(point);
    input().setInputMode(INPUT_MODE_KEYS);
    input().setMousePosition(at.x, at.y, at.z);
    tap(*root, platform::DIK_RETURN);
    steps(2);
    EXPECT_EQ(after, value) << point;
  }

  // Gathers the different alphas of the arrow draws, read from the top byte of the texture factor.
  // At value 5 both arrows are drawn, so a set with one member means that they share the same
  // alpha.
  auto arrowAlphas = [&] {
    std::set<int> alphas;
    graphics->dxDevice->BeginScene();
    device->clearRecords();
    choice->render();
    graphics->dxDevice->EndScene();
    for (const auto& draw : device->draws())
      if (draw.texture == symbols->dxTexture.get()) alphas.insert(int(draw.textureFactor >> 24));
    return alphas;
  };
  mouseMove(0, 50);
  steps(2);
  // The fade must be caught part way. At 0 or 1 the comparison below could not tell a fading arrow
  // from one that is simply hidden or fully shown.
  ASSERT_GT(choice->highlight, 0.0);
  ASSERT_LT(choice->highlight, 1.0);
  EXPECT_EQ(std::set<int>{int(choice->highlight * 255.0)}, arrowAlphas()) << "half faded in";
  // No step runs between the two renders, so the highlight is unchanged and the new alpha comes
  // from the input mode alone.
  input().setInputMode(INPUT_MODE_KEYS);
  EXPECT_EQ(std::set<int>{int(choice->normalColour.getAlpha())}, arrowAlphas()) << "always shown on touch";
}

// When fire steps onto the missile's button, the missile receives the one fire had. In the last
// case 7 counts as the nearest bound, 2, so the left arrow gives 1; the missile held 1 and
// receives 2, not 7.
TEST_F(ValueItemTest, TheMouseButtonChoiceKeepsTheTwoBindingsDistinct) {
  struct Case {
    const char* what;
    int fire, missile;
    float x;
    int fireAfter, missileAfter;
  };
  const Case cases[] = {
      {"right-click taken from the missile, which gets left-click", 0, 1, RIGHT_ARROW, 1, 0},
      {"a free button takes nothing", 0, 2, RIGHT_ARROW, 1, 2},
      {"a button out of range from a file is not handed on", 7, 1, LEFT_ARROW, 1, 2},
  };
  for (const Case& c : cases) {
    ContextMenu* menu = pushMenu();
    options->mouseFireButton = c.fire;
    options->mouseMissileButton = c.missile;
    auto* fire = new MenuItemMouseButton(0.0f, 0.0f, 0.0f, &options->mouseFireButton, 0, 2, ENUMCONTROLSMOUSEBUTTON0,
                                         u"Fire", u"");
    menu->addItem(fire);
    press(c.x, 0.0f);
    EXPECT_EQ(c.fireAfter, options->mouseFireButton) << c.what;
    EXPECT_EQ(c.missileAfter, options->mouseMissileButton) << c.what;
    // Unlike the plain choice above, this item does not raise its click flag, even when the press
    // changed a binding.
    EXPECT_FALSE(fire->bClicked) << c.what;
    // The shown name is the text whose key is the base key plus the button number, so the button
    // texts must follow one another in the table.
    EXPECT_EQ(UString(world.table->getText(ENUMCONTROLSMOUSEBUTTON0 + c.fireAfter)), fire->getValueText());
    menu->bFinished = true;
    step();
  }
}

// The bars stand 7 units apart. From -84, 24 bars end at -84 + 23 × 7 = 77 and 3 bars end at -70.
// Right to left, the row starts at 84 and runs the other way.
TEST_F(ValueItemTest, ABarDrawsOneBarPerLevelAndAppliesEachClick) {
  struct Case {
    bool bRtl;
    int value;
    float firstCentre, lastCentre;  // of the bars, in drawing order
  };
  const Case cases[] = {{false, 24, -84.0f, 77.0f}, {true, 24, 84.0f, -77.0f}, {false, 3, -84.0f, -70.0f}};
  for (const Case& c : cases) {
    setLanguage(c.bRtl ? 1 : 0);
    ContextMenu* menu = pushMenu();
    int value = c.value;
    auto* bar = new MenuItemBar(0.0f, 0.0f, 0.0f, &value, 0, 24, u"Volume", u"");
    menu->addItem(bar);
    const std::vector<Vector3f> glyphs = textInsideFrame(*bar);
    ASSERT_EQ(std::size_t(c.value), glyphs.size()) << c.bRtl;
    // The recorded corner is the glyph's left edge, so half of the 8-unit width is taken off the
    // expected centre.
    EXPECT_FLOAT_EQ(c.firstCentre - 4.0f, glyphs.front().x) << "8 wide, centred";
    EXPECT_FLOAT_EQ(c.lastCentre - 4.0f, glyphs.back().x);
    menu->bFinished = true;
    step();
  }
  setLanguage(0);

  ContextMenu* menu = pushMenu();
  auto* deadZone = new MenuItemBar(0.0f, 0.0f, 0.0f, &options->joystickDeadZone, 0, 24, u"Dead zone", u"");
  menu->addItem(deadZone);
  // Changed after the item was built: the item works on the bound variable itself and keeps no
  // copy from its construction. The left arrow therefore lowers 11 to 10.
  options->joystickDeadZone = 11;
  press(LEFT_ARROW, 0.0f);
  EXPECT_EQ(10, options->joystickDeadZone);
  EXPECT_TRUE(deadZone->bClicked);
  // The level is turned into a share of the 24 steps and then halved, so level 10 gives about
  // 0.208 and the full level would give 0.5.
  EXPECT_DOUBLE_EQ(10.0 / 24.0 * 0.5, input().joystickDeadZone) << "applied at once";
}

// Only the display is limited to the range. A bar at 25 draws 24 bars and a choice at 9 shows
// entry 3, while the bound variable keeps its stored number. Key codes with no name show an empty
// text.
TEST_F(ValueItemTest, ValuesOutOfRangeShowTheNearestBoundAndAreNotWrittenBack) {
  const std::vector<UString> fourWays = {u"N", u"E", u"S", u"W"};
  struct Case {
    const char* what;
    int kind;  // 0 bar, 1 text choice, 2 key
    int value;
    std::size_t textGlyphs;  // inside the frame
    UString text;
  };
  const Case cases[] = {
      {"a bar at -5", 0, -5, 0, u""},
      {"a bar at 0", 0, 0, 0, u""},
      {"a bar at 25", 0, 25, 24, u""},
      {"a four-way choice at 9", 1, 9, 1, u"W"},
      {"a four-way choice at -1", 1, -1, 1, u"N"},
      {"a key code of 999", 2, 999, 0, u""},
      {"a key code of -3", 2, -3, 0, u""},
  };
  for (const Case& c : cases) {
    ContextMenu* menu = pushMenu();
    int value = c.value;
    MenuItem* item = nullptr;
    if (c.kind == 0) item = new MenuItemBar(0.0f, 0.0f, 0.0f, &value, 0, 24, u"Bar", u"");
    if (c.kind == 1) item = new MenuItemTextChoice(0.0f, 0.0f, 0.0f, &value, 0, 3, &fourWays, u"Way", u"");
    if (c.kind == 2) item = new MenuItemKey(0.0f, 0.0f, 0.0f, &value, u"Key", u"");
    menu->addItem(item);
    // The pointer rests on the item for a few ticks, so that a write-back caused by ticking or
    // hovering would show in the value check below.
    mouseMove(0, 0);
    steps(3);
    EXPECT_EQ(c.textGlyphs, textInsideFrame(*item).size()) << c.what;
    // The kind decides which class was created, so it must be tested before the static_cast; the
    // bar has neither of these types.
    if (c.kind == 1) {
      EXPECT_EQ(c.text, static_cast<MenuItemTextChoice*>(item)->getValueText()) << c.what;
    }
    if (c.kind == 2) {
      EXPECT_EQ(c.text, static_cast<MenuItemKey*>(item)->getValueText()) << c.what;
    }
    EXPECT_EQ(c.value, value) << c.what << ": kept until the user changes it";
    EXPECT_FALSE(glyphsDrawn(*item, *sheets[u"gui-game-editbox"]).empty()) << c.what << ": the frame";
    // The caption is drawn from the same font page but outside the frame, so the full count must
    // exceed the count inside even when the value itself is blank.
    EXPECT_GT(glyphsDrawn(*item, *world.pages[3]).size(), c.textGlyphs) << c.what << ": and the caption";
    menu->bFinished = true;
    step();
  }
  // A text base near the end of the table reads no key past it.
  ContextMenu* menu = pushMenu();
  // The base is two below the table's size, so value 2 asks for the first key past the end and
  // gets an empty text. Value 1 asks for the last valid key.
  int value = 2;
  auto* last = new MenuItemTextChoice(0.0f, 0.0f, 0.0f, &value, 0, 3, TextTable::STRINGCOUNT - 2, u"Last", u"");
  menu->addItem(last);
  EXPECT_EQ(UString(), last->getValueText());
  value = 1;
  EXPECT_EQ(UString(world.table->getText(TextTable::STRINGCOUNT - 1)), last->getValueText());
}

// Adds the steps that open the capture box from a key item. The box writes its code into the item,
// and the item changes the bindings on a later tick, so the tests look at both stages.
class KeyCaptureTest : public ValueItemTest {
 protected:
  // A screen with a key item bound to player 1's left key, opened by a press on it.
  void openCapture() {
    menu = pushMenu();
    item = new MenuItemKey(0.0f, 0.0f, 0.0f, &options->keyLeft[0], u"Left", u"");
    menu->addItem(item);
    mouseMove(0, 0);
    step();
    mouseDown(0, 0);
    step();
    // The button is let go before a test goes on, so a later mouse press counts as a new one and
    // not as the rest of this click.
    mouseUp(0, 0);
    step();
    // Null when the top context is not a capture box, so tests assert on it before use.
    capture = dynamic_cast<ContextKeyCapture*>(root->getTop());
  }

  ContextMenu* menu = nullptr;
  MenuItemKey* item = nullptr;
  ContextKeyCapture* capture = nullptr;
};

TEST_F(KeyCaptureTest, ThePressOpensAButtonlessBoxWithoutPointer) {
  openCapture();
  ASSERT_NE(nullptr, capture);
  // The box writes straight into the item's field, so the item must outlive the box. A code of 0
  // means that nothing has been captured.
  EXPECT_EQ(&item->capturedCode, capture->result);
  EXPECT_EQ(0, item->capturedCode);
  EXPECT_EQ(u"Left", capture->title);
  EXPECT_EQ(u"Press the new key", capture->text);
  EXPECT_EQ(nullptr, capture->firstButton);
  EXPECT_TRUE(capture->bSkippable);
  EXPECT_FALSE(capture->bShowPointer);
  steps(3);
  EXPECT_EQ(capture, root->getTop()) << "it waits for a key";
}

// The defaults bind player 1's left to the left arrow key, player 1's fire to space and player 2's
// left to A. A captured key is removed from its former action, which then holds 0. Escape is
// captured but changes no binding, and a mouse click leaves the code at 0. With X and A down
// together, A wins although X is set first; its code is the lower one.
TEST_F(KeyCaptureTest, TheFirstNewCodeIsCapturedAndTakenFromTheOtherBindings) {
  constexpr int ESCAPE = platform::DIK_ESCAPE, SPACE = platform::DIK_SPACE, A = platform::DIK_A, X = platform::DIK_X,
                LEFT = platform::DIK_LEFT;
  struct Case {
    const char* what;
    std::vector<int> keys;  // pressed in one frame; none for a mouse click
    int captured;
    bool bClosesAtOnce;  // in the capture's own tick
    int bound;
  };
  const Case cases[] = {
      {"Escape", {ESCAPE}, ESCAPE, true, LEFT},     {"space, player 1's fire key", {SPACE}, SPACE, true, SPACE},
      {"A, player 2's left key", {A}, A, false, A}, {"two keys in one frame", {X, A}, A, false, A},
      {"a mouse click", {}, 0, true, LEFT},
  };
  for (const Case& c : cases) {
    *options = GameConfiguration();
    openCapture();
    ASSERT_NE(nullptr, capture) << c.what;
    if (c.keys.empty()) {
      mouseDown(100, 100);
    } else {
      for (int code : c.keys) key(code, true);
    }
    step();
    // Checked after a single step, while the code still waits in the item. Two steps later the
    // item has used it and set it back to 0.
    EXPECT_EQ(c.captured, item->capturedCode) << c.what;
    // Read before the next steps take the box off the stack. Escape, space and a click finish it
    // in this tick, while A needs one more.
    EXPECT_EQ(c.bClosesAtOnce, capture->bFinished) << c.what;
    for (int code : c.keys) key(code, false);
    if (c.keys.empty()) mouseUp(100, 100);
    steps(2);
    EXPECT_EQ(menu, root->getTop()) << c.what << ": closed one tick after the capture at the latest";
    EXPECT_EQ(c.bound, options->keyLeft[0]) << c.what;
    EXPECT_EQ(0, item->capturedCode) << c.what;
    // Space is the default fire key. It becomes 0 only when space was the captured key, which also
    // shows that the other cases leave this binding alone.
    EXPECT_EQ(c.captured == SPACE ? 0 : SPACE, options->keyFire[0]) << c.what;
    EXPECT_EQ(c.captured == A ? 0 : A, options->keyLeft[1]) << c.what;
    EXPECT_EQ(UString(input().inputNames[std::size_t(c.bound)]), item->getValueText()) << c.what;
    EXPECT_FALSE(item->getValueText().empty()) << c.what;
    menu->bFinished = true;
    step();
  }
}

// Counts the characters typed at it.
class CountingEntry : public TextEntryItem {
 public:
  using TextEntryItem::TextEntryItem;
  void onCharacterTyped() override { ++typed; }
  int typed = 0;
};

// Ticks entries by hand, without a menu, so that each test sets the typed character, the hover and
// the time exactly.
class TextEntryTest : public ValueItemTest {
 protected:
  // One tick of the item with a character typed in it. Ticked outside any context, the item sees
  // the pointer at the world's origin: the fields below stand away from it, so that their hover
  // comes from bForceHighlight alone.
  void typeAt(TextEntryItem& entry, char16_t c, double time = 0.0) {
    // The character is present for one tick only. Clearing it afterwards keeps a later tick from
    // typing it again, and passing 0 gives a tick without typing.
    input().typedChar = c;
    entry.tick(time, 0.0);
    input().typedChar = 0;
  }
};

// A hovered field calls onCharacterTyped even for a character it refuses, whether for its kind or
// for the length limit. Backspace, code 8, edits the text without that call, still works at the
// limit and does nothing on an empty text.
TEST_F(TextEntryTest, TypingTakesAllowedCharactersUpToTheLimitWhileHovered) {
  struct Case {
    const char* what;
    UString initial;
    int maxLength;
    bool bHovered;
    char16_t typed;
    UString after;
    int calls;  // of onCharacterTyped
  };
  const Case cases[] = {
      {"a letter", u"ab", 8, true, u'c', u"abc", 1},
      {"beside the field", u"ab", 8, false, u'c', u"ab", 0},
      {"a tilde", u"ab", 8, true, u'~', u"ab", 1},
      {"a grave accent", u"ab", 8, true, u'`', u"ab", 1},
      {"a character above 0x7E", u"ab", 8, true, u'\u00e9', u"ab", 1},
      {"the space and the closing brace", u"a", 8, true, u' ', u"a ", 1},
      {"at the limit", u"abc", 3, true, u'd', u"abc", 1},
      {"a limit of 0", u"", 0, true, u'a', u"", 1},
      {"backspace at the limit", u"abc", 3, true, 8, u"ab", 0},
      {"backspace on an empty text", u"", 8, true, 8, u"", 0},
  };
  for (const Case& c : cases) {
    UString bound = c.initial;
    CountingEntry entry(0.0f, 200.0f, 0.0f, &bound, c.maxLength, u"Name", u"");
    // The entry takes its starting text from the bound string when it is built, and the checks
    // below expect both to stay equal after each edit.
    EXPECT_EQ(c.initial, entry.text);
    entry.bForceHighlight = c.bHovered;
    typeAt(entry, c.typed);
    EXPECT_EQ(c.after, entry.text) << c.what;
    EXPECT_EQ(c.after, bound) << c.what << ": the bound string follows";
    EXPECT_EQ(c.calls, entry.typed) << c.what;
  }
  UString bound;
  TextEntryItem entry(0.0f, 200.0f, 0.0f, &bound, 8, u"Name", u"");
  entry.bForceHighlight = true;
  typeAt(entry, u'}');
  EXPECT_EQ(u"}", bound);
  EXPECT_EQ(94u, TextEntryItem::DEFAULT_ALLOWED_CHARACTERS.size());
}

// One blink lasts 0.25 s and the caret shows in its first half. At 0.374 s the phase is 0.124, so
// it is on; at 0.375 s it is 0.125, so it is off; 10 s is exactly 40 blinks, so it is on again.
TEST_F(TextEntryTest, TheCaretBlinksAtFourHertzOnlyOnAnEnabledHoveredField) {
  UString bound = u"ab";
  TextEntryItem entry(0.0f, 200.0f, 0.0f, &bound, 8, u"Name", u"");
  entry.bForceHighlight = true;
  const std::pair<double, bool> times[] = {{0.0, true},  {0.124, true}, {0.125, false}, {0.249, false},
                                           {0.25, true}, {0.374, true}, {0.375, false}, {10.0, true}};
  for (auto [time, bOn] : times) {
    typeAt(entry, 0, time);
    EXPECT_EQ(bOn, entry.bCaretVisible) << time;
  }
  entry.bDisabled = true;
  // Time 0 falls in the lit half of the blink, so a missing caret here is due to the disabled
  // field and not to the phase. The check without hover uses the same time.
  typeAt(entry, u'c', 0.0);
  EXPECT_FALSE(entry.bCaretVisible) << "disabled";
  EXPECT_EQ(u"ab", entry.text) << "disabled";
  entry.bDisabled = false;
  entry.bForceHighlight = false;
  typeAt(entry, 0, 0.0);
  EXPECT_FALSE(entry.bCaretVisible) << "not hovered";
}

// Compares a short text with one of 60 wide letters, each drawn with the caret lit at 0 s and dark
// at 0.2 s. The layout must count the caret's width even while it is dark, or the text would jump
// with every blink.
TEST_F(TextEntryTest, ALongTextShrinksAndKeepsItsPlaceWhenTheCaretBlinks) {
  for (const UString& initial : {UString(u"Ab"), UString(60, u'W')}) {
    UString bound = initial;
    TextEntryItem entry(0.0f, 200.0f, 0.0f, &bound, 100, u"Name", u"");
    entry.bForceHighlight = true;
    typeAt(entry, 0, 0.0);
    ASSERT_TRUE(entry.bCaretVisible);
    const std::vector<Vector3f> on = textInsideFrame(entry);
    typeAt(entry, 0, 0.2);
    ASSERT_FALSE(entry.bCaretVisible);
    const std::vector<Vector3f> off = textInsideFrame(entry);
    ASSERT_EQ(initial.size() + 1, on.size()) << "the text and the caret, no shadow";
    ASSERT_EQ(initial.size(), off.size());
    EXPECT_EQ(on.front(), off.front()) << "the caret does not shift the text";
    // The text with its caret unscaled; its last glyph, 8 wide, starts 8 before its end.
    const float fullWidth = entry.font->getTextExtent(false, nullptr, 0, initial + u"_").width;
    // The last glyph drawn is the caret. The distance between the first and last left edges,
    // divided by the same distance unscaled, is the scale the item chose.
    const float drawnScale = (on.back().x - on.front().x) / (fullWidth - 8.0f);
    if (initial.size() > 2) {
      // The room for the text is the frame's width less its height, with one unit allowed for
      // rounding.
      EXPECT_LE(fullWidth * drawnScale, entry.frameWidth() - entry.frameHeight() + 1.0f) << "shrunk into the frame";
    } else {
      EXPECT_FLOAT_EQ(1.0f, drawnScale) << "a short text keeps its size";
    }
    // Centred with the caret: its left edge as far left of the centre as the caret's end is right.
    EXPECT_NEAR(-on.front().x, on.front().x + fullWidth * drawnScale, 1.0f);
  }
}

// The pending character starts as x, as if an earlier key had not been read yet. The press
// replaces it, so only the latest on-screen key is kept and there is no queue.
TEST_F(ValueItemTest, AnOnScreenKeyWritesItsCharacterOverAnUnconsumedOne) {
  ContextMenu* menu = pushMenu();
  char16_t pending = u'x';
  auto* key = new MenuItemNameEdit(0.0f, 0.0f, 0.0f, &pending, u'Q', u"Q", u"");
  menu->addItem(key);
  press(0.0f, 0.0f);
  EXPECT_EQ(u'Q', pending);
  EXPECT_TRUE(key->bClicked);
}

}  // namespace
