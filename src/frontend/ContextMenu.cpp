#include "frontend/ContextMenu.h"

#include <algorithm>
#include <cmath>

#include "core/ChildIterator.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/ObjectRefNode.h"
#include "core/TextFormat.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/NavigableItem.h"
#include "render/Camera.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"

XAF_REGISTER_GAME_CLASS(ContextMenu, Context, 0x4229753a)

namespace {

// A change of the navigation mode that no menu has yet followed by reading the navigation keys
// again (after the quiet turns of the change): the first menu that does logs it, once.
bool bKeysAwaitedAfterChange = false;

// Input codes: keyboard scan codes, then joystick j's direction k at 256 + 48j + k and its
// button b at 256 + 48j + 16 + b. The menus read the first two joysticks.
constexpr std::int32_t KEY_UP = 200, KEY_DOWN = 208, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_RETURN = 28;
constexpr std::int32_t JOYSTICK_1 = XafInput::JOYSTICK_CODES;
constexpr std::int32_t JOYSTICK_2 = JOYSTICK_1 + XafInput::CODES_PER_JOYSTICK;
constexpr std::int32_t BUTTON = XafInput::JOYSTICK_BUTTON_OFFSET;
// Per direction in the order up, down, left, right: the keyboard's key and the two joysticks'.
constexpr std::int32_t DIRECTION_CODES[4][3] = {
    {KEY_UP, JOYSTICK_1 + 0, JOYSTICK_2 + 0},
    {KEY_DOWN, JOYSTICK_1 + 1, JOYSTICK_2 + 1},
    {KEY_LEFT, JOYSTICK_1 + 2, JOYSTICK_2 + 2},
    {KEY_RIGHT, JOYSTICK_1 + 3, JOYSTICK_2 + 3},
};
constexpr std::int32_t ENTER_CODES[3] = {KEY_RETURN, JOYSTICK_1 + BUTTON, JOYSTICK_2 + BUTTON};
constexpr std::int32_t BACK_CODES[2] = {JOYSTICK_1 + BUTTON + 1, JOYSTICK_2 + BUTTON + 1};
const Vector3f DIRECTION_VECTORS[4] = {
    {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

// The points under the pointer are no target of a direction.
constexpr float MIN_DIRECTION_DISTANCE = 4.0f;
// A pointer standing further than this (squared: 2 units) from where the keys or an activation
// put it was moved by the user.
constexpr float POINTER_MODE_MOVE_SQUARED = 4.0f;
// Navigation markers: half their size, and their colours.
constexpr float MARKER_HALF_SIZE = 5.0f;
constexpr std::uint32_t MARKER_COLOR = 0xff000000u;
constexpr std::uint32_t MARKER_BLINK_COLOR = 0xffff00ffu;

Xaf& engine() {
  XAF_ASSERT(xaf != nullptr);
  return *xaf;
}

XafInput& input() {
  XAF_ASSERT(xaf != nullptr && xaf->pXafInput != nullptr);
  return *xaf->pXafInput;
}

// The logical screen in screen units.
std::int32_t screenWidth() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800; }
std::int32_t screenHeight() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 480; }

// The pointer in the screen's plane. In mouse mode the input keeps the wheel total in z: it is no
// distance to the items, and a pointer placed without it would seem to move by the whole total in
// the next frame (and so leave keyboard mode at once).
Vector3f onScreen(const Vector3f& pointer) { return Vector3f(pointer.x, pointer.y, 0.0f); }
void placePointer(XafInput& keys, const Vector3f& point) {
  keys.setMousePosition(point.x, point.y, keys.pointerPosition.z);
}

// The user has taken the pointer since code last put it somewhere: the menus follow it.
bool isPointerMovedByUser(const XafInput& keys) {
  return keys.pointerDistanceSquaredFromPlaced() > POINTER_MODE_MOVE_SQUARED;
}

template <std::size_t N>
bool anyPressed(const XafInput& keys, const std::int32_t (&codes)[N]) {
  return std::any_of(std::begin(codes), std::end(codes), [&](std::int32_t code) { return keys.wasKeyPressed(code); });
}

template <std::size_t N>
bool anyReleased(const XafInput& keys, const std::int32_t (&codes)[N]) {
  return std::any_of(std::begin(codes), std::end(codes), [&](std::int32_t code) { return keys.wasKeyReleased(code); });
}

}  // namespace

ContextMenu::ContextMenu() {
  savedPointer = worldToPointer(Vector3f(0.0f, static_cast<float>(screenHeight() / 2), 0.0f));
  cornerX = screenWidth() / 2 + itemSpacing / 2 - sideMargin;
  cornerY = screenHeight() / 2 - topMargin;
  const TextTable* language = engine().pLanguage;
  sharedState().readingOrderLayout = ReadingOrderLayout::forReadingOrder(language && language->rtl == 1);
}

