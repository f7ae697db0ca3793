#pragma once
// What the options menu and every option and control screen share: each is a menu that deletes
// itself when done, shows the front-end starfield under it and its title at the top, lists its
// items and ends with Back in the lower left corner. The items edit the game configuration in
// place; a screen only pushes its sub-screens and hands the configuration to the engine where its
// own class says so.
//
// A screen's constructor builds its items after this constructor has run and ends with
// addBackItem.

#include <cstdint>

#include "core/UString.h"
#include "frontend/ContextMenu.h"

class Context;
class GameConfiguration;
class MenuItem;

class OptionsPage : public ContextMenu {
 protected:
  // Auto-delete on, the starfield as underlay, and the title in the large font at (0, cornerY).
  explicit OptionsPage(const UString& title);

  // The Back item at (80 - cornerX, -cornerY), 160 wide: the screen's last item.
  void addBackItem();

  // Reads and clears the item's clicked flag; false for a missing item.
  static bool takeClick(MenuItem* item);
  // Pushes a new screen on the root context.
  static void pushScreen(Context* screen);
  // The current language's text of a key.
  static UString text(std::int32_t key);
  // The game configuration every option screen edits.
  static GameConfiguration& options();

  // Row offsets of the layouts: n item spacings.
  float rows(float n) const { return n * static_cast<float>(itemSpacing); }
};
