#pragma once
// A flying saucer spinning through "flyingSaucer" twice a second, looping. It has no skin until its
// first tick.

#include "render/Renderable.h"

class Texture;

class CutsceneSaucer : public Renderable {
 public:
  // A random phase (one draw).
  CutsceneSaucer();

  void tick(double time, double dt) override;

  Texture* frames = nullptr;
  float phase = 0.0f;
};
