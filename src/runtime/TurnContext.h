#pragma once
// What the engine turn drives of a screen: the root context and the console are driven this way.
// The rendering subsystem's contexts implement it.

class TurnContext {
 public:
  virtual ~TurnContext() = default;

  // Advances the screen. The turn always passes 0 and 0: every context takes its step from the
  // frame timer itself.
  virtual void update(double time, double step) = 0;
  // Draws the screen into the back buffer.
  virtual void draw() = 0;
};
