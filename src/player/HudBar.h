#pragma once
// Interface for a later folder: frontend/PercentageBar implements it.
// A bar that shows a fraction (0 to 1) on the HUD: the heat and progress bars. The front end's
// progress bar is one; the HUD makes them through GameEffects::makeHudBar.

#include "render/Renderable.h"

class HudBar : public Renderable {
 public:
  // The value clamped to [0, 1].
  virtual void setValue(float value) = 0;
  // The value as set, clamped.
  virtual float getValue() const = 0;
};
