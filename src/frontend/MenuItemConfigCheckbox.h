#pragma once
// A check box of an option the engine must hear at once (mute, frame rate display): toggling it
// hands the whole configuration to the engine again. It toggles silently and never raises its
// clicked flag, since its screen has nothing more to do.

#include "frontend/MenuItemCheckbox.h"

class MenuItemConfigCheckbox : public MenuItemCheckbox {
 public:
  MenuItemConfigCheckbox(float x, float y, float z, bool* variable, const UString& caption, const UString& hint);

  // Applies the configuration at the current video size; no sound, no clicked flag.
  void onClick() override;
};
