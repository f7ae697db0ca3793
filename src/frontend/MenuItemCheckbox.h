#pragma once
// A box bound to a bool somewhere else (an option, a profile field): a press on it flips the bool,
// and the box shows a mark while the bool is true. It keeps no copy, so a value changed by its
// screen shows at once.

#include "frontend/MenuItem.h"

class MenuItemCheckbox : public MenuItem {
 public:
  // A 50-wide edit box with the caption on the reading order's start side.
  MenuItemCheckbox(float x, float y, float z, bool* variable, const UString& caption, const UString& hint);

  // The item's tick; then a press on the enabled box flips the variable and clicks. The press,
  // not the release, toggles: the box answers as soon as it is touched.
  void tick(double time, double dt) override;
  // The item, then the mark (glyph 1 of the medium font) at its centre while the variable is true.
  void render() override;

  bool* variable;  // not owned
};
