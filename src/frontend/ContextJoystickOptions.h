#pragma once
// The joystick and gamepad options: the dead zone, applied on each click of its bar and again when
// the screen is left for good, and the buttons to each player's joystick screen.

#include "frontend/OptionsPage.h"

class MenuItemButton;

class ContextJoystickOptions : public OptionsPage {
 public:
  ContextJoystickOptions();

  // On the final leave, applies the configuration at the current video size.
  void onDeactivate(bool bFinal) override;
  // The menu's tick, then the player 1 and player 2 buttons, in this order, push their screens.
  void tickContents(double time, double dt) override;

  MenuItemButton* player1;  // a child
  MenuItemButton* player2;  // a child
};
