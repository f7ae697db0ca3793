#pragma once
// The graphics options: the detail level and the way to the advanced (video) options. Leaving it
// applies nothing: a new detail level reaches the device's shadow switch at the next application
// of the configuration (when the advanced or the sound screen is left, for one).

#include "frontend/OptionsPage.h"

class MenuItemButton;

class ContextGraphicsOptions : public OptionsPage {
 public:
  ContextGraphicsOptions();

  // The menu's tick, then a click on the advanced button pushes the advanced options.
  void tickContents(double time, double dt) override;

  MenuItemButton* advanced;  // a child
};
