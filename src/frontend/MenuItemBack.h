#pragma once
// The button that leaves a screen (Back, Cancel, OK, Finish, Quit): a click finishes the top
// screen of the root context, whichever screen the button stands on.

#include "frontend/MenuItemButton.h"

class MenuItemBack : public MenuItemButton {
 public:
  MenuItemBack(float x, float y, float z, const UString& caption, const UString& hint)
      : MenuItemButton(x, y, z, caption, hint) {}

  // The button's click, then the top screen finishes.
  void onClick() override;
};
