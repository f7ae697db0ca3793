#pragma once
// The button that ends the program and has the browser open an address afterwards. Only the
// program's own addresses are handed on; anything else is logged and dropped, and the program
// keeps running.

#include "frontend/MenuItemButton.h"

class MenuItemLink : public MenuItemButton {
 public:
  MenuItemLink(float x, float y, float z, const UString& caption, const UString& hint)
      : MenuItemButton(x, y, z, caption, hint) {}

  // The button's click; an accepted url becomes the exit address and the program ends.
  void onClick() override;

  UString url;  // assigned by the screen
};
