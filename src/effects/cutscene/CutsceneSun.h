#pragma once
// The sun of the cutscenes: "sun:0" with a slowly turning, breathing corona behind it, which only
// the High detail level draws.

#include "render/Renderable.h"

class CutsceneSun : public Renderable {
 public:
  CutsceneSun();

  void tick(double time, double dt) override;
  // The corona (High detail only), then the sun.
  void render() override;

  Renderable corona;
  float coronaAngle = 0.0f;
};
