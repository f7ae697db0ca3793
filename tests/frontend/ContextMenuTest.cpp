// The menu base headless: its layout frame and coordinates, the navigation scoring as a table, and
// scripted keyboard and joystick frames that move the pointer, click, back out and switch the
// navigation mode; the reading-order layout values per language.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectRefNode.h"
#include "frontend/ContextMenu.h"
#include "render/Camera.h"
#include "render/ContextManager.h"
#include "runtime/Xaf.h"
#include "support/LanguageTestSupport.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"
#include "support/RenderTestSupport.h"

using namespace menutest;
using testing::Contains;

namespace {

constexpr int KEY_UP = 200, KEY_DOWN = 208, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_RETURN = 28;

// Points through a conversion or a window pixel are equal to within a small tolerance.
int countNodes(const XafBase& list) {
  int count = 0;
  for (const BasicLink* link = list.firstChild; link; link = link->next) ++count;
  return count;
}

}  // namespace

class ContextMenuTest : public MenuTest {
 protected:
  // An item at the given points, added to the menu.
  PointItem* add(ContextMenu& menu, std::vector<Vector3f> points) {
    auto* item = new PointItem(std::move(points));
    menu.addItem(item);
    return item;
  }
};

TEST_F(ContextMenuTest, IsRegisteredAndSetsItsLayoutFrameFromTheScreenSize) {
  EXPECT_EQ(u"_4229753a", ContextMenu::staticClass().getName());
  ContextMenu menu;
  EXPECT_EQ(50, menu.itemSpacing);
  EXPECT_EQ(800 / 2 + 25 - 40, menu.cornerX);
  EXPECT_EQ(480 / 2 - 40, menu.cornerY);
  EXPECT_TRUE(menu.bNavigation);
  EXPECT_FALSE(menu.bEnterArmed);
  // The top centre of the screen.
  EXPECT_EQ(Vector3f(400, 480, 0), menu.savedPointer);
  EXPECT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);
  EXPECT_EQ(-1, shared().navigationModeFrame);
}

TEST_F(ContextMenuTest, WorldAndPointerCoordinatesFollowTheCamera) {
  ContextMenu menu;
  expectNear(Vector3f(400, 240, 0), menu.worldToPointer(Vector3f(0, 0, 0)));
  expectNear(Vector3f(0, 0, 0), menu.pointerToWorld(Vector3f(400, 240, 0)));
  expectNear(Vector3f(0, 480, 0), menu.worldToPointer(Vector3f(-400, 240, 0)));
  // A camera moved right and up sees world (100, 50) at the screen's centre.
  menu.pCamera->position = Vector3f(100, 50, -400);
  menu.pCamera->target = Vector3f(100, 50, 0);
  expectNear(Vector3f(300, 190, 0), menu.worldToPointer(Vector3f(0, 0, 0)));
  expectNear(Vector3f(100, 50, 0), menu.pointerToWorld(Vector3f(400, 240, 0)));
  // Twice as far back it sees twice as much: a world unit is half a pointer unit.
  menu.pCamera->position = Vector3f(0, 0, -800);
  menu.pCamera->target = Vector3f(0, 0, 0);
  expectNear(Vector3f(450, 265, 0), menu.worldToPointer(Vector3f(100, 50, 0)));
  const Vector3f point(-123, 77, 0);
  expectNear(point, menu.pointerToWorld(menu.worldToPointer(point)));
}

