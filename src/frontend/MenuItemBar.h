#pragma once
// A level (volumes, the joystick dead zone: 0 to 24) shown as a row of bars that grows in the
// reading direction. Each click hands the configuration to the engine at once, so a volume
// change is heard while the bar moves.

#include <cstdint>

#include "frontend/MenuItemChoice.h"

class MenuItemBar : public MenuItemChoice {
 public:
  // Step 1.
  MenuItemBar(float x, float y, float z, std::int32_t* value, std::int32_t minimum, std::int32_t maximum,
              const UString& caption, const UString& hint);

  // One "|" per level of the shown value, 7 units apart from 84 units left of the centre (right of
  // it in a right-to-left language).
  void renderValue(float x, float y, float z) override;
  // The item's click, then the configuration applied.
  void onClick() override;
};
