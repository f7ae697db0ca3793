#pragma once
// A white "flareSmall:2" twinkle that lives like a glint (CutsceneGlint) at rate 1: full size after
// half a second, deleted after one.

#include "render/Renderable.h"

class CutsceneSparkle : public Renderable {
 public:
  // At the point with scale 0.
  CutsceneSparkle(float x, float y, float z);

  void tick(double time, double dt) override;

  float age = 0.0f;
  float rate = 1.0f;
};