ContextMenu::~ContextMenu() { navigationList.deleteChildren(); }

MenuState& ContextMenu::sharedState() { return engine().menuState; }

// ---- Coordinates -------------------------------------------------------------------------------

Vector3f ContextMenu::worldToPointer(const Context& context, const Vector3f& world) {
  const Camera& camera = *context.pCamera;
  const WorldRect view = camera.getViewRect(camera.target.z);
  const float c = (world.z - camera.position.z) / (static_cast<float>(screenWidth()) * 0.5f);
  return Vector3f((world.x - view.left) / c, (world.y - view.bottom) / c, world.z);
}

Vector3f ContextMenu::pointerToWorld(const Context& context, const Vector3f& pointer) {
  const Camera& camera = *context.pCamera;
  const WorldRect view = camera.getViewRect(camera.target.z);
  const float c = (pointer.z - camera.position.z) / (static_cast<float>(screenWidth()) * 0.5f);
  return Vector3f(c * pointer.x + view.left, c * pointer.y + view.bottom, pointer.z);
}

// ---- Items -------------------------------------------------------------------------------------

void ContextMenu::addItem(NavigableItem* item) {
  addChild(item);
  addNavigationItem(item);
}

MenuItemButton* ContextMenu::addCornerButtons(const UString& cancelCaption, const UString& forwardCaption) {
  const auto top = static_cast<float>(cornerY), right = static_cast<float>(cornerX);
  auto* cancel = new MenuItemBack(80.0f - right, -top, 0.0f, cancelCaption, UString());
  cancel->setWidth(CORNER_BUTTON_WIDTH);
  addItem(cancel);
  auto* forward = new MenuItemButton(right - 80.0f, -top, 0.0f, forwardCaption, UString());
  forward->setWidth(CORNER_BUTTON_WIDTH);
  addItem(forward);
  return forward;
}

void ContextMenu::addNavigationItem(NavigableItem* item) { navigationList.addChild(new ObjectRefNode(item)); }

void ContextMenu::forEachNavigationPoint(const std::function<void(const Vector3f&)>& visit) {
  for (ChildIterator it(&navigationList, ChildIterator::DESTROY_DELETED); !it.bDone; it.next()) {
    auto* node = static_cast<ObjectRefNode*>(it.current);
    auto* item = static_cast<NavigableItem*>(node->target.get());
    if (!item) {
      node->bDeleted = true;
      continue;
    }
    if (item->bHidden) continue;
    for (std::int32_t i = 0;; ++i) {
      const Vector3f point = item->getNavigationPoint(i);
      if (point == NavigableItem::END_OF_POINTS) break;
      visit(point);
    }
  }
}

float ContextMenu::scoreNavigationPoint(const Vector3f& from, const Vector3f& to, std::int32_t direction) {
  const Vector3f d = to - from;
  const float distance = d.length();
  if (direction == NEAREST) return 256.0f / std::max(distance, 1.0f);
  if (distance < MIN_DIRECTION_DISTANCE) return -1.0f;
  return 256.0f * d.getNormalized().dot(DIRECTION_VECTORS[direction]) / distance;
}

Vector3f ContextMenu::findNavigationTarget(const Vector3f& from, std::int32_t direction) {
  const float w = static_cast<float>(screenWidth());
  const float h = static_cast<float>(screenHeight());
  bool bFound = false;
  Vector3f best = from;
  float bestScore = 0.0f;
  forEachNavigationPoint([&](const Vector3f& point) {
    // The right and bottom edges lie outside the screen.
    if (!(point.x >= 0.0f && point.x < w && point.y > 0.0f && point.y <= h)) return;
    const float score = scoreNavigationPoint(from, point, direction);
    if (score <= 0.0f) return;
    // Only a strictly better point replaces the best: ties keep the one registered first.
    if (!bFound || score > bestScore) {
      bFound = true;
      best = point;
      bestScore = score;
    }
  });
  return best;
}

// ---- Navigation --------------------------------------------------------------------------------

void ContextMenu::setMenuNavigationMode(std::int32_t mode) {
  MenuState& state = sharedState();
  if (mode == state.navigationMode) return;
  XAF_LOG(formatString(u"Setting menu navigation mode to %d", mode));
  state.navigationMode = static_cast<MenuNavigationMode>(mode);
  state.navigationModeFrame = engine().frameNumber;
  bKeysAwaitedAfterChange = true;
}

