#pragma once
// One flake of the snowfall: a small skin that falls along its line, sways about it and tumbles.
// The snowfall owns its flakes as one array and moves them itself; a flake is never culled.

#include "render/Renderable.h"

class Snowflake : public Renderable {
 public:
  // --- fields ---
  float phase = 0.0f;  // sway and tumble angle in radians, in [0, 2π)
  float baseX = 0.0f;  // x of the fall line, before the sway
  float baseY = 0.0f;
  float depth = 0.0f;  // z
};
