#pragma once
// A key of the name-entry dialog's on-screen keyboard: a button that writes its character into
// the dialog's pending character when clicked, even over one the dialog has not consumed yet.

#include "frontend/MenuItemButton.h"

class MenuItemNameEdit : public MenuItemButton {
 public:
  // A button with the default frame and width.
  MenuItemNameEdit(float x, float y, float z, char16_t* target, char16_t value, const UString& caption,
                   const UString& hint);

  // The button's click, then the character into the target.
  void onClick() override;

  char16_t value;
  char16_t* target;  // not owned
};
