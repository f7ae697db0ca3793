#pragma once
// The boss chicken of the welcoming committee: it bobs about its home once a second, squashing and
// stretching without changing its area, and flaps its wings through the "chickenWings" frames and
// back in the same second.

#include "render/Renderable.h"

class Texture;

class CutsceneBossChicken : public Renderable {
 public:
  // A random phase (one draw).
  CutsceneBossChicken();

  void tick(double time, double dt) override;
  // The wings, then the chicken.
  void render() override;

  Vector3f home;
  float size = 1.0f;
  float phase = 0.0f;
  Texture* wingFrames = nullptr;
  Renderable wings;
};
