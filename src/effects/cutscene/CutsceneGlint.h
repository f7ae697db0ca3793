#pragma once
// A twinkle on the galaxy map: a "glint:0" in one of eight colours that grows from nothing to full
// size and back while it spins, over 1 / rate seconds (1 to 2 s), then marks itself deleted.
// CutsceneSparkle shares the life and differs only in its look and rate.

#include "core/UColor.h"
#include "render/Renderable.h"

class CutsceneGlint : public Renderable {
 public:
  static constexpr UColor COLOURS[8] = {UColor(0xffff00ffu), UColor(0xff8000ffu), UColor(0xff00ffffu),
                                        UColor(0xff0080ffu), UColor(0xffff80ffu), UColor(0xffc080ffu),
                                        UColor(0xff80ffffu), UColor(0xff80c0ffu)};

  // At the point with scale 0; the rate, then the colour, from localRandom.
  CutsceneGlint(float x, float y, float z);

  // age += rate × dt; scale sin(age × pi), roll age × 5 radians; deleted once age reaches 1.
  void tick(double time, double dt) override;

  // The life's step shared with the sparkle.
  static void advance(Renderable& twinkle, float& age, float rate, double dt);

  float age = 0.0f;
  float rate = 1.0f;
};
