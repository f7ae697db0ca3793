#pragma once
// A comet crossing the view in a straight line, slowly spinning, with a rippling tail trailing it.
// It deletes itself once it has left the view on the side it flies toward.

#include "render/Renderable.h"

class CutsceneComet : public Renderable {
 public:
  // At the point; draws, in order, the tail's phase, the spin's sign (+ for an odd draw), the
  // spin's size and the starting roll.
  CutsceneComet(float x, float y, float z, float direction, float speed);

  void tick(double time, double dt) override;
  // The comet, then its tail.
  void render() override;

  Renderable tail;
  float speed = 0.0f;
  float direction = 0.0f;  // radians
  float tailPhase = 0.0f;
  float spin = 0.0f;  // radians per second

 private:
  // Beyond the current camera's view at depth 0 on a side the comet is flying toward.
  bool hasLeftView() const;
};
