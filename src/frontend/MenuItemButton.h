#pragma once
// The plain push button. A press must begin on it and end on it (or end undragged) to click it;
// with a confirmation title and text set, the release asks Yes or No in a message box first and
// the button clicks only after Yes.

#include <cstdint>

#include "frontend/MenuItem.h"

class MenuItemButton : public MenuItem {
 public:
  // The caption inside the "gui-game-button" frame, 256 wide.
  MenuItemButton(float x, float y, float z, const UString& caption, const UString& hint);

  // The item's tick, then the press claim, the release and the confirmation's answer.
  void tick(double time, double dt) override;

  // --- fields, in their documented order ---
  UString confirmTitle;
  UString confirmText;
  // The confirmation's answer: -1 none (or No, or dismissed), 0 Yes until the next tick.
  std::int32_t confirmResult = -1;
};
