#pragma once
// A frying pan tumbling through "fryingPan" forwards and back once a second. It has no skin until
// its first tick.

#include "render/Renderable.h"

class Texture;

class CutsceneFryingPan : public Renderable {
 public:
  // A random phase (one draw).
  CutsceneFryingPan();

  void tick(double time, double dt) override;

  Texture* frames = nullptr;
  float phase = 0.0f;
};
