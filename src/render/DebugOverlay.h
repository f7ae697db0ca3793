#pragma once
// The engine's debug overlay, drawn at the end of a ticking turn while debugLevel is not 0, in the
// console's camera (one unit per viewport pixel): bit 1 the frame line; bit 2 the clock, timings,
// counters, resident memory and the input state; bit 4 the work-time and resident-memory graphs
// in the bottom-right corner.
#include <cstdint>

class Xaf;

class DebugOverlay {
 public:
  // Draws the parts debugLevel selects; nothing without the console or the debug font.
  static void draw(Xaf& engine);
  // The units per megabyte of the memory graph: 16, halved until a total of megabytes placed with
  // it reaches no higher than the given height above the bottom edge.
  static float memoryScale(double totalMegabytes, float height);
};
