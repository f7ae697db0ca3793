/*
 * Writes a fixed character through a pointer after the button's click; the target must outlive the
 * key.
 */
#include "frontend/MenuItemNameEdit.h"

MenuItemNameEdit::MenuItemNameEdit(float x, float y, float z, char16_t* target, char16_t value, const UString& caption,
                                   const UString& hint)
    : MenuItemButton(x, y, z, caption, hint), value(value), target(target) {}

void MenuItemNameEdit::onClick() {
  MenuItemButton::onClick();
  *target = value;
}
