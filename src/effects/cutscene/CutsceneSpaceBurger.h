#pragma once
// The hero's lunch floating in space: two pictures that take turns every two seconds of the scene
// clock, both following the burger's transform.

#include "render/Renderable.h"

class CutsceneSpaceBurger : public Renderable {
 public:
  CutsceneSpaceBurger();

  // Each part follows the burger.
  void updateXform() override;
  // "spaceBurger:1" during even two-second spans of the scene clock, "spaceBurger:0" during odd.
  void tick(double time, double dt) override;
  // The first picture, then the second.
  void render() override;

  Renderable first;   // "spaceBurger:0"
  Renderable second;  // "spaceBurger:1"
};