TEST_F(ContextMenuTest, ScoresByCosineOverDistanceAndRefusesPointsUnderThePointer) {
  const Vector3f from(400, 240, 0);
  struct Case {
    Vector3f to;
    int direction;
    float score;
  } cases[] = {
      {{400, 243, 0}, ContextMenu::UP, -1.0f},  // within 4 units
      {{400, 244, 0}, ContextMenu::UP, 64.0f},  // 4 units straight up
      {{500, 240, 0}, ContextMenu::UP, 0.0f},   // exactly beside: perpendicular
      {{500, 240, 0}, ContextMenu::DOWN, 0.0f},         {{400, 140, 0}, ContextMenu::UP, -2.56f},  // behind
      {{500, 340, 0}, ContextMenu::RIGHT, 1.28f},  // 45 degrees off at 141.4 units
      {{300, 240, 0}, ContextMenu::LEFT, 2.56f},        {{400, 140, 0}, ContextMenu::DOWN, 2.56f},
      {{400.5f, 240, 0}, ContextMenu::NEAREST, 256.0f},  // closer than 1 unit
      {{400, 240, 0}, ContextMenu::NEAREST, 256.0f},    {{400, 340, 0}, ContextMenu::NEAREST, 2.56f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.score, ContextMenu::scoreNavigationPoint(from, c.to, c.direction), 1e-3f)
        << c.to.x << "," << c.to.y << " direction " << c.direction;
}

TEST_F(ContextMenuTest, FindsTheBestCandidateOnScreenWithTiesKeepingRegistrationOrder) {
  using Points = std::vector<Vector3f>;
  struct Case {
    const char* what;
    std::vector<Points> items;  // in registration order
    Vector3f from;
    int direction;
    Vector3f expected;
  } cases[] = {
      {"within 4 units: no target", {{{403, 240, 0}}}, {400, 240, 0}, ContextMenu::RIGHT, {400, 240, 0}},
      {"within 4 units: still the nearest", {{{403, 240, 0}}}, {400, 240, 0}, ContextMenu::NEAREST, {403, 240, 0}},
      {"4 units away", {{{404, 240, 0}}}, {400, 240, 0}, ContextMenu::RIGHT, {404, 240, 0}},
      {"perpendicular up", {{{500, 240, 0}}}, {400, 240, 0}, ContextMenu::UP, {400, 240, 0}},
      {"perpendicular down", {{{500, 240, 0}}}, {400, 240, 0}, ContextMenu::DOWN, {400, 240, 0}},
      {"behind", {{{400, 100, 0}}}, {400, 240, 0}, ContextMenu::UP, {400, 240, 0}},
      {"tie: first registered", {{{300, 340, 0}}, {{500, 340, 0}}}, {400, 240, 0}, ContextMenu::UP, {300, 340, 0}},
      {"tie: the other order", {{{500, 340, 0}}, {{300, 340, 0}}}, {400, 240, 0}, ContextMenu::UP, {500, 340, 0}},
      {"nearer in line", {{{400, 400, 0}}, {{400, 300, 0}}}, {400, 240, 0}, ContextMenu::UP, {400, 300, 0}},
      {"near beats aligned", {{{400, 300, 0}}, {{410, 260, 0}}}, {400, 240, 0}, ContextMenu::UP, {410, 260, 0}},
      {"under 1 unit all tie",
       {{{400.5f, 240, 0}}, {{400.2f, 240, 0}}},
       {400, 240, 0},
       ContextMenu::NEAREST,
       {400.5f, 240, 0}},
      {"x = W is off screen", {{{800, 300, 0}}}, {700, 300, 0}, ContextMenu::RIGHT, {700, 300, 0}},
      {"x = 0 is on screen", {{{0, 240, 0}}}, {100, 240, 0}, ContextMenu::LEFT, {0, 240, 0}},
      {"y = 0 is off screen", {{{400, 0, 0}}}, {400, 100, 0}, ContextMenu::DOWN, {400, 100, 0}},
      {"y = H is on screen", {{{400, 480, 0}}}, {400, 380, 0}, ContextMenu::UP, {400, 480, 0}},
      {"negative x", {{{-1, 240, 0}}}, {100, 240, 0}, ContextMenu::LEFT, {100, 240, 0}},
      {"every point of an item", {{{400, 300, 0}, {500, 240, 0}}}, {400, 240, 0}, ContextMenu::RIGHT, {500, 240, 0}},
      {"no items", {}, {400, 240, 0}, ContextMenu::NEAREST, {400, 240, 0}},
  };
  for (const Case& c : cases) {
    ContextMenu menu;
    for (const Points& points : c.items) add(menu, points);
    EXPECT_EQ(c.expected, menu.findNavigationTarget(c.from, c.direction)) << c.what;
  }
}

TEST_F(ContextMenuTest, DestroyedItemsLeaveTheListAndHiddenOnesAreSkipped) {
  ContextMenu menu;
  PointItem* near = add(menu, {{400, 300, 0}});
  PointItem* middle = add(menu, {{400, 350, 0}});
  add(menu, {{400, 400, 0}});
  // An item attached elsewhere is navigable too.
  XafBase elsewhere;
  auto* outside = new PointItem({{400, 450, 0}});
  elsewhere.addChild(outside);
  menu.addNavigationItem(outside);
  ASSERT_EQ(4, countNodes(menu.navigationList));

  middle->bHidden = true;
  near->destroy();
  EXPECT_EQ(nullptr, static_cast<ObjectRefNode*>(menu.navigationList.firstChild)->target.get());
  EXPECT_EQ(Vector3f(400, 400, 0), menu.findNavigationTarget(Vector3f(400, 240, 0), ContextMenu::UP));
  EXPECT_EQ(3, countNodes(menu.navigationList)) << "the empty node is dropped, the hidden item stays";

  outside->destroy();
  middle->bHidden = false;
  EXPECT_EQ(Vector3f(400, 350, 0), menu.findNavigationTarget(Vector3f(400, 240, 0), ContextMenu::UP));
  EXPECT_EQ(2, countNodes(menu.navigationList));
}

TEST_F(ContextMenuTest, ArrowsAndHatsMoveThePointerAndTheLastDirectionOfAFrameWins) {
  LogCapture log;
  ContextMenu menu;
  add(menu, {{400, 300, 0}});
  add(menu, {{500, 240, 0}});
  add(menu, {{300, 240, 0}});
  turn(menu);
  ASSERT_EQ(Vector3f(400, 240, 0), input().pointerPosition);

  // Up and right in one frame: each search starts from the pointer, and right comes last.
  key(KEY_UP, true);
  key(KEY_RIGHT, true);
  turn(menu);
  EXPECT_EQ(Vector3f(500, 240, 0), input().pointerPosition);
  EXPECT_EQ(MENU_NAVIGATION_KEYS, shared().navigationMode);
  EXPECT_EQ(engine->frameNumber, shared().navigationModeFrame);
  EXPECT_EQ(INPUT_MODE_MOUSE, input().inputMode);
  EXPECT_THAT(log.texts(), Contains("ContextMenu::setMenuNavigationMode(): Setting menu navigation mode to 2"));
  key(KEY_UP, false);
  key(KEY_RIGHT, false);
  turn(menu);  // the frame after the change: no keys read
  // The pointer stays where the keys put it while nothing moves it.
  EXPECT_EQ(Vector3f(500, 240, 0), input().pointerPosition);

  tap(menu, KEY_LEFT);
  EXPECT_EQ(Vector3f(400, 300, 0), input().pointerPosition);
  // The second pad's hat: left, then down.
  hat(1, 27000);
  turn(menu);
  EXPECT_EQ(Vector3f(300, 240, 0), input().pointerPosition);
  hat(1, 18000);
  turn(menu);
  EXPECT_EQ(Vector3f(300, 240, 0), input().pointerPosition) << "nothing below";
  hat(0, 9000);
  turn(menu);
  EXPECT_EQ(Vector3f(400, 300, 0), input().pointerPosition) << "the first pad's hat right";
}

TEST_F(ContextMenuTest, TheWheelTotalInThePointerIsNoDistanceAndNoMove) {
  ContextMenu menu;
  add(menu, {{400, 300, 0}});
  add(menu, {{410, 260, 0}});
  input().setInputMode(INPUT_MODE_MOUSE);
  input().setMousePosition(400, 240, 0);
  input().addWheelDelta(240);
  turn(menu);
  ASSERT_EQ(240.0f, input().pointerPosition.z);
  ContextMenu::setMenuNavigationMode(MENU_NAVIGATION_POINTER);
  turn(menu);
  turn(menu);

  tap(menu, KEY_UP);
  // On screen the nearer point wins; counted with the wheel's 240 the other one would.
  expectNear(Vector3f(410, 260, 240), input().pointerPosition, 1.0f);
  turn(menu);
  EXPECT_EQ(MENU_NAVIGATION_KEYS, shared().navigationMode);
}

TEST_F(ContextMenuTest, NoKeysAreReadInTheFrameOfAModeChangeAndTheNext) {
  ContextMenu menu;
  add(menu, {{400, 300, 0}});
  add(menu, {{500, 240, 0}});
  add(menu, {{300, 240, 0}});
  turn(menu);
  key(KEY_UP, true);
  turn(menu);  // the change
  ASSERT_EQ(Vector3f(400, 300, 0), input().pointerPosition);
  key(KEY_RIGHT, true);
  turn(menu);  // pressed in the next frame: ignored
  EXPECT_EQ(Vector3f(400, 300, 0), input().pointerPosition);
  key(KEY_LEFT, true);
  turn(menu);
  EXPECT_EQ(Vector3f(300, 240, 0), input().pointerPosition);
}

TEST_F(ContextMenuTest, TheFirstFrameThatReadsTheKeysAfterAModeChangeSaysSoOnce) {
  const std::string again = "ContextMenu::tickContents(): Reading the navigation keys again.";
  LogCapture log;
  ContextMenu menu;
  add(menu, {{400, 300, 0}});
  add(menu, {{500, 240, 0}});
  const auto lines = [&] {
    const std::vector<std::string> texts = log.texts();
    return static_cast<long>(std::count(texts.begin(), texts.end(), again));
  };
  // One turn of the menu after the input's poll found the pointer three units from where the keys
  // put it.
  const auto moveTurn = [&] {
    ++engine->frameNumber;
    input().pointerPosition = input().placedPointer + Vector3f(3, 0, 0);
    menu.update(0.0, 0.0);
  };
  // Each turn in order: the lines written so far. No change yet, so nothing to say.
  const auto expectTurns = [&](std::initializer_list<long> counts, const char* what) {
    int frame = 0;
    for (long count : counts) {
      turn(menu);
      EXPECT_EQ(count, lines()) << what << ", turn " << frame++;
    }
  };
  expectTurns({0, 0}, "no change");

  // To the keys: the frame of the change and the next are quiet, the one after reads again.
  key(KEY_UP, true);
  expectTurns({0, 0, 1, 1, 1}, "to the keys");
  key(KEY_UP, false);
  turn(menu);

  // Back to the pointer, by a move at the end of a frame that read the keys.
  moveTurn();
  ASSERT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);
  expectTurns({1, 2, 2, 2}, "to the pointer");

  // A change within the quiet frames of another starts them again: one line, after the last.
  key(KEY_DOWN, true);
  turn(menu);
  ASSERT_EQ(MENU_NAVIGATION_KEYS, shared().navigationMode);
  key(KEY_DOWN, false);
  moveTurn();
  ASSERT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);
  expectTurns({2, 3, 3}, "two changes in a row");

  // A menu without navigation reads no keys and says nothing; the next menu that does, says it.
  ContextMenu::setMenuNavigationMode(MENU_NAVIGATION_KEYS);
  menu.bNavigation = false;
  expectTurns({3, 3, 3}, "navigation off");
  menu.bNavigation = true;
  expectTurns({4, 4}, "navigation on again");
}

