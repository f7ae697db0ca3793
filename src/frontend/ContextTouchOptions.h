#pragma once
// The touchscreen options: control method, firing mode and dragging sensitivity, with a
// description of the chosen control method and firing mode under their rows, rebuilt on each
// click on either. A "|" in a description starts a new line.

#include "core/XafBase.h"
#include "frontend/OptionsPage.h"

class MenuItemTextChoice;

class ContextTouchOptions : public OptionsPage {
 public:
  ContextTouchOptions();

  // The menu's tick, then the descriptions anew when the control method or the firing mode was
  // clicked.
  void tickContents(double time, double dt) override;
  // Replaces the two description blocks with those of the current values.
  void updateDescriptions();

  XafBase* descriptionHolder;         // a child; owns the two description blocks
  MenuItemTextChoice* controlMethod;  // a child
  MenuItemTextChoice* firingMode;     // a child
};
