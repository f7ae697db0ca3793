#pragma once
// The controls menu of the options: one button per input device (touchscreen, keyboard, mouse,
// joystick or gamepad), each opening that device's screen.

#include "frontend/OptionsPage.h"

class MenuItemButton;

class ContextControls : public OptionsPage {
 public:
  ContextControls();

  // The menu's tick, then each clicked device button, in order, pushes its screen.
  void tickContents(double time, double dt) override;

  // "Joystick / Gamepad" in the current language: the joystick screen's title and button.
  static UString joystickDeviceTitle();

  // Children.
  MenuItemButton* touch;
  MenuItemButton* keyboard;
  MenuItemButton* mouse;
  MenuItemButton* joystick;
};