TEST_F(ContextMenuTest, EnterAndTheFirstButtonsClickTheItemUnderThePointerOnRelease) {
  const int codes[] = {KEY_RETURN, joystickCode(0, 16), joystickCode(1, 16)};
  for (int code : codes) {
    ContextMenu menu;
    PointItem* item = add(menu, {{400, 300, 0}});
    PointItem* other = add(menu, {{400, 100, 0}});
    input().setMousePosition(400, 240, 0);
    turn(menu);
    tap(menu, KEY_UP);
    ASSERT_EQ(Vector3f(400, 300, 0), input().pointerPosition);
    turn(menu);

    const auto press = [&](bool bDown) {
      if (code == KEY_RETURN)
        key(code, bDown);
      else
        button(code == joystickCode(0, 16) ? 0 : 1, 0, bDown);
    };
    press(true);
    turn(menu);
    EXPECT_TRUE(menu.bEnterArmed) << code;
    EXPECT_EQ(0, item->clicks) << "a press alone clicks nothing";
    press(false);
    turn(menu);  // the release: the contact is pressed in the next frame
    EXPECT_EQ(0, item->clicks) << code;
    turn(menu);
    EXPECT_EQ(1, item->clicks) << code;
    EXPECT_EQ(0, other->clicks) << code;
    EXPECT_TRUE(menu.bEnterArmed) << "each later release clicks again";
    press(true);
    turn(menu);
    press(false);
    turn(menu);
    turn(menu);
    EXPECT_EQ(2, item->clicks) << code;
    turn(menu);
    turn(menu);
  }
}

