#pragma once
// A streak of energy pulled into a point: its head shoots in from the radius to the centre in a
// quarter second, its tail follows in the next quarter, and then it deletes itself.

#include "render/Renderable.h"

class CutsceneEnergyPull : public Renderable {
 public:
  static constexpr double LIFETIME = 0.5;

  // Pointing back out along the angle (roll angle + π).
  CutsceneEnergyPull(const Vector3f& centre, float radius, float angle);

  // The distances of head and tail from the centre at an age.
  static float headAt(float radius, double age);
  static float tailAt(float radius, double age);

  void tick(double time, double dt) override;

  Vector3f centre;
  float angle = 0.0f;
  float radius = 0.0f;
};
