#pragma once
// The full-screen transition over every screen, as the code before the front end sees it: a
// progress that follows its target at one unit per second, from 0 (clear) to 1 (covered). The
// root context keeps one in its overlay layer and sets the target to 0 whenever a new screen comes
// to the top; cutscenes and in-game overlays set it to 1 to cover the screen. The front end's
// transition overlay derives from it and draws the progress; until it fills ScreenTransitionSeam
// the root context keeps this class itself, which draws nothing.

#include "render/Renderable.h"
#include "runtime/Seam.h"

class ScreenTransition : public Renderable {
 public:
  // Clear, with nothing to reach.
  ScreenTransition();

  // Moves progress towards target by dt, never past it.
  void tick(double time, double dt) override;
  // Draws nothing: only the front end's overlay has a look.
  void render() override {}

  // --- fields ---
  float progress = 0.0f;  // current coverage, 0 clear to 1 covered
  float target = 0.0f;    // the coverage progress moves to; callers write it (and progress, to jump)
};

// Makes the front end's transition overlay; while empty the root context uses the class above.
using ScreenTransitionSeam = Seam<struct ScreenTransitionSeamTag, ScreenTransition* (*)()>;
