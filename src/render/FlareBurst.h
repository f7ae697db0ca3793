#pragma once
// A flash with sparks: the big flare sprite, which shrinks to nothing in a quarter of a second,
// over a fan of SparkParticles (its children) that streak out of its centre. It draws the sparks
// first, so the flare lies over them, and deletes itself once it has shrunk and its last spark has
// gone.
//
// A burst of colour 0 is the default look: an orange flare with white sparks of the untinted spark
// skin "spark:1", whose art is orange itself. A coloured burst tints the flare and the white spark
// skin "spark:0" alike.

#include <cstdint>

#include "core/UColor.h"
#include "render/Renderable.h"

class FlareBurst : public Renderable {
 public:
  // The flare "flareBig:0" at (x, y, z) and count sparks spread by EffectBurst::drawFan (two draws
  // from localRandom each; angles in radians), each flying at rate.
  FlareBurst(std::int32_t count, float x, float y, float z, float distMin, float distMax, float angleCentre,
             float angleSpread, UColor colour, float size, double rate);

  // Ticks the sparks, then scales the flare to size × (1 - t) with t = min(4 × timeInState, 1);
  // at t = 1 with no spark left it marks itself deleted.
  void tick(double time, double dt) override;
  // The sparks, then the flare over them.
  void render() override;

  float size;  // the flare's scale at the start
};
