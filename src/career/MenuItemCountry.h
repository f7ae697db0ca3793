#pragma once
// The country selector: a choice over the game configuration's `country`, a position 0..240 in
// countrySortOrder, shown as "<code> (<name>)". While the pointer is over it, a typed letter jumps
// to the next country whose code starts with that letter, wrapping round. Whenever it is clicked
// (an arrow, a press on it or a typed character) it stores the selected country's code and
// location in the configuration, and keeps storing them on every tick until its screen clears the
// clicked flag.

#include <cstdint>

#include "frontend/MenuItemChoice.h"

struct Country;

class MenuItemCountry : public MenuItemChoice {
 public:
  static constexpr std::int32_t WIDTH = 512;

  // 0 to 240 in steps of 1, 512 wide; rebuilds countrySortOrder.
  MenuItemCountry(float x, float y, float z, std::int32_t* country, const UString& caption, const UString& hint);

  // The choice's tick, the letter jump, then the store while clicked.
  void tick(double time, double dt) override;
  // "<code> (<name>)" of the selected country, as the choice draws its number.
  void renderValue(float x, float y, float z) override;

  // The table entry at the shown position.
  const Country& getSelectedCountry() const;
  // The text renderValue draws.
  UString getValueText() const;
  // From the position after the shown one, wrapping from 240 to 0, to the first code whose first
  // letter, lower-cased, is c; the value stays when the search comes back round to it.
  void jumpToLetter(char16_t c);
};
