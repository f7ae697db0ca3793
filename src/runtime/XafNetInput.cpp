/*
 * Forwards each query to the input service and keeps no key state itself.
 */
#include "runtime/XafNetInput.h"

#include "runtime/XafInput.h"

int XafNetInput::getModifierState() const { return input.modifierState; }

bool XafNetInput::isKeyDown(int keyCode) const { return input.isKeyDown(keyCode); }

bool XafNetInput::wasKeyDown(int keyCode) const {
  // Codes outside the table read as up.
  return keyCode >= 0 && keyCode < XafInput::NUM_INPUT_CODES && (input.previousKeyState[keyCode] & 0x80) != 0;
}
