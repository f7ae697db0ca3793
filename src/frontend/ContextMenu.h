#pragma once
// The screen every menu derives from. It gives a screen a layout frame (item spacing and the corner
// offsets of the title row and the bottom buttons), a list of the items that keyboard and joystick
// can reach, and the navigation itself: the arrow keys and the first two joysticks move the pointer
// from item to item, and Enter or the first joystick button clicks where the pointer is by a
// simulated pointer click, so an item handles it like a mouse click. Its constructor also sets the
// reading-order layout values for the current language.
//
// A subclass builds its items in its constructor. Its tickContents first calls
// ContextMenu::tickContents (the items tick, then navigation), then reads and clears its items'
// clicked flags; its renderContents calls ContextMenu::renderContents.
//
// Pointer coordinates: x from 0 at the left edge to W at the right, y from 0 at the bottom to H at
// the top (W × H the logical screen). For a menu whose camera has not moved, world (0, 0) is the
// screen's centre, pointer (W/2, H/2).

#include <cstdint>
#include <functional>

#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"
#include "render/Context.h"
#include "runtime/MenuState.h"

class MenuItemButton;
class NavigableItem;

class ContextMenu : public Context {
  XAF_DECLARE_CLASS(ContextMenu)

 public:
  // Directions of findNavigationTarget.
  enum Direction : std::int32_t { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, NEAREST = 4 };

  // The layout frame, the pointer saved at the top centre, and the reading-order layout values of
  // the current language.
  ContextMenu();
  // The navigation list goes first; the items die with the children.
  ~ContextMenu() override;

  // --- Context operations replaced ---
  // Forgets an Enter press made on another screen and, in keyboard mode, puts the pointer back
  // on the item it was on when the menu was left (the one nearest the top centre at first);
  // a pointer the user has moved since code last placed it stays, and the menus follow it.
  void onActivate(bool bFirst) override;
  // Remembers where the pointer was.
  void onDeactivate(bool bFinal) override;
  // The children, then the navigation keys (the first frame to read them after a mode change logs
  // it); then back to pointer mode when the pointer stands more than 2 units from where the keys
  // or an activation put it.
  void tickContents(double time, double dt) override;
  // The children; with the debug lock open, a marker at each navigation point.
  void renderContents() override;
  // A touch contact (the input's keys-and-touch mode) returns the menus to pointer mode.
  void onInputModeChange() override;

  // --- items ---
  // The width of the buttons in the bottom corners.
  static constexpr std::int32_t CORNER_BUTTON_WIDTH = 160;

  // Makes the item the last child and adds it to the navigation list.
  void addItem(NavigableItem* item);
  // The bottom corners of a page that leads on: a Back item with the cancel caption at
  // (80 - cornerX, -cornerY) and a button with the forward caption at (cornerX - 80, -cornerY);
  // returns the forward button.
  MenuItemButton* addCornerButtons(const UString& cancelCaption, const UString& forwardCaption);
  // Adds an item attached elsewhere to the end of the navigation list; it is dropped from the
  // list once it is destroyed.
  void addNavigationItem(NavigableItem* item);
  // The best navigation point from a point in a direction, or from itself when there is none.
  Vector3f findNavigationTarget(const Vector3f& from, std::int32_t direction);
  // How well a point suits a direction from another; candidates score above 0. In a direction,
  // cos(angle) × 256 / distance, and -1 within 4 units; NEAREST, 256 / max(distance, 1).
  static float scoreNavigationPoint(const Vector3f& from, const Vector3f& to, std::int32_t direction);

  // --- program-wide navigation state ---
  // Changes the navigation mode of every menu, logging the change and its frame.
  static void setMenuNavigationMode(std::int32_t mode);
  // The state every menu shares (the engine's).
  static MenuState& sharedState();

  // --- coordinates ---
  // A world point of a context to pointer coordinates, through its camera at the target's depth.
  static Vector3f worldToPointer(const Context& context, const Vector3f& world);
  // The reverse.
  static Vector3f pointerToWorld(const Context& context, const Vector3f& pointer);
  Vector3f worldToPointer(const Vector3f& world) const { return worldToPointer(*this, world); }
  Vector3f pointerToWorld(const Vector3f& pointer) const { return pointerToWorld(*this, pointer); }

  // --- fields, in their documented order ---
  std::int32_t itemSpacing = 50;  // between item rows
  std::int32_t topMargin = 40;    // of the title row
  std::int32_t sideMargin = 40;
  // The bottom corners stand at x = ±cornerX (the usual 160-wide corner buttons at 80 - cornerX
  // and cornerX - 80); the title row at y = cornerY, the bottom row at -cornerY.
  std::int32_t cornerX = 0;
  std::int32_t cornerY = 0;
  bool bNavigation = true;  // keyboard and joystick navigation on
  // Its children are ObjectRefNodes, one per navigable item, in the order of registration.
  XafBase navigationList;
  // The pointer position (pointer coordinates) while the menu is not on top.
  Vector3f savedPointer;
  // An Enter (or first joystick button) press began while this menu was on top.
  bool bEnterArmed = false;

 private:
  // Each navigation point of the list in order, skipping hidden items; nodes whose item is gone
  // are dropped on the way.
  void forEachNavigationPoint(const std::function<void(const Vector3f&)>& visit);
};
