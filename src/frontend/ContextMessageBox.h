#pragma once
// The modal message of the front end: a framed dialog with an optional title, a word-wrapped text
// ("|" breaks a line; every line is centred) and up to two buttons, drawn over the still image of
// the screen below it. The caller sets the fields, calls build once, pushes the box and reads its
// int afterwards: 0 the first button, 1 the second, -1 dismissed (Escape, or any key or click on
// a box with at most one button).

#include <cstdint>

#include "core/UString.h"
#include "core/Vector3f.h"
#include "frontend/ContextMenu.h"

class MenuItemButton;

class ContextMessageBox : public ContextMenu {
 public:
  // Empty texts, the first button "OK", no result; deleted by the root context when done.
  ContextMessageBox();
  ~ContextMessageBox() override;

  // Builds the frame, the labels and the buttons from the fields; -1 into result.
  void build();

  // --- operations replaced ---
  // The menu's activation; "pop" on the first one.
  void onActivate(bool bFirst) override;
  // The menu's tick, then the buttons' answers.
  void tickContents(double time, double dt) override;
  // Without a clear colour, the screen below first.
  void renderContents() override;

  // --- fields, in their documented order ---
  Vector3f position;  // the box's centre in its own world
  UString title;
  UString text;
  UString button1;
  UString button2;
  std::int32_t* result = nullptr;  // must outlive the box
  MenuItemButton* firstButton = nullptr;
  MenuItemButton* secondButton = nullptr;
};