TEST_F(ContextMenuTest, AnEmptyListStillSwitchesToKeysAndClicksAtThePointer) {
  ContextMenu menu;
  input().setMousePosition(123, 321, 0);
  turn(menu);
  tap(menu, KEY_DOWN);
  EXPECT_EQ(MENU_NAVIGATION_KEYS, shared().navigationMode);
  // Within the window pixel the cursor now stands on.
  expectNear(Vector3f(123, 321, 0), input().pointerPosition, 1.0f);
  turn(menu);
  tap(menu, KEY_RETURN);
  turn(menu);
  ASSERT_NE(nullptr, input().getContact(0));
  EXPECT_TRUE(input().isContactPressed(0));
  expectNear(input().pointerPosition, input().getContact(0)->position);
}

TEST_F(ContextMenuTest, AnEnterHeldAcrossAPushDoesNotClickTheNewScreen) {
  ContextManager root;
  auto* below = new ContextMenu;
  below->bAutoDelete = true;
  PointItem* belowItem = add(*below, {{400, 300, 0}});
  root.push(below);
  turn(root);
  tap(root, KEY_DOWN);
  ASSERT_EQ(Vector3f(400, 300, 0), input().pointerPosition);
  turn(root);

  // Enter goes down on the menu below, whose reaction pushes a new menu.
  key(KEY_RETURN, true);
  turn(root);
  ASSERT_TRUE(below->bEnterArmed);
  auto* above = new ContextMenu;
  above->bAutoDelete = true;
  PointItem* aboveItem = add(*above, {{400, 300, 0}});
  root.push(above);
  turn(root);
  ASSERT_EQ(above, root.getTop());
  EXPECT_FALSE(above->bEnterArmed);
  // In keyboard mode the new menu puts the pointer on its item nearest the top centre.
  expectNear(Vector3f(400, 300, 0), input().pointerPosition);

  key(KEY_RETURN, false);
  turn(root);
  turn(root);
  EXPECT_EQ(0, aboveItem->clicks);
  EXPECT_EQ(nullptr, input().getContact(0));

  // A press on the new menu clicks.
  tap(root, KEY_RETURN);
  turn(root);
  EXPECT_EQ(1, aboveItem->clicks);

  // Back on the menu below, the pointer returns to where it was, and nothing clicked there.
  above->bFinished = true;
  turn(root);
  ASSERT_EQ(below, root.getTop());
  EXPECT_FALSE(below->bEnterArmed) << "its own press was disarmed when it came back on top";
  expectNear(Vector3f(400, 300, 0), input().pointerPosition);
  EXPECT_EQ(0, belowItem->clicks);
}

