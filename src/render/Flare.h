#pragma once
// A single flickering flare: a sprite that shrinks to nothing over 1 / rate seconds, its scale
// jittered between 0.75 and 1.25 times its shrinking size by a new draw from localRandom every
// tick. It keeps its own progress rather than its state time, and neither ages its state nor ticks
// children.

#include <cstdint>

#include "core/UColor.h"
#include "render/Renderable.h"

class Flare : public Renderable {
 public:
  // Sizes up to 2 show skin frameIndex of "flareSmall" (frameIndex must be one of its skins); larger
  // ones show "flareBig:0", whose art is twice as large, at half the size.
  Flare(float x, float y, float z, UColor colour, float size, std::int32_t frameIndex, double rate);

  // progress += rate × dt; the scale becomes (0.75 + 0.5 r) × size × (1 - t), t being progress
  // clamped to [0, 1]; past 1 the flare marks itself deleted.
  void tick(double time, double dt) override;

  float progress = 0.0f;  // elapsed life, 0 to 1
  float size;             // the scale at the start
  double rate;            // life per second
};
