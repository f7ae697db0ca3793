#pragma once
// The second page of the network wizard: it measures the frame rate for three seconds, with a bar
// that empties meanwhile, and lets the player on (Next, to the network configuration) only when
// the average reached MIN_FPS. The average is taken over the engine's per-frame rates (1 / the
// last frame's duration), one sample per tick, in single precision.

#include <cstdint>
#include <functional>

#include "frontend/ContextMenu.h"

class MenuItemButton;
class MessageViewer;
class PercentageBar;

class ContextSpeedTest : public ContextMenu {
 public:
  enum State : std::int32_t { STATE_MEASURING = 1, STATE_DONE = 2 };
  static constexpr double MEASURE_SECONDS = 3.0;
  static constexpr float MIN_FPS = 20.0f;

  // The title, the messages, Cancel, Next (disabled), the bar, the intro lines and a burst of
  // particles; then measuring.
  ContextSpeedTest();

  // The menu, a sample while measuring (the verdict at the first tick past three seconds), and
  // Next.
  void tickContents(double time, double dt) override;

  // --- fields ---
  // Where the samples come from: the engine's measured frame rate; tests put in their own.
  std::function<double()> frameRate;
  MessageViewer* messages;     // a child
  MenuItemButton* nextButton;  // a child
  PercentageBar* progressBar;  // a child
  float fpsSum = 0.0f;
  std::int32_t fpsCount = 0;

 private:
  // The average, its messages, Next when it passed; then done, without the bar.
  void finishMeasuring();
};
