// The menu items on the headless engine with a scripted mouse: the button's click table, the
// disabled item, the Yes/No confirmation through the message box, the caption locations and the
// caption shrink, the reading order, and the back, link and radio buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/PlatformUtils.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/MenuItem.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemLink.h"
#include "frontend/MenuItemRadio.h"
#include "platform/InputTypes.h"
#include "render/NinePatchFrame.h"
#include "runtime/OwnLinks.h"
#include "support/FatalText.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"

namespace {

using menutest::WidgetTest;

// These tests drive real menus through scripted input: each pushes a menu, gives it items, then
// moves, clicks or touches in the menu's own coordinates and reads the state left on the item. The
// effects appear only as the engine is stepped, so the number of steps between an input and its
// check matters. Some tests call a handler or the drawing directly instead and need no step.
// Menus, input and the scripted browser are shared by a whole test, so loops finish their menu and
// reset flags before the next round.
class MenuItemTest : public WidgetTest {
 protected:
  // Gives the menu a centred-frame button and hands back the raw pointer for the checks. No test
  // deletes the item, and none uses the pointer again once its menu has been finished and stepped.
  MenuItemButton* addButton(ContextMenu& menu, float x, float y) {
    auto* button = new MenuItemButton(x, y, 0.0f, u"Button", u"The button's hint");
    menu.addItem(button);
    return button;
  }
};

// With the button covering x from -128 to 128 and y from 75 to 125, the points at y -100 lie
// outside and (100, 110) is still inside. The first two cases end at the same point and differ
// only in where the press began, so the release position alone cannot decide the click.
TEST_F(MenuItemTest, AButtonClicksOnlyForAPressBegunAndEndedOnIt) {
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    bool bClicks;
  };
  // The button is 256 × 50 at (0, 100).
  const Case cases[] = {
      {"pressed and released on it", 10, 100, 10, 100, true},
      {"pressed outside, released on it", 10, -100, 10, 100, false},
      {"pressed on it, dragged off and released outside", 10, 100, 10, -100, false},
      {"pressed on it, moved a little on it", 10, 100, 100, 110, true},
  };
  for (const Case& c : cases) {
    ContextMenu* menu = pushMenu();
    MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
    drag(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(c.bClicks, button->bClicked) << c.what;
    // The finished menu leaves on the next step, so the following case starts with its own menu
    // and a fresh button.
    menu->bFinished = true;
    step();
  }
}

TEST_F(MenuItemTest, AClickWobblesTheButtonAndFadesInItsHighlight) {
  ContextMenu* menu = pushMenu();
  MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
  mouseMove(0, 100);
  // Few enough steps that the fade is still under way: the highlight has to be strictly between 0
  // and 1 here, so more steps or a longer step would break the check below.
  steps(3);
  EXPECT_TRUE(button->bHovered);
  EXPECT_GT(button->highlight, 0.0);
  EXPECT_LT(button->highlight, 1.0) << "the highlight fades in over a quarter second";
  // Press and release are stepped separately because the pulse starts at the press, at its full 1,
  // while the click comes only with the release, when the pulse is already decaying.
  mouseDown(0, 100);
  step();
  EXPECT_FLOAT_EQ(1.0f, button->clickPulse);
  mouseUp(0, 100);
  step();
  EXPECT_TRUE(button->bClicked);
  EXPECT_LT(button->clickPulse, 1.0f);
  mouseMove(0, -150);
  step();
  EXPECT_FALSE(button->bHovered);
}

TEST_F(MenuItemTest, ATouchHighlightsOnlyWhileHeldOnTheItemWithoutFading) {
  ContextMenu* menu = pushMenu();
  MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
  // Touches are passed to the input in window pixels, unlike the mouse helpers, which take menu
  // coordinates, so the button's centre is converted first.
  const Vector3f at = menutest::windowPoint(input(), 0.0f, 100.0f);
  input().onTouchDown(1, static_cast<int>(at.x), static_cast<int>(at.y));
  step();
  step();
  // A touch leaves the input in key mode, so the highlight cannot be relying on a mouse pointer
  // resting on the item.
  EXPECT_EQ(INPUT_MODE_KEYS, input().inputMode);
  EXPECT_DOUBLE_EQ(1.0, button->highlight) << "at once, no fade";
  input().onTouchUp(1, static_cast<int>(at.x), static_cast<int>(at.y));
  step();
  step();
  EXPECT_DOUBLE_EQ(0.0, button->highlight);
  EXPECT_TRUE(button->bClicked);
}

// A disabled button still tracks the pointer, which its hint needs, but the press starts no pulse
// and the release sets no click.
TEST_F(MenuItemTest, ADisabledButtonNeitherWobblesNorClicks) {
  ContextMenu* menu = pushMenu();
  MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
  button->bDisabled = true;
  button->disabledHint = u"Not now";
  click(0, 100);
  EXPECT_FALSE(button->bClicked);
  EXPECT_FLOAT_EQ(0.0f, button->clickPulse);
  EXPECT_TRUE(button->bHovered) << "hovering shows the hint";
  EXPECT_EQ(UColor(0x80800000u), button->currentColour) << "greyed, without highlight";
}

// The caption's colour by the item's state: rose at rest, white fully highlighted, dim red at half
// opacity while disabled, under the pointer or not.
TEST_F(MenuItemTest, TheCaptionTakesTheColourOfItsState) {
  // Colours are written alpha first: 0xffff8080 is opaque with full red and half green and blue,
  // while 0x80800000 has half alpha, half red and nothing else.
  const struct {
    const char* state;
    bool bDisabled;
    bool bHovered;
    std::uint32_t colour;
  } cases[] = {{"at rest", false, false, 0xffff8080u},
               {"highlighted", false, true, 0xffffffffu},
               {"disabled", true, false, 0x80800000u},
               {"disabled under the pointer", true, true, 0x80800000u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ContextMenu* menu = pushMenu();
    MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
    button->bDisabled = c.bDisabled;
    // The button spans y from 75 to 125, so 100 is on it and -150 well clear of it.
    mouseMove(0, c.bHovered ? 100 : -150);
    steps(30);  // past the quarter second the highlight takes to fade in
    EXPECT_EQ(c.bHovered, button->bHovered);
    EXPECT_EQ(UColor(c.colour), button->currentColour);
    menu->bFinished = true;
    step();
  }
}

// The answer travels through an int: the message box gets a pointer to the button's confirmResult,
// which stays -1 while nothing is chosen. The button reads it on a later step, and only Yes makes
// it click. Afterwards the int is -1 again for Yes, still -1 for Escape, and 1 for No.
TEST_F(MenuItemTest, AConfirmedButtonClicksOnlyAfterYes) {
  enum Answer { YES_BUTTON, NO_BUTTON, ESCAPE };
  for (Answer answer : {YES_BUTTON, NO_BUTTON, ESCAPE}) {
    ContextMenu* menu = pushMenu();
    MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
    button->confirmTitle = u"Sure?";
    button->confirmText = u"Really do it?";
    click(0, 100);
    EXPECT_FALSE(button->bClicked) << "the release only asks";
    auto* box = dynamic_cast<ContextMessageBox*>(root->getTop());
    ASSERT_NE(nullptr, box);
    // The box must point at this very int; with any other target the button would never see the
    // answer.
    EXPECT_EQ(&button->confirmResult, box->result);
    EXPECT_EQ(u"Yes", box->firstButton->caption);
    EXPECT_EQ(u"No", box->secondButton->caption);
    EXPECT_EQ(-1, button->confirmResult);
    if (answer == ESCAPE) {
      tap(*root, platform::DIK_ESCAPE);
    } else {
      MenuItemButton* chosen = answer == YES_BUTTON ? box->firstButton : box->secondButton;
      click(chosen->position.x, chosen->position.y);
    }
    // The click is not set by the box itself, so the steps have to run until the box is gone and
    // the menu below has taken up the answer.
    steps(2);
    EXPECT_EQ(menu, root->getTop()) << answer;
    EXPECT_EQ(answer == YES_BUTTON, button->bClicked) << answer;
    EXPECT_EQ(answer == NO_BUTTON ? 1 : -1, button->confirmResult) << "No stays in the int, which only Yes acts on";
    menu->bFinished = true;
    step();
  }
}

TEST_F(MenuItemTest, CaptionLocationsDrawAndAnyOtherIsFatal) {
  ContextMenu* menu = pushMenu();
  MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
  for (int location : {4, 5, 6, 8}) {
    button->captionLocation = location;
    EXPECT_EQ("no fatal error", fatalText([&] { button->render(); })) << location;
  }
  // 7 lies between accepted values, so the locations are no simple range and a bounds check would
  // not do.
  for (int location : {7, 9, 0}) {
    button->captionLocation = location;
    EXPECT_NE(std::string::npos, fatalText([&] { button->render(); }).find("Invalid caption location.")) << location;
  }
  // The menu still holds the button, and any later draw with the location left at 0 would raise
  // the fatal error again.
  button->captionLocation = 5;
}

// The room for a caption is the frame's width less its height, and shrinking applies only when
// that room exceeds 10. At width 61 the room is 11 and the text is scaled to 11 / textWidth; at 60
// it is exactly 10, so the scale stays 1 although the text is far too wide.
TEST_F(MenuItemTest, ACaptionShrinksOnlyInAFrameMoreThanTenUnitsWiderThanHigh) {
  ContextMenu* menu = pushMenu();
  MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
  const UString wide(40, u'W');  // 40 glyphs of 8 with spacing: far wider than any frame here
  // The expected scales are derived from the measured width, so they hold whatever the font's
  // exact spacing is.
  const float textWidth = button->font->getTextExtent(false, nullptr, 0, wide).width;
  struct Case {
    int width;
    float scale;
  };
  // Every frame is 50 high: room = width - 50.
  const Case cases[] = {{256, 206.0f / textWidth}, {61, 11.0f / textWidth}, {60, 1.0f}, {50, 1.0f}};
  for (const Case& c : cases) {
    button->setWidth(c.width);
    EXPECT_FLOAT_EQ(c.scale, button->getCaptionScale(wide)) << c.width;
  }
  button->setWidth(256);
  EXPECT_FLOAT_EQ(1.0f, button->getCaptionScale(u"OK")) << "a caption that fits keeps its size";
}

TEST_F(MenuItemTest, ItemsTakeTheFrameOfTheirKind) {
  ContextMenu* menu = pushMenu();
  auto* label = new MenuItem(0.0f, 0.0f, 0.0f, u"Label", u"");
  menu->addItem(label);
  MenuItemButton* button = addButton(*menu, 0.0f, 100.0f);
  // Comparing pointers shows that a frame draws from the loaded sheet's own skin and not merely
  // from one that looks alike.
  EXPECT_EQ(sheets[u"gui-game-editbox"]->skins[0].get(), label->frame->pSource);
  EXPECT_EQ(sheets[u"gui-game-button"]->skins[0].get(), button->frame->pSource);
  // The highlight is a second nine-patch over the same sheet, taking skin 1 where the resting
  // frame takes skin 0.
  EXPECT_EQ(sheets[u"gui-game-button"]->skins[1].get(),
            static_cast<NinePatchFrame*>(button->highlightFrame.pSkin)->pSource);
  EXPECT_EQ(256.0f, button->frameWidth());
  EXPECT_EQ(static_cast<float>(FRAME_SKIN_HEIGHT), button->frameHeight()) << "the source skin's height";
  EXPECT_EQ(4, label->captionLocation);
  EXPECT_EQ(5, button->captionLocation);
  // The navigation point is in pointer coordinates, with the menu's origin at (400, 240). The
  // button at (0, 100) therefore gives x 400 and y 240 + 100 - 12.5 = 327.5. It has just this one
  // point, so index 1 already returns the end marker.
  const Vector3f point = button->getNavigationPoint(0);
  EXPECT_FLOAT_EQ(400.0f, point.x);
  EXPECT_FLOAT_EQ(240.0f + 100.0f - 50.0f * 0.25f, point.y) << "a quarter of the height below the centre";
  EXPECT_EQ(NavigableItem::END_OF_POINTS, button->getNavigationPoint(1));
}

TEST_F(MenuItemTest, RightToLeftMirrorsTheItemAndPutsTheRadioCaptionOnTheLeft) {
  // The language is switched before the items are made, so they take their mirrored layout from
  // the start. A plain item's caption moves from location 4 to 6, and a radio button's from 6 to
  // 4.
  setLanguage(1);
  ContextMenu* menu = pushMenu();
  auto* item = new MenuItem(100.0f, 20.0f, 0.0f, u"Item", u"");
  std::int32_t choice = 0;
  auto* radio = new MenuItemRadio(100.0f, -20.0f, 0.0f, &choice, 1, u"One", u"");
  menu->addItem(item);
  menu->addItem(radio);
  EXPECT_FLOAT_EQ(-100.0f, item->position.x);
  EXPECT_EQ(6, item->captionLocation);
  EXPECT_EQ(4, radio->captionLocation);
  setLanguage(0);
}

TEST_F(MenuItemTest, ARadioButtonSetsItsValue) {
  ContextMenu* menu = pushMenu();
  // Both radio buttons point at this one int, which is all that makes them a group. It starts at
  // 0, a value neither of them stands for, so the first click has to change it.
  std::int32_t choice = 0;
  auto* one = new MenuItemRadio(-100.0f, 0.0f, 0.0f, &choice, 1, u"One", u"");
  auto* two = new MenuItemRadio(100.0f, 0.0f, 0.0f, &choice, 2, u"Two", u"");
  menu->addItem(one);
  menu->addItem(two);
  EXPECT_EQ(50.0f, one->frameWidth());
  EXPECT_EQ(6, one->captionLocation);
  click(100, 0);
  EXPECT_EQ(2, choice);
  EXPECT_TRUE(two->bClicked);
  click(-100, 0);
  EXPECT_EQ(1, choice);
  EXPECT_EQ("no fatal error", fatalText([&] { one->render(); }));
}

// Back acts on whichever screen is on top of the stack, not on the menu that holds the button. The
// handler is called directly because that menu is covered, and without a step both menus still
// exist when their flags are read.
TEST_F(MenuItemTest, BackOnAScreenBelowTheTopFinishesTheTopScreen) {
  ContextMenu* below = pushMenu();
  auto* back = new MenuItemBack(0.0f, 0.0f, 0.0f, u"Back", u"");
  below->addItem(back);
  ContextMenu* top = pushMenu();
  back->onClick();
  EXPECT_TRUE(back->bClicked);
  EXPECT_TRUE(top->bFinished);
  EXPECT_FALSE(below->bFinished);
}

TEST_F(MenuItemTest, ALinkHandsOnlyTheProgramsOwnAddressesToTheBrowser) {
  ContextMenu* menu = pushMenu();
  auto* link = new MenuItemLink(0.0f, 0.0f, 0.0f, u"Website", u"");
  menu->addItem(link);
  const UString accepted[] = {UString(OWN_WEBSITE_URL) + u"?src=QX7Pellavinv3.85", UString(OWN_HELP_URL),
                              u"file://" + getExecutableFolder() + u"readme.htm"};
  for (const UString& url : accepted) {
    // The previous address has already set the flag, and without the reset the check below would
    // pass for a link that did nothing.
    root->bQuit = false;
    link->url = url;
    link->onClick();
    ASSERT_FALSE(browser.opened.empty());
    EXPECT_EQ(url, browser.opened.back());
    EXPECT_TRUE(root->bQuit);
  }
  // Emptied so that anything found here later must come from an address that should have been
  // dropped.
  browser.opened.clear();
  // The near misses matter most: the readme's name without a folder, the same name in another
  // folder, and an own address followed by a line break and more text, which a comparison of the
  // beginning alone would let through.
  const UString dropped[] = {u"https://elsewhere.example/", u"file://readme.htm", u"file:///tmp/readme.htm",
                             UString(OWN_WEBSITE_URL) + u"\n--new-window", u"-e calc"};
  for (const UString& url : dropped) {
    // A new capture for each address makes the count of exactly one line mean this address's own
    // message.
    LogCapture log;
    root->bQuit = false;
    link->bClicked = false;
    link->url = url;
    link->onClick();
    EXPECT_TRUE(link->bClicked) << "the click itself still happens";
    EXPECT_TRUE(browser.opened.empty()) << toUtf8(url);
    EXPECT_FALSE(root->bQuit) << toUtf8(url);
    const std::vector<std::string> lines = log.texts();
    ASSERT_EQ(1u, lines.size()) << toUtf8(url);
    EXPECT_NE(std::string::npos, lines[0].find("Dropped the link")) << lines[0];
  }
}

// A click hands the page on and asks nothing. The browser may answer at once or only after
// seconds (an opener trying browser after browser): the game runs on meanwhile, and a second click
// hands nothing more on. When a browser takes the page the game closes; when none does the player
// is told so, with the address, and the game goes on.
TEST_F(MenuItemTest, ALinkWaitsForTheBrowsersAnswerAndSaysWhenNoBrowserTookIt) {
  // Also sets the loop's limit below, so it must stay above the asks used up by both clicks, or
  // the answer would arrive before the waiting is checked.
  constexpr int LATE = 20;  // asks, one a turn, more than a click takes
  for (int asksBeforeAnswer : {0, LATE}) {
    for (bool bTakes : {true, false}) {
      SCOPED_TRACE(testing::Message() << "takes " << bTakes << ", asks before the answer " << asksBeforeAnswer);
      // The scripted browser outlives each round, so its answer, its delay, its count and its list
      // are all set again before the next link is clicked.
      browser.bTakes = bTakes;
      browser.asksBeforeAnswer = asksBeforeAnswer;
      browser.asks = 0;
      browser.opened.clear();
      root->bQuit = false;
      ContextMenu* menu = pushMenu();
      auto* link = new MenuItemLink(0.0f, 100.0f, 0.0f, u"Website", u"Visit the website (the game will close)");
      link->url = OWN_HELP_URL;
      menu->addItem(link);
      click(0, 100);
      EXPECT_TRUE(link->bClicked);
      EXPECT_EQ((std::vector<UString>{OWN_HELP_URL}), browser.opened) << "the click hands the page on";
      if (asksBeforeAnswer > 0) {
        // Cleared so that the check after the second click proves that this click registered too,
        // although it hands nothing on.
        link->bClicked = false;
        click(0, 100);
        EXPECT_TRUE(link->bClicked);
        EXPECT_EQ(1u, browser.opened.size()) << "a second click while the first awaits its answer";
        // Runs until the ask that brings the answer, the 21st for a delay of 20. The limit of 40
        // turns ends the loop if the asking ever stops, leaving the count below to fail instead of
        // the test hanging.
        for (int turn = 0; browser.asks <= asksBeforeAnswer && turn < 2 * LATE; ++turn) {
          ASSERT_EQ(menu, root->getTop()) << "no answer yet, nothing to say";
          ASSERT_FALSE(root->bQuit) << "the game runs on while the browser has not answered";
          step();
        }
      }
      // An immediate answer takes 1 ask and a delay of 20 takes 21; a higher count would mean that
      // the link kept asking after its answer or that the second click began a request of its own.
      EXPECT_EQ(asksBeforeAnswer + 1, browser.asks) << "asked until it answered, and no more";
      if (bTakes) {
        EXPECT_EQ(menu, root->getTop()) << "no question";
        EXPECT_TRUE(root->bQuit) << "the page opened, the game closes";
        menu->bFinished = true;
        steps(2);
        continue;
      }
      // The failure box takes the link's caption as its title and shows the address, so the player
      // can still open the page by hand.
      auto* failure = dynamic_cast<ContextMessageBox*>(root->getTop());
      ASSERT_NE(nullptr, failure) << "nothing took the page: the player is told";
      EXPECT_EQ(u"Website", failure->title);
      EXPECT_EQ(u"Failed.|" + UString(OWN_HELP_URL), failure->text);
      EXPECT_FALSE(root->bQuit) << "the game goes on";
      // Closing the box must lead back to the same menu, with the quit flag still unset.
      click(failure->firstButton->position.x, failure->firstButton->position.y);
      steps(2);
      EXPECT_EQ(menu, root->getTop());
      EXPECT_FALSE(root->bQuit);
      menu->bFinished = true;
      steps(2);
    }
  }
}

}  // namespace
