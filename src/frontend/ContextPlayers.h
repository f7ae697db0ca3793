#pragma once
// The players dialog over the screen below it: the profiles' names, the current one marked, and
// Add, Delete and Done. A click on a name makes that profile current; Add asks for a new player's
// name; Delete asks first and then removes the current profile. Every change acts at once on the
// profile manager.

#include <cstdint>

#include "frontend/ContextMenu.h"

class MenuItemButton;

class ContextPlayers : public ContextMenu {
 public:
  // Add is refused from this many profiles on; Delete always leaves one.
  static constexpr std::int32_t MAX_CREATED_PROFILES = 8;

  // Plays "pop" and builds the dialog.
  ContextPlayers();
  ~ContextPlayers() override;

  // Add and Delete enabled as the count allows, the menu, their clicks, then a press on a row.
  void tickContents(double time, double dt) override;
  // The screen below, the dialog, then the names with the current one's mark.
  void renderContents() override;

  MenuItemButton* addButton;     // a child
  MenuItemButton* deleteButton;  // a child
};