TEST_F(ContextMenuTest, APointerMoreThanTwoUnitsFromWhereTheKeysPutItReturnsToPointerMode) {
  ContextMenu menu;
  struct Case {
    std::vector<Vector3f> moves;  // one a turn, where the input's poll found the pointer
    MenuNavigationMode mode;
  } cases[] = {
      {{{2, 0, 0}}, MENU_NAVIGATION_KEYS},
      {{{0, -2, 0}}, MENU_NAVIGATION_KEYS},
      {{{1.5f, 1.3f, 0}}, MENU_NAVIGATION_KEYS},
      {{{2.1f, 0, 0}}, MENU_NAVIGATION_POINTER},
      {{{0, -2.1f, 0}}, MENU_NAVIGATION_POINTER},
      {{{1.5f, 1.5f, 0}}, MENU_NAVIGATION_POINTER},
      {{{2, 0, 0}, {-2, 0, 0}}, MENU_NAVIGATION_KEYS},          // there and back
      {{{1.5f, 0, 0}, {1.5f, 0, 0}}, MENU_NAVIGATION_POINTER},  // crept away
  };
  for (const Case& c : cases) {
    ContextMenu::setMenuNavigationMode(MENU_NAVIGATION_KEYS);
    input().setMousePosition(400, 240, 0);
    for (const Vector3f& move : c.moves) {
      ++engine->frameNumber;
      input().pointerPosition += move;
      menu.update(0.0, 0.0);
    }
    EXPECT_EQ(c.mode, shared().navigationMode)
        << c.moves.size() << " moves, the last " << c.moves.back().x << "," << c.moves.back().y;
  }
  // Also with navigation off.
  ContextMenu::setMenuNavigationMode(MENU_NAVIGATION_KEYS);
  menu.bNavigation = false;
  input().pointerPosition = input().placedPointer + Vector3f(3, 0, 0);
  menu.update(0.0, 0.0);
  EXPECT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);

  // A touch contact (the keys-and-touch input mode) too.
  ContextMenu::setMenuNavigationMode(MENU_NAVIGATION_KEYS);
  input().setInputMode(INPUT_MODE_MOUSE);
  input().setInputMode(INPUT_MODE_KEYS);
  EXPECT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);
}