void ContextMenu::tickContents(double time, double dt) {
  Context::tickContents(time, dt);
  XafInput& keys = input();
  // In the frame of a mode change and the next one, no menu reads the navigation keys.
  // The first frame that reads them again says so once: whoever drives the menus from outside
  // knows from that line when a key is no longer lost.
  if (bNavigation && sharedState().navigationModeFrame < engine().frameNumber - 1) {
    // An engine with no change yet (a new one) has nothing to say.
    if (bKeysAwaitedAfterChange && sharedState().navigationModeFrame >= 0)
      XAF_LOG(u"Reading the navigation keys again.");
    bKeysAwaitedAfterChange = false;
    bool bDirection[4];
    bool bAnyDirection = false;
    for (int direction = 0; direction < 4; ++direction) {
      bDirection[direction] = anyPressed(keys, DIRECTION_CODES[direction]);
      bAnyDirection = bAnyDirection || bDirection[direction];
    }
    const bool bEnterPressed = anyPressed(keys, ENTER_CODES);
    const bool bEnterReleased = anyReleased(keys, ENTER_CODES);

    // The second joystick button backs out of a screen that Escape may close without asking.
    if (bClosable && !bConfirmExit && anyPressed(keys, BACK_CODES)) bFinished = true;
    if (bEnterPressed) bEnterArmed = true;

    if (bAnyDirection || bEnterReleased) {
      setMenuNavigationMode(MENU_NAVIGATION_KEYS);
      // Every search starts from the pointer: of several directions pressed together, the last
      // in the order up, down, left, right wins.
      const Vector3f from = onScreen(keys.pointerPosition);
      Vector3f target = from;
      for (int direction = 0; direction < 4; ++direction)
        if (bDirection[direction]) target = findNavigationTarget(from, direction);
      keys.setInputMode(INPUT_MODE_MOUSE);
      placePointer(keys, target);
      // A press that began on the screen below (before this menu came on top) clicks nothing here.
      if (bEnterReleased && bEnterArmed) keys.simulateClick();
    }
  }
  if (sharedState().navigationMode == MENU_NAVIGATION_KEYS && isPointerMovedByUser(keys))
    setMenuNavigationMode(MENU_NAVIGATION_POINTER);
}

void ContextMenu::onActivate(bool bFirst) {
  Context::onActivate(bFirst);
  bEnterArmed = false;
  XafInput& keys = input();
  const MenuNavigationMode mode = sharedState().navigationMode;
  if (mode == MENU_NAVIGATION_POINTER && keys.inputMode == INPUT_MODE_KEYS) {
    const Vector3f topCentre = worldToPointer(Vector3f(0.0f, static_cast<float>(screenHeight() / 2), 0.0f));
    keys.setMousePosition(topCentre.x, topCentre.y, topCentre.z);
  }
  if (mode == MENU_NAVIGATION_KEYS && isPointerMovedByUser(keys)) {
    // The mouse moved in this frame (or while no menu was on top): the pointer stays where the
    // user put it, and the menus follow it.
    setMenuNavigationMode(MENU_NAVIGATION_POINTER);
  } else if (mode == MENU_NAVIGATION_KEYS) {
    const float wheel = keys.pointerPosition.z;
    keys.setMousePosition(savedPointer.x, savedPointer.y, savedPointer.z);
    updatePointer();
    const Vector3f target = findNavigationTarget(onScreen(keys.pointerPosition), NEAREST);
    keys.setInputMode(INPUT_MODE_MOUSE);
    keys.setMousePosition(target.x, target.y, wheel);
  }
}

void ContextMenu::onDeactivate(bool bFinal) {
  Context::onDeactivate(bFinal);
  savedPointer = worldToPointer(pointerPos);
}

void ContextMenu::onInputModeChange() {
  if (xaf && xaf->pXafInput && xaf->pXafInput->inputMode == INPUT_MODE_KEYS)
    setMenuNavigationMode(MENU_NAVIGATION_POINTER);
}

// ---- Drawing -----------------------------------------------------------------------------------

void ContextMenu::renderContents() {
  Context::renderContents();
  if (engine().bRelease) return;
  // Black, blinking magenta 2.5 times a second while the keys navigate.
  UColor color(MARKER_COLOR);
  if (sharedState().navigationMode == MENU_NAVIGATION_KEYS &&
      static_cast<std::int64_t>(std::floor(time * 5.0)) % 2 != 0)
    color = UColor(MARKER_BLINK_COLOR);
  forEachNavigationPoint([&](const Vector3f& point) {
    const Vector3f world = pointerToWorld(point);
    drawFilledRect(world.x - MARKER_HALF_SIZE, world.y + MARKER_HALF_SIZE, world.x + MARKER_HALF_SIZE,
                   world.y - MARKER_HALF_SIZE, color);
  });
}
