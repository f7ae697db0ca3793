#pragma once
// One button of a group that shares an int variable: a click stores the button's value, and the
// button shows its mark while the variable holds it.

#include <cstdint>

#include "frontend/MenuItemButton.h"

class MenuItemRadio : public MenuItemButton {
 public:
  // A 50-wide button with the caption on the reading order's end side.
  MenuItemRadio(float x, float y, float z, std::int32_t* variable, std::int32_t value, const UString& caption,
                const UString& hint);

  // The item, then the mark (glyph 1) at its centre while the variable holds the value.
  void render() override;
  // The button's click, then the variable takes the value.
  void onClick() override;

  std::int32_t* variable;  // not owned
  std::int32_t value;
};