// The activation of a screen in keyboard mode puts the pointer on an item; a mouse move that came
// in the same frame is the user's, and wins.
TEST_F(ContextMenuTest, AMouseMoveInTheFrameAScreenComesUpKeepsThePointerWhereTheMousePutIt) {
  ContextManager root;
  auto* below = new ContextMenu;
  below->bAutoDelete = true;
  add(*below, {{400, 300, 0}});
  root.push(below);
  turn(root);
  tap(root, KEY_DOWN);
  turn(root);
  ASSERT_EQ(MENU_NAVIGATION_KEYS, shared().navigationMode);
  ASSERT_EQ(Vector3f(400, 300, 0), input().pointerPosition);

  auto* above = new ContextMenu;
  above->bAutoDelete = true;
  add(*above, {{400, 300, 0}});
  add(*above, {{600, 400, 0}});
  root.push(above);
  mouseMove(input(), -200, -140);  // pointer (200, 100)
  turn(root);
  ASSERT_EQ(above, root.getTop());
  EXPECT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);
  for (int i = 0; i < 3; ++i) {
    expectNear(Vector3f(200, 100, 0), input().pointerPosition, 1.0f);
    turn(root);
  }
  EXPECT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);

  // The keys take the menus back from there.
  tap(root, KEY_UP);
  EXPECT_EQ(MENU_NAVIGATION_KEYS, shared().navigationMode);
  EXPECT_EQ(Vector3f(400, 300, 0), input().pointerPosition);

  // Without a move the next screen puts the pointer on its item as before.
  auto* next = new ContextMenu;
  next->bAutoDelete = true;
  add(*next, {{600, 400, 0}});
  root.push(next);
  turn(root);
  ASSERT_EQ(next, root.getTop());
  EXPECT_EQ(MENU_NAVIGATION_KEYS, shared().navigationMode);
  expectNear(Vector3f(600, 400, 0), input().pointerPosition);
  turn(root);
  EXPECT_EQ(MENU_NAVIGATION_KEYS, shared().navigationMode);
}

TEST_F(ContextMenuTest, NavigationOffIgnoresTheKeys) {
  ContextMenu menu;
  menu.bNavigation = false;
  add(menu, {{400, 300, 0}});
  turn(menu);
  tap(menu, KEY_UP);
  EXPECT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);
  EXPECT_EQ(Vector3f(400, 240, 0), input().pointerPosition);
}

TEST_F(ContextMenuTest, TheSecondButtonBacksOutOfAScreenThatEscapeClosesWithoutAsking) {
  struct Case {
    bool bClosable, bConfirmExit;
    int pad;
    bool bFinished;
  } cases[] = {
      {true, false, 0, true},
      {true, false, 1, true},
      {false, false, 0, false},
      {true, true, 1, false},
  };
  for (const Case& c : cases) {
    ContextMenu menu;
    menu.bClosable = c.bClosable;
    menu.bConfirmExit = c.bConfirmExit;
    turn(menu);
    turn(menu);
    button(c.pad, 1, true);
    turn(menu);
    button(c.pad, 1, false);
    EXPECT_EQ(c.bFinished, menu.bFinished) << c.bClosable << c.bConfirmExit << c.pad;
    turn(menu);
  }
}

