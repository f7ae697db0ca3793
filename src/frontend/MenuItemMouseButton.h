#pragma once
// The choice of the mouse button for one of the two mouse actions (fire, missile). The two
// bindings stay distinct: choosing for one action the button the other one had gives the other
// action this one's previous button.

#include <cstdint>

#include "frontend/MenuItemTextChoice.h"

class MenuItemMouseButton : public MenuItemTextChoice {
 public:
  // As the text choice with a text base; value points at one of the configuration's two
  // mouse-button fields.
  MenuItemMouseButton(float x, float y, float z, std::int32_t* value, std::int32_t minimum, std::int32_t maximum,
                      std::int32_t textBase, const UString& caption, const UString& hint);

  // Remembers the shown value, then the choice's tick.
  void tick(double time, double dt) override;
  // Gives the other binding the previous button when it holds the new one. Silent, and the
  // clicked flag stays down: the configuration is all that changes.
  void onClick() override;

  std::int32_t previousValue = 0;
};
