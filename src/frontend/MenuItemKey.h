#pragma once
// One key or joystick-button binding of the control screens: a press opens the capture box, and
// the code it brings back is taken from every other binding before this one stores it, so that a
// code drives one control only. Escape (code 1) and a pointer press (0) leave the binding as it
// was. The frame shows the input's display name of the bound code; a code a saved file put out of
// range shows the empty name and is not rewritten.

#include <cstdint>

#include "frontend/MenuItem.h"

class MenuItemKey : public MenuItem {
 public:
  // binding points at one input code of the configuration's key or joystick bindings.
  MenuItemKey(float x, float y, float z, std::int32_t* binding, const UString& caption, const UString& hint);

  // The item's tick; a press on the enabled item pushes the capture box; a captured code is
  // stored.
  void tick(double time, double dt) override;
  // The display name of the bound code, shrunk to fit.
  void renderValue(float x, float y, float z) override;
  // The display name of the bound code; empty outside the input codes.
  UString getValueText() const;

  std::int32_t* binding;  // not owned
  // Written by the capture box; back to 0 in the tick that reads it.
  std::int32_t capturedCode = 0;
};