TEST_F(ContextMenuTest, ActivationPutsThePointerBackOnTheItemItWasOn) {
  ContextMenu menu;
  add(menu, {{400, 300, 0}});
  add(menu, {{400, 100, 0}});
  // In pointer mode with the keys-and-touch input mode, activation puts the pointer at the top
  // centre.
  ASSERT_EQ(INPUT_MODE_KEYS, input().inputMode);
  menu.onActivate(true);
  EXPECT_EQ(Vector3f(400, 480, 0), input().pointerPosition);

  turn(menu);
  tap(menu, KEY_DOWN);
  tap(menu, KEY_DOWN);
  ASSERT_EQ(Vector3f(400, 100, 0), input().pointerPosition);
  turn(menu);  // the menu's own pointer follows
  menu.onDeactivate(false);
  EXPECT_EQ(Vector3f(400, 100, 0), menu.savedPointer);

  input().setMousePosition(700, 50, 0);
  menu.onActivate(false);
  EXPECT_EQ(Vector3f(400, 100, 0), input().pointerPosition);
  EXPECT_EQ(INPUT_MODE_MOUSE, input().inputMode);

  // A new menu in keyboard mode selects the item nearest the top centre.
  ContextMenu next;
  add(next, {{400, 100, 0}});
  add(next, {{600, 400, 0}});
  next.onActivate(true);
  EXPECT_EQ(Vector3f(600, 400, 0), input().pointerPosition);
}

TEST_F(ContextMenuTest, EveryMenuSetsTheReadingOrderValuesOfTheCurrentLanguage) {
  const ReadingOrderLayout leftToRight = ReadingOrderLayout::forReadingOrder(false);
  const ReadingOrderLayout rightToLeft = ReadingOrderLayout::forReadingOrder(true);
  EXPECT_EQ(ReadingOrderLayout{}, leftToRight);
  EXPECT_EQ(1, leftToRight.layoutSign);
  EXPECT_EQ(4, leftToRight.captionStart);
  EXPECT_EQ(2, leftToRight.alignStart);
  EXPECT_EQ(34, leftToRight.alignBottomStart);
  const ReadingOrderLayout expected{-1, -1.0f, 8, 2, 9, 3, 24, 18, 40, 34, 6, 4};
  EXPECT_EQ(expected, rightToLeft);

  languagetest::TestTexts texts;
  texts.at(3, LANGUAGEREADINGORDER) = u"RTL";
  std::unique_ptr<Language> table = texts.build();
  TextTable* const engineTable = engine->pLanguage;
  engine->pLanguage = table.get();
  EXPECT_EQ(leftToRight, shared().readingOrderLayout) << "before the first menu";

  table->setLanguage(3);
  { ContextMenu menu; }
  EXPECT_EQ(6, shared().readingOrderLayout.captionStart);
  EXPECT_EQ(8, shared().readingOrderLayout.alignStart);
  EXPECT_EQ(rightToLeft, shared().readingOrderLayout);

  // A language change shows in the values once the next menu is built.
  table->setLanguage(0);
  EXPECT_EQ(rightToLeft, shared().readingOrderLayout);
  { ContextMenu menu; }
  EXPECT_EQ(leftToRight, shared().readingOrderLayout);

  table->setLanguage(3);
  { ContextMenu menu; }
  ContextMenu::setMenuNavigationMode(MENU_NAVIGATION_KEYS);
  engine->pLanguage = engineTable;
  // A rebuilt engine (the language change restarts it) starts from the first values again.
  stopEngine();
  startEngine();
  EXPECT_EQ(leftToRight, shared().readingOrderLayout);
  EXPECT_EQ(MENU_NAVIGATION_POINTER, shared().navigationMode);
  EXPECT_EQ(-1, shared().navigationModeFrame);
}
