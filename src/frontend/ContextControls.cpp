/*
 * Makes a column of four device buttons once, then lets the menu tick before testing them, so that
 * a click registered in that tick opens its screen without waiting for the next.
 */
#include "frontend/ContextControls.h"

#include "core/TextFormat.h"
#include "frontend/ContextJoystickOptions.h"
#include "frontend/ContextKeyboardOptions.h"
#include "frontend/ContextMouseOptions.h"
#include "frontend/ContextTouchOptions.h"
#include "frontend/MenuItemButton.h"
#include "generated/TextKey.h"

ContextControls::ContextControls() : OptionsPage(text(CONTROLS)) {
  // Returns the button as well as adding it, because the tick needs the pointer to tell which
  // device was clicked.
  auto button = [this](float y, const UString& caption) {
    auto* made = new MenuItemButton(0.0f, y, 0.0f, caption, UString());
    addItem(made);
    return made;
  };
  touch = button(rows(2), text(DEVICE_TOUCHSCREEN));
  keyboard = button(rows(1), text(DEVICE_KEYBOARD));
  mouse = button(0.0f, text(DEVICE_MOUSE));
  joystick = button(rows(-1), joystickDeviceTitle());
  addBackItem();
}

void ContextControls::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  if (takeClick(touch)) pushScreen(new ContextTouchOptions);
  if (takeClick(keyboard)) pushScreen(new ContextKeyboardOptions);
  if (takeClick(mouse)) pushScreen(new ContextMouseOptions);
  if (takeClick(joystick)) pushScreen(new ContextJoystickOptions);
}

UString ContextControls::joystickDeviceTitle() {
  // Only the two device names come from the language table; their order and the slash are the same
  // in every language.
  return formatString(u"%s / %s", text(DEVICE_JOYSTICK), text(DEVICE_GAMEPAD));
}
